/*
 * Converts between windows-1251 bytes and Unicode. Bytes below 0x80 are their own code points, and
 * bytes 0x80..0xFF are looked up in kHigh at b - 0x80; the reverse direction uses a hash map built
 * from the same table on first use. UTF-8 is written and read by hand here. Letter case is defined
 * by UpperCp1251, and the lower-case table and the letter test are derived from it.
 */
#include "util/cp1251.h"

#include <array>
#include <unordered_map>

namespace vondrel::util {
namespace {

constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,};

// Built once under the thread-safe initialisation of function-local statics and never freed, so
// the returned reference stays valid for the whole run.
const std::unordered_map<char32_t, char>& ReverseTable() {
  static const auto* table = [] {
    auto* m = new std::unordered_map<char32_t, char>();
    for (int i = 0; i < 128; ++i) (*m)[kHigh[i]] = static_cast<char>(0x80 + i);
    return m;
  }();
  return *table;
}

// Writes one to three bytes; the only caller here passes code points from Cp1251ToCodePoint.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t Cp1251ToCodePoint(unsigned char b) { return b < 0x80 ? b : kHigh[b - 0x80]; }

char CodePointToCp1251(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  const auto& rev = ReverseTable();
  auto it = rev.find(cp);
  return it == rev.end() ? '?' : it->second;
}

std::string Cp1251ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char b : s) AppendUtf8(out, Cp1251ToCodePoint(b));
  return out;
}

std::string Utf8ToCp1251(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // The lead byte decides the continuation count: F0..F7 three, E0..EF two, C2..DF one, and
    // 80..C1 -1. The next line also turns F8..FF, which the E0 test caught, into -1.
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
    if (b >= 0xF8) extra = -1;
    // A sequence cut off by the end of the text also becomes one '?'. Only the lead byte is
    // consumed, so each stray continuation byte after it gives its own '?'.
    if (extra < 0 || i + extra >= s.size()) {
      out += '?';
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: "П" is D0 9F, giving 0x10 and then (0x10
    // << 6) | 0x1F = 0x41F.
    char32_t cp = b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char c = s[i + k];
      if ((c & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += CodePointToCp1251(cp);
    i += extra + 1;
  }
  return out;
}

char UpperCp1251(char c) {
  unsigned char b = c;
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // Maps 0xE0..0xFF onto 0xC0..0xDF; the lines below pair the remaining lower-case bytes with
  // their capitals one by one.
  if (b >= 0xE0) return static_cast<char>(b - 32);  // а..я
  if (b == 0xB8) return static_cast<char>(0xA8);    // ё
  if (b == 0xA2) return static_cast<char>(0xA1);    // ў
  if (b == 0xB3) return static_cast<char>(0xB2);    // і
  if (b == 0xB4) return static_cast<char>(0xA5);    // ґ
  if (b == 0xBA) return static_cast<char>(0xAA);    // є
  if (b == 0xBF) return static_cast<char>(0xAF);    // ї
  if (b == 0xBC) return static_cast<char>(0xA3);    // ј
  if (b == 0xBE) return static_cast<char>(0xBD);    // ѕ
  if (b == 0x9A) return static_cast<char>(0x8A);    // љ
  if (b == 0x9C) return static_cast<char>(0x8C);    // њ
  if (b == 0x9D) return static_cast<char>(0x8D);    // ќ
  if (b == 0x9E) return static_cast<char>(0x8E);    // ћ
  if (b == 0x9F) return static_cast<char>(0x8F);    // џ
  if (b == 0x90) return static_cast<char>(0x80);    // ђ
  if (b == 0x83) return static_cast<char>(0x81);    // ѓ
  return c;
}

char LowerCp1251(char c) {
  // The inverse of UpperCp1251, built once: every byte maps to itself unless it is the capital of
  // some byte, in which case it maps back to that byte.
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 256; ++i) {
      unsigned char up = static_cast<unsigned char>(UpperCp1251(static_cast<char>(i)));
      if (up != i) t[up] = static_cast<unsigned char>(i);
    }
    return t;
  }();
  return static_cast<char>(table[static_cast<unsigned char>(c)]);
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperCp1251(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerCp1251(c);
  return out;
}

// A byte counts as a letter only if casing changes it, so bytes without a case pair are not
// letters.
bool IsLetterCp1251(char c) { return UpperCp1251(c) != c || LowerCp1251(c) != c; }

}  // namespace vondrel::util
