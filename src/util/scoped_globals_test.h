// Test helpers: set one program-wide value for the life of a scope and
// restore the previous value afterwards.
#pragma once
#include <cstdint>

#include "util/lang.h"

namespace vondrel::util {

template <typename T>
class ScopedValue {
 public:
  ScopedValue(T& target, T value) : target_(target), old_(target) { target_ = value; }
  ~ScopedValue() { target_ = old_; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& target_;
  T old_;
};

struct ScopedDecimalSeparator : ScopedValue<char> {
  explicit ScopedDecimalSeparator(char c) : ScopedValue<char>(decimalSeparator, c) {}
};
struct ScopedLocalUtcOffset : ScopedValue<int> {
  explicit ScopedLocalUtcOffset(int minutes) : ScopedValue<int>(localUtcOffset, minutes) {}
};
struct ScopedSizeUnit : ScopedValue<int64_t> {
  explicit ScopedSizeUnit(int64_t unit) : ScopedValue<int64_t>(sizeUnit, unit) {}
};
struct ScopedLanguage : ScopedValue<uint8_t> {
  explicit ScopedLanguage(uint8_t lang) : ScopedValue<uint8_t>(interfaceLanguage, lang) {}
};

}  // namespace vondrel::util
