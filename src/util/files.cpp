/*
 * Reads, sizes and writes whole files with POSIX calls, reporting failures as Status values named
 * after the path. WriteTxtFile writes a new temporary file beside the target, copies the old
 * permission bits onto it, syncs it and renames it over the target. Any failure along the way
 * removes the temporary file.
 */
#include "util/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace vondrel::util {

int64_t FileSize(const std::string& path) {
  struct stat st {};
  // Missing files and anything that is not a regular file both give 0.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<int64_t>(st.st_size);
}

Status ReadTxtFile(const std::string& path, std::string& out) {
  // Cleared first and again on a read error, so out is empty whenever the result is a failure;
  // LoadTxtFile returns that empty text.
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::FromErrno(errno, path);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return err ? Status::FromErrno(err, path) : Status::Named(path, "not a regular file");
  }
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Status failed = Status::FromErrno(errno, path);
      ::close(fd);
      out.clear();
      return failed;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return {};
}

std::string LoadTxtFile(const std::string& path) {
  std::string out;
  ReadTxtFile(path, out);
  return out;
}

Status WriteTxtFile(const std::string& path, const std::string& text) {
  if (path.empty()) return Status::FromErrno(ENOENT, "\"\"");
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode))
    return S_ISDIR(old.st_mode) ? Status::FromErrno(EISDIR, path) : Status::Named(path, "not a regular file");

  // A new name beside the target; O_EXCL with mode 0666 lets the umask apply.
  static std::atomic<unsigned> counter{0};
  // The process id and the shared counter keep names apart across processes and threads; O_EXCL
  // fails rather than reuse an existing name.
  const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  // The target's name in the reason: the temporary name means nothing to the user.
  if (fd < 0) return Status::FromErrno(errno, path);
  auto fail = [&](int err) {
    Status failed = Status::FromErrno(err, path);
    ::close(fd);
    ::unlink(tmp.c_str());
    // errno is restored after close and unlink, so callers that read it see the original error.
    errno = err;
    return failed;
  };
  if (existed && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<size_t>(n);
  }
  // Syncing before the rename means the target name only ever points at data already on disk.
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    return Status::FromErrno(err, path);
  }
  // rename replaces the target in one step, so readers see either the old file or the new one.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
    return Status::FromErrno(err, path);
  }
  return {};
}

uint8_t SaveTxtFile(const std::string& path, const std::string& text) {
  // 1 when the Status tests true, 255 otherwise.
  return WriteTxtFile(path, text) ? 1 : 255;
}

}  // namespace vondrel::util
