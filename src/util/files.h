// Whole-file helpers. Any thread; each call opens and closes the file.
#pragma once
#include <cstdint>
#include <string>

#include "util/status.h"

namespace vondrel::util {

// Size in bytes, or 0 when the path does not exist or is not a regular file.
int64_t FileSize(const std::string& path);

// The whole file into `out` ("" on failure). Fails, naming the path, when it
// is missing, not a regular file or unreadable.
Status ReadTxtFile(const std::string& path, std::string& out);
// Writes `text` as the whole file (created or replaced): written to a
// temporary file beside it, flushed to disk, then renamed over the target
// (an existing file keeps its permission bits). On failure the old file, if
// any, is unchanged, no temporary file is left, and the reason names the
// path (or the folder that refused the temporary file) with the errno text.
Status WriteTxtFile(const std::string& path, const std::string& text);

// The whole file as one text; "" when it is missing, empty or unreadable.
std::string LoadTxtFile(const std::string& path);
// WriteTxtFile with the classic result: 1 on success, 255 on failure.
uint8_t SaveTxtFile(const std::string& path, const std::string& text);

}  // namespace vondrel::util
