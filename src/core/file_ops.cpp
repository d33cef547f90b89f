/*
 * Path helpers built on POSIX calls: adding a trailing slash, testing for a folder or any entry,
 * creating a folder chain, and replacing a file through a synced temporary file renamed over it.
 */
#include "core/file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace vondrel::core {

// An empty path stays empty; "a" becomes "a/", and "a/" is kept.
std::string WithTrailingSlash(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat, so a link counts even when its target is gone, unlike IsFolder's stat.
bool PathExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

util::Status MakeFolders(const std::string& path, unsigned mode) {
  if (path.empty()) return util::Status::FromErrno(ENOENT, "\"\"");
  if (IsFolder(path)) return {};
  // Walk the components left to right; mkdir fails harmlessly on existing ones.
  std::string part;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    part = path.substr(0, slash);
    pos = slash + 1;
    // For "a/b/" the last part is "a/b/" and is skipped, as is the empty part before a leading
    // slash.
    if (part.empty() || part.back() == '/') continue;
    if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return util::Status::FromErrno(errno, part);
  }
  // Every mkdir found a name there: one of them is no folder.
  if (IsFolder(path)) return {};
  // An EEXIST left by mkdir means some name exists but is no folder, so it is reported as ENOTDIR.
  const int err = errno == EEXIST ? ENOTDIR : errno;
  return util::Status::FromErrno(err, path);
}

util::Status ReplaceFile(const std::string& path, const std::string& bytes, unsigned mode) {
  std::string tmp = path + ".tmp";
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return util::Status::FromErrno(errno, path);
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (!err && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  // Renamed only after the bytes are synced and closed, so path holds either the old file or the
  // whole new one.
  if (!err && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (!err) return {};
  // Any failure removes the temporary file, and the error names path rather than the .tmp name.
  unlink(tmp.c_str());
  return util::Status::FromErrno(err, path);
}

}  // namespace vondrel::core
