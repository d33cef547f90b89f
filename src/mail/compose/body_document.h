// "Текст письма в .doc": the body written as a word-processor document
// without a document engine: RTF in windows-1251, which word processors open
// under a ".doc" name. Interface thread (writes a file).
#pragma once
#include <string>
#include <string_view>

#include "util/status.h"

namespace vondrel::mail {

// The RTF text of a cp1251 body: one paragraph per line, bytes of 128 and
// more as \'hh escapes, "\", "{" and "}" escaped.
std::string BodyToRtf(std::string_view body);
// Writes BodyToRtf(body) to "<folder>письмо.doc" (folder ending with "/",
// made when missing) and returns the path in `path`.
util::Status WriteBodyDocument(std::string_view body, const std::string& folder, std::string& path);

}  // namespace vondrel::mail
