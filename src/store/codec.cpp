/*
 * Implements the out-of-line parts of Writer and Reader. Writer appends raw little-endian bytes to
 * its string. Reader copies through Take, which on any overrun marks the reader failed, jumps to
 * the end and zeroes the output, so every later read also fails.
 */
#include "store/codec.h"

#include <cstring>

namespace vondrel::store {

void Writer::Text(std::string_view s) {
  // A 70,000-byte text is stored as length 65,535 followed by its first 65,535 bytes.
  if (s.size() > kMaxText) s = s.substr(0, kMaxText);
  uint16_t n = static_cast<uint16_t>(s.size());
  Raw(&n, 2);
  out_.append(s);
}

void Writer::Interval(const util::BigTime& t) {
  unsigned char b[util::kBigTimeSize];
  util::BigTimeToBytes(t, b);
  Raw(b, sizeof b);
}

void Writer::IntList(const std::vector<int32_t>& v) {
  High(v.size());
  if (!v.empty()) Raw(v.data(), v.size() * 4);
}

void Writer::TextList(const std::vector<std::string>& v) {
  High(v.size());
  for (const auto& s : v) Text(s);
}

void Writer::PatchInt32(size_t pos, int32_t v) { std::memcpy(out_.data() + pos, &v, 4); }

bool Reader::Take(void* dst, size_t n) {
  if (!ok_ || n > left()) {
    Fail();
    // Zeroing dst makes a failed read return 0 rather than uninitialised bytes.
    std::memset(dst, 0, n);
    return false;
  }
  std::memcpy(dst, p_ + pos_, n);
  pos_ += n;
  return true;
}

uint8_t Reader::Byte() { uint8_t v; Take(&v, 1); return v; }
int32_t Reader::Int32() { int32_t v; Take(&v, 4); return v; }
uint32_t Reader::UInt32() { uint32_t v; Take(&v, 4); return v; }
int64_t Reader::Int64() { int64_t v; Take(&v, 8); return v; }
float Reader::Float32() { float v; Take(&v, 4); return v; }
double Reader::Float64() { double v; Take(&v, 8); return v; }

void Reader::Text(std::string& out) {
  uint16_t n;
  // Checking the length against the bytes left means a text is never copied past the end.
  if (!Take(&n, 2) || n > left()) {
    Fail();
    out.clear();
    return;
  }
  out.assign(reinterpret_cast<const char*>(p_ + pos_), n);
  pos_ += n;
}

std::string Reader::Text() {
  std::string s;
  Text(s);
  return s;
}

util::BigTime Reader::Interval() {
  unsigned char b[util::kBigTimeSize];
  if (!Take(b, sizeof b)) return util::BigTime{};
  return util::BigTimeFromBytes(b);
}

size_t Reader::Count(size_t minBytes) {
  int32_t high = Int32();
  if (!ok_) return 0;
  if (high < -1) {
    Fail();
    return 0;
  }
  // Widening before adding 1 keeps high = 0x7FFFFFFF from overflowing; high -1 gives 0.
  size_t n = static_cast<size_t>(static_cast<int64_t>(high) + 1);
  if (minBytes == 0) minBytes = 1;
  // Dividing avoids overflow in n × minBytes. For example, high 99 with minBytes 4 and 40 bytes
  // left: 100 > 10, so the read fails.
  if (n > left() / minBytes) {
    Fail();
    return 0;
  }
  return n;
}

void Reader::IntList(std::vector<int32_t>& v) {
  size_t n = Count(4);
  v.resize(n);
  // Count has already checked that n × 4 bytes remain.
  if (n) Take(v.data(), n * 4);
}

void Reader::TextList(std::vector<std::string>& v) {
  ReadList(*this, v, 2, [](Reader& r, std::string& s) { r.Text(s); });
}

void Reader::Skip(size_t n) {
  if (!ok_ || n > left()) {
    Fail();
    return;
  }
  pos_ += n;
}

}  // namespace vondrel::store
