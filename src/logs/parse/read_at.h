// Positional reads of an open file descriptor. Any thread.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vondrel::logs {

// Reads exactly n bytes at offset at into out, retrying short reads. Returns
// false on a read error or when the file ends first.
bool ReadAt(int fd, char* out, size_t n, int64_t at);

}  // namespace vondrel::logs
