// Primitive encodings of the stored files (all little-endian) and a
// bounds-checked reader over a byte range.
//
// Texts: u16 length then the cp1251 bytes. A text longer than 65,535 bytes
// does not fit; Writer::Text stores its first 65,535 bytes (the rest is cut).
// Lists: int32 `high` (count - 1; -1 = empty) then the elements.
//
// Reader never trusts a length: a text or list longer than the bytes left, or
// a `high` below -1, makes it fail. Once failed it stays failed and every
// further read returns zero / empty, so decoders read field after field and
// test ok() once. Neither class is shared between threads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/big_time.h"

namespace vondrel::store {

constexpr size_t kMaxText = 65535;

class Writer {
 public:
  void Byte(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void Int32(int32_t v) { Raw(&v, 4); }
  void UInt32(uint32_t v) { Raw(&v, 4); }
  void Int64(int64_t v) { Raw(&v, 8); }
  void Float32(float v) { Raw(&v, 4); }
  void Float64(double v) { Raw(&v, 8); }
  // Cut at kMaxText bytes.
  void Text(std::string_view s);
  // The 32-byte interval form.
  void Interval(const util::BigTime& t);
  // A list's `high` for n elements.
  void High(size_t n) { Int32(static_cast<int32_t>(n) - 1); }
  void IntList(const std::vector<int32_t>& v);
  void TextList(const std::vector<std::string>& v);
  void Raw(const void* p, size_t n) { out_.append(static_cast<const char*>(p), n); }
  // Overwrites 4 bytes at pos (which must lie inside what was written).
  void PatchInt32(size_t pos, int32_t v);

  size_t size() const { return out_.size(); }
  std::string& bytes() { return out_; }
  const std::string& bytes() const { return out_; }
  void clear() { out_.clear(); }

 private:
  std::string out_;
};

class Reader {
 public:
  Reader(const void* data, size_t size)
      : p_(static_cast<const unsigned char*>(data)), size_(size) {}
  explicit Reader(std::string_view s) : Reader(s.data(), s.size()) {}

  bool ok() const { return ok_; }
  void Fail() { ok_ = false; pos_ = size_; }
  size_t left() const { return size_ - pos_; }
  size_t position() const { return pos_; }

  uint8_t Byte();
  int32_t Int32();
  uint32_t UInt32();
  int64_t Int64();
  float Float32();
  double Float64();
  std::string Text();
  void Text(std::string& out);
  util::BigTime Interval();
  // Reads `high` and returns the element count. Fails (returning 0) when
  // high < -1 or when count * minBytes exceeds the bytes left, so a caller
  // may reserve the count. minBytes is the smallest encoded element size.
  size_t Count(size_t minBytes);
  void IntList(std::vector<int32_t>& v);
  void TextList(std::vector<std::string>& v);
  void Skip(size_t n);

 private:
  bool Take(void* dst, size_t n);
  const unsigned char* p_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Reads a list: Count(minBytes), then readOne(reader, element) per element;
// on failure v keeps the elements read whole before it.
template <class T, class F>
void ReadList(Reader& r, std::vector<T>& v, size_t minBytes, F readOne) {
  v.clear();
  size_t n = r.Count(minBytes);
  v.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    T item{};
    readOne(r, item);
    if (!r.ok()) return;
    v.push_back(std::move(item));
  }
}

}  // namespace vondrel::store
