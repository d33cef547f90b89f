/*
 * Both directions walk the text with the same state s from kScrambleSeed, and both feed the
 * hex-coded byte c into Next rather than the plain byte, so Unscramble rebuilds the identical mask
 * sequence from the hex text alone and needs no other input.
 */
#include "store/scramble.h"

namespace vondrel::store {
namespace {

constexpr size_t kMaxPlain = 32767;

int32_t Next(int32_t s, uint8_t c) {
  return ((s + c) * kScrambleMultiplier + kScrambleAddend) % kScrambleModulus;
}

uint8_t Mask(int32_t s) { return static_cast<uint8_t>((s >> 8) & 0xFF); }

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

}  // namespace

std::string Scramble(std::string_view plain) {
  static const char kDigits[] = "0123456789ABCDEF";
  // A longer text is cut rather than refused, so its stored form unscrambles to the first 32,767
  // bytes only.
  if (plain.size() > kMaxPlain) plain = plain.substr(0, kMaxPlain);
  std::string out;
  out.reserve(plain.size() * 2);
  int32_t s = kScrambleSeed;
  for (char ch : plain) {
    uint8_t c = static_cast<uint8_t>(ch) ^ Mask(s);
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
    s = Next(s, c);
  }
  return out;
}

std::string Unscramble(std::string_view hex) {
  std::string out;
  out.reserve(hex.size() / 2);
  int32_t s = kScrambleSeed;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
    if (hi < 0 || lo < 0) break;
    uint8_t c = static_cast<uint8_t>(hi * 16 + lo);
    out.push_back(static_cast<char>(c ^ Mask(s)));
    s = Next(s, c);
  }
  return out;
}

}  // namespace vondrel::store
