/*
 * Wraps POSIX calls for the record store: existence and size checks, remove and rename returning a
 * util::Status, and setting a file aside under a free .bad name. ReadAt and WriteAt loop over
 * pread and pwrite until every byte is moved, retrying on EINTR, and the whole-file functions
 * build on them. Fd owns one descriptor and closes it when reset or destroyed.
 */
#include "store/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vondrel::store {

bool FileExists(const std::string& path) {
  struct stat st;
  // Only a regular file counts; a directory at path gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileSize(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

util::Status RemoveFile(const std::string& path) {
  // A missing file counts as removed.
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {};
  return util::Status::FromErrno(errno, path);
}

util::Status RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return {};
  return util::Status::FromErrno(errno, from);
}

std::string SetAside(const std::string& path) {
  for (int n = 1; n < 100; ++n) {
    const std::string to = path + ".bad" + (n == 1 ? std::string() : std::to_string(n));
    struct stat st;
    // lstat also sees a dangling symbolic link, so any name already taken is skipped.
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
    // A zero return is end of file, so a file shorter than pos plus n fails.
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

util::Status ReadWholeFile(const std::string& path, std::string& out) {
  out.clear();
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return util::Status::FromErrno(errno, path);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return util::Status::FromErrno(errno, path);
  // The size comes from fstat before reading, so bytes appended afterwards are not read.
  out.resize(static_cast<size_t>(st.st_size));
  errno = 0;  // a read that ends early sets none: FromErrno counts that as EIO
  if (!out.empty() && !ReadAt(fd.get(), 0, out.data(), out.size())) {
    out.clear();
    return util::Status::FromErrno(errno, path);
  }
  return {};
}

util::Status WriteWholeFile(const std::string& path, const std::string& bytes, int mode) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
  if (!fd.valid()) return util::Status::FromErrno(errno, path);
  errno = 0;
  if (!WriteAt(fd.get(), 0, bytes.data(), bytes.size())) return util::Status::FromErrno(errno, path);
  // fsync before close, so success means the bytes reached storage.
  if (::fsync(fd.get()) != 0) return util::Status::FromErrno(errno, path);
  // Release takes the descriptor out of Fd so it is not closed twice and close's own error can be
  // reported.
  if (::close(fd.Release()) != 0) return util::Status::FromErrno(errno, path);
  return {};
}

void Fd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace vondrel::store
