// Small POSIX file helpers of the record store. They report failure by
// return value and never throw. Any thread.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::store {

bool FileExists(const std::string& path);
// Size in bytes, or -1 when the file cannot be examined.
int64_t FileSize(const std::string& path);
// True when the file is gone afterwards (also when it never existed).
bool RemoveFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Moves a file that must not be lost out of the way: renames it to the first
// free name of path + ".bad", ".bad2" ... ".bad99". Returns the new path, ""
// when there is no free name or the rename failed (the file stays).
std::string SetAside(const std::string& path);

// Reads exactly n bytes at pos; false on error or short read.
bool ReadAt(int fd, int64_t pos, void* buf, size_t n);
// Writes exactly n bytes at pos; false on error.
bool WriteAt(int fd, int64_t pos, const void* buf, size_t n);
// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& out);
// Creates (or truncates) path with the given mode, writes bytes with one
// write call (looping only on a short write), fsyncs and closes it.
bool WriteWholeFile(const std::string& path, const std::string& bytes, int mode);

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
