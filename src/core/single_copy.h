// The single running copy: an exclusive flock on a per-user lock file. The lock
// belongs to the open file description, so a second Acquire in the same
// process through another SingleCopyLock is refused too. Interface thread.
#pragma once
#include <string>

#include "util/ui.h"

namespace vondrel::core {

// "$XDG_RUNTIME_DIR/Vondrel.lock", or "<system temp>/Vondrel-<uid>.lock"
// when XDG_RUNTIME_DIR is not set.
std::string SingleCopyLockPath();

class SingleCopyLock {
 public:
  SingleCopyLock() = default;
  ~SingleCopyLock() { Release(); }
  SingleCopyLock(const SingleCopyLock&) = delete;
  SingleCopyLock& operator=(const SingleCopyLock&) = delete;

  // True when this object now holds the lock; false when another holder has
  // it or the lock file cannot be opened.
  bool Acquire(const std::string& path);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Takes the lock at SingleCopyLockPath(); when that fails, shows
// "Программа уже запущена!" as an error and returns false.
bool CheckSingleCopy(SingleCopyLock& lock, util::Ui& ui);

}  // namespace vondrel::core
