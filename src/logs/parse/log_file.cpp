/*
 * Streams a log file, or caller-owned bytes, into a reused buffer chunk by chunk for the line
 * parser, and serves random reads that leave the stream position alone. Open and OpenMemory both
 * reset through Close first; Fill then appends chunks taken at streamPos after the unread bytes it
 * moves to the buffer's front. Once LetGo drops the descriptor, every chunk and ReadAt reopens
 * fileName, so only the path and offsets carry over between reads.
 */
#include "logs/parse/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vondrel::logs {
namespace {

// Reads n bytes at offset; returns the count read (short on error or end of file).
size_t PreadFull(int fd, char* out, size_t n, int64_t offset) {
  // Retries reads cut short by a signal; a zero return (end of file) or any other error ends the
  // loop early.
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, out + got, n - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  return got;
}

}  // namespace

bool TLogFile::Open(const std::string& path) {
  // Closing first means a failed open leaves the reader closed, though fileName already holds the
  // new path.
  Close();
  fileName = path;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // From here the wrapper owns the descriptor, so the early return below releases it.
  store::Fd file(fd);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  fd_ = std::move(file);
  fileSize = st.st_size;
  return true;
}

void TLogFile::OpenMemory(std::string_view bytes) {
  Close();
  memory_ = bytes;
  memoryOpen_ = true;
  fileSize = static_cast<int64_t>(bytes.size());
}

void TLogFile::Close() {
  fd_.Reset();
  byPath_ = false;
  memoryOpen_ = false;
  memory_ = {};
  bufferLength = bufferPos = 0;
  streamPos = 0;
  atEnd = readFailed = false;
}

void TLogFile::LetGo() {
  if (!fd_.valid()) return;
  fd_.Reset();
  byPath_ = true;
}

bool TLogFile::ReadAt(int64_t offset, size_t n, std::string& out) const {
  out.clear();
  // A negative offset is an error, while an offset at or past the end is a successful empty read.
  if (offset < 0 || offset >= fileSize) return offset >= 0;
  // Clamps to the bytes left, e.g. fileSize 100, offset 90, n 50 reads 10.
  n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), fileSize - offset));
  if (memoryOpen_) {
    out.assign(memory_.data() + offset, n);
    return true;
  }
  // A let-go reader opens a private descriptor just for this read and closes it afterwards.
  const int fd = byPath_ ? ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC) : fd_.get();
  if (fd < 0) return false;
  out.resize(n);
  size_t got = PreadFull(fd, out.data(), n, offset);
  if (byPath_) ::close(fd);
  out.resize(got);
  return got == n;
}

uint32_t TLogFile::Fill(uint32_t want) {
  for (;;) {
    uint32_t have = bufferLength - bufferPos;
    // Because have < want and want is at most 2, at most one unread byte survives into the
    // refilled buffer.
    if (have >= want || streamPos >= fileSize || readFailed || !IsOpen()) return have;
    const uint32_t chunk = std::max<uint32_t>(chunkSize, 1);
    // Room for a chunk (no more than the file holds) plus the at most one
    // unread byte kept ahead of it.
    const uint32_t need = static_cast<uint32_t>(std::min<int64_t>(chunk, fileSize)) + 1;
    if (capacity_ < need || !buffer) {
      std::unique_ptr<char[]> bigger(new char[need]);
      if (have > 0) std::memcpy(bigger.get(), buffer.get() + bufferPos, have);
      buffer = std::move(bigger);
      capacity_ = need;
    } else if (have > 0) {
      std::memmove(buffer.get(), buffer.get() + bufferPos, have);
    }
    bufferPos = 0;
    bufferLength = have;
    const size_t n = static_cast<size_t>(std::min<int64_t>(chunk, fileSize - streamPos));
    size_t got;
    if (memoryOpen_) {
      std::memcpy(buffer.get() + have, memory_.data() + streamPos, n);
      got = n;
    } else if (byPath_) {
      const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
      got = fd < 0 ? 0 : PreadFull(fd, buffer.get() + have, n, streamPos);
      if (fd >= 0) ::close(fd);
    } else {
      got = PreadFull(fd_.get(), buffer.get() + have, n, streamPos);
    }
    // A short read, including a file that shrank or could not be reopened, stops all further
    // filling.
    if (got < n) readFailed = true;
    bufferLength += static_cast<uint32_t>(got);
    streamPos += static_cast<int64_t>(got);
  }
}

}  // namespace vondrel::logs
