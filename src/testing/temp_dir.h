// A fresh folder under the system temp folder, removed with its contents on destruction.
#pragma once
#include <string>

namespace vondrel::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder path with a trailing "/".
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Whole-file helpers for building and damaging fixtures byte by byte.
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
// The shared real-world fixtures folder, or "" when it is not present.
std::string SharedFixtures();

}  // namespace vondrel::testing
