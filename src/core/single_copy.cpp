/*
 * Keeps one running copy per user: the lock path comes from XDG_RUNTIME_DIR or the temp folder,
 * SingleCopyLock holds an exclusive non-blocking flock through the descriptor it keeps open, and
 * CheckSingleCopy turns a refusal into an error message through the Ui.
 */
#include "core/single_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/file_ops.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::core {

std::string SingleCopyLockPath() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  // The runtime folder is used only when it is an absolute path; it is already per user, so the
  // name needs no uid.
  if (run && run[0] == '/') return WithTrailingSlash(run) + "Vondrel.lock";
  std::error_code ec;
  std::string tmp = std::filesystem::temp_directory_path(ec).string();
  // Falls back to /tmp when the system temp folder cannot be found or comes back empty.
  if (ec || tmp.empty()) tmp = "/tmp";
  // A shared temp folder needs the user in the name: the copy is per user.
  return WithTrailingSlash(tmp) + "Vondrel-" + std::to_string(getuid()) + ".lock";
}

bool SingleCopyLock::Acquire(const std::string& path) {
  // Drops any lock this object already holds, so calling Acquire again never leaks a descriptor.
  Release();
  // O_NOFOLLOW refuses a symbolic link planted at the path, mode 0600 keeps a newly created file
  // private, and O_CLOEXEC keeps the descriptor out of programs this process starts.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // LOCK_NB makes a lock that is already held fail at once instead of waiting for it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void SingleCopyLock::Release() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

bool CheckSingleCopy(SingleCopyLock& lock, util::Ui& ui) {
  if (lock.Acquire(SingleCopyLockPath())) return true;
  ui.MessageBoxError(util::chooseText(RU("Программа уже запущена!"), "The program is already running!"));
  return false;
}

}  // namespace vondrel::core
