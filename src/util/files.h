// Whole-file helpers. Any thread; each call opens and closes the file.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::util {

// Size in bytes, or 0 when the path does not exist or is not a regular file.
int64_t FileSize(const std::string& path);
// The whole file as one text; "" when it is missing, empty or unreadable.
std::string LoadTxtFile(const std::string& path);
// Writes `text` as the whole file (created or replaced): written to a
// temporary file beside it, flushed to disk, then renamed over the target
// (an existing file keeps its permission bits). 1 on success, 255 when the
// file could not be written (the old file, if any, is then unchanged).
uint8_t SaveTxtFile(const std::string& path, const std::string& text);

}  // namespace vondrel::util
