// Small POSIX file helpers of the record store. They report failure by
// return value and never throw. Any thread. A util::Status names the path
// and the errno text (util/status.h) and leaves errno as the failure set it.
#pragma once
#include <cstdint>
#include <string>

#include "util/status.h"

namespace vondrel::store {

bool FileExists(const std::string& path);
// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(const std::string& path);
// Ok when the file is gone afterwards (also when it never existed).
util::Status RemoveFile(const std::string& path);
// The reason names `from` (the name the user knows).
util::Status RenameFile(const std::string& from, const std::string& to);
// Moves a file that must not be lost out of the way: renames it to the first
// free name of path + ".bad", ".bad2" ... ".bad99". Returns the new path, ""
// when there is no free name or the rename failed (the file stays).
std::string SetAside(const std::string& path);

// Reads exactly n bytes at pos; false on error or short read.
bool ReadAt(int fd, int64_t pos, void* buf, size_t n);
// Writes exactly n bytes at pos; false on error.
bool WriteAt(int fd, int64_t pos, const void* buf, size_t n);
// Reads a whole file; fails when it cannot be opened or read (out is then "").
util::Status ReadWholeFile(const std::string& path, std::string& out);
// Creates (or truncates) path with the given mode, writes bytes with one
// write call (looping only on a short write), fsyncs and closes it.
util::Status WriteWholeFile(const std::string& path, const std::string& bytes, int mode);

// A file descriptor closed on destruction.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd&& o) noexcept : fd_(o.Release()) {}
  Fd& operator=(Fd&& o) noexcept { Reset(o.Release()); return *this; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release() { int f = fd_; fd_ = -1; return f; }
  void Reset(int fd = -1);

 private:
  int fd_ = -1;
};

}  // namespace vondrel::store
