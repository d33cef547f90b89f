// Fills bytes appended to a string, counted beforehand: the string grows
// once per record rather than once per field. Values are copied as the host
// holds them (little-endian hosts only, as the month files).
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

namespace vondrel::logs {

class ByteFiller {
 public:
  ByteFiller(std::string& out, size_t bytes) {
    const size_t at = out.size();
    out.resize(at + bytes);
    p_ = out.data() + at;
  }
  template <typename T>
  void Put(const T& value) {
    std::memcpy(p_, &value, sizeof(T));
    p_ += sizeof(T);
  }
  // data may be null when n is 0 (an empty view).
  void PutBytes(const void* data, size_t n) {
    if (n == 0) return;
    std::memcpy(p_, data, n);
    p_ += n;
  }

 private:
  char* p_;
};

}  // namespace vondrel::logs
