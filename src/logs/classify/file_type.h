// File type of a request line or an extension: 1 page, 2 picture, 0 other
// (kFileType* in classify_tables.h). Pure; any thread.
#pragma once
#include <cstdint>
#include <string_view>

#include "logs/classify/classify_tables.h"

namespace vondrel::logs {

// With isExtension false, text is a request line ("GET /a.gif HTTP/1.1"):
// the extension is taken from its path (empty when it has none). With
// isExtension true, text is the extension itself. The returned extension views
// text. Extensions compare case-sensitively with the page and picture lists.
struct FileTypeResult {
  std::string_view extension;
  uint8_t type = 0;
};
FileTypeResult StrToFileType(std::string_view text, bool isExtension);

}  // namespace vondrel::logs
