/*
 * Fills a buffer from a fixed file offset with pread, looping over short reads and stopping on
 * error or end of file.
 */
#include "logs/parse/read_at.h"

#include <unistd.h>

namespace vondrel::logs {

bool ReadAt(int fd, char* out, size_t n, int64_t at) {
  while (n > 0) {
    const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
    if (got <= 0) return false;
    out += got;
    n -= static_cast<size_t>(got);
    at += got;
  }
  return true;
}

}  // namespace vondrel::logs
