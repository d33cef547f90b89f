#include "store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vondrel::store {

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::string SetAside(const std::string& path) {
  for (int n = 1; n < 100; ++n) {
    const std::string to = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) continue;  // an earlier copy: keep it too
    return RenameFile(path, to) ? to : std::string();
  }
  return "";
}

bool ReadAt(int fd, int64_t pos, void* buf, size_t n) {
  char* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t got = ::pread(fd, p, n, pos);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    pos += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAt(int fd, int64_t pos, const void* buf, size_t n) {
  const char* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t put = ::pwrite(fd, p, n, pos);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    pos += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

bool ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return false;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return false;
  out.resize(static_cast<size_t>(st.st_size));
  if (!out.empty() && !ReadAt(fd.get(), 0, out.data(), out.size())) {
    out.clear();
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, int mode) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!fd.valid()) return false;
  if (!WriteAt(fd.get(), 0, bytes.data(), bytes.size())) return false;
  if (::fsync(fd.get()) != 0) return false;
  return ::close(fd.Release()) == 0;
}

void Fd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace vondrel::store
