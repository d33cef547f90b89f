/*
 * Decodes escaped link text: percent and \x hex escapes are decoded in repeated passes until a
 * pass finds none, then two-byte UTF-8 Cyrillic letters become single cp1251 bytes. A separate
 * helper remaps KOI8-R letter bytes to cp1251 through a table built at compile time.
 */
#include "logs/str_code_link.h"

#include <array>
#include <cstdint>

#include "util/cp1251.h"

namespace vondrel::logs {
namespace {

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One decoding pass over s[0, n) written to s from the front (the output is
// never longer than the input, so in place is safe). Returns the new length
// and counts the escapes decoded.
size_t DecodePass(char* s, size_t n, size_t& decoded) {
  size_t w = 0;
  for (size_t i = 0; i < n;) {
    char c = s[i];
    size_t skip = 1;
    // At least three bytes must remain for %XY; an incomplete or non-hex escape is copied as a
    // literal character.
    if (c == '%' && n - i > 2) {
      int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        c = static_cast<char>(hi * 16 + lo);
        skip = 3;
      }
    } else if (c == '\\' && n - i > 3 && s[i + 1] == 'x') {
      int hi = HexValue(s[i + 2]), lo = HexValue(s[i + 3]);
      if (hi >= 0 && lo >= 0) {
        c = static_cast<char>(hi * 16 + lo);
        skip = 4;
      }
    }
    if (skip > 1) ++decoded;
    // Every '+' written becomes a space in each pass, including one produced by %2B.
    s[w++] = c == '+' ? ' ' : c;
    i += skip;
  }
  return w;
}

// Windows-1251 bytes of the KOI8-R letters; 0 for bytes that are no letter.
constexpr std::array<uint8_t, 256> kKoi8ToCp1251 = [] {
  constexpr uint8_t koi8[66] = {
      0xB3, 0xA3, 0xE1, 0xE2, 0xF7, 0xE7, 0xE4, 0xE5, 0xF6, 0xFA, 0xE9, 0xEA, 0xEB, 0xEC,
      0xED, 0xEE, 0xEF, 0xF0, 0xF2, 0xF3, 0xF4, 0xF5, 0xE6, 0xE8, 0xE3, 0xFE, 0xFB, 0xFD,
      0xFF, 0xF9, 0xF8, 0xFC, 0xE0, 0xF1, 0xC1, 0xC2, 0xD7, 0xC7, 0xC4, 0xC5, 0xD6, 0xDA,
      0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD2, 0xD3, 0xD4, 0xD5, 0xC6, 0xC8,
      0xC3, 0xDE, 0xDB, 0xDD, 0xDF, 0xD9, 0xD8, 0xDC, 0xC0, 0xD1};
  std::array<uint8_t, 256> t{};
  t[koi8[0]] = 0xA8;  // Ё
  t[koi8[1]] = 0xB8;  // ё
  // Entries from the third on map, in order, to consecutive cp1251 letters starting at 0xC0.
  for (int k = 2; k < 66; ++k) t[koi8[k]] = static_cast<uint8_t>(0xC0 + k - 2);
  return t;
}();

}  // namespace

void StrCodeLink(std::string_view text, std::string& out) {
  out.assign(text);
  size_t n = out.size();
  // Repeating the pass decodes nested escapes: "%2541" gives "%41" in the first pass and "A" in
  // the second. Each pass that decodes an escape shortens the text, so the loop ends.
  for (;;) {
    size_t decoded = 0;
    n = DecodePass(out.data(), n, decoded);
    if (decoded == 0) break;
  }
  // DecodePass only moved bytes inside the buffer, so the stale bytes after the final length must
  // be cut off here.
  out.resize(n);
  Utf8CyrillicToCp1251(out);
}

std::string StrCodeLink(std::string_view text) {
  std::string out;
  StrCodeLink(text, out);
  return out;
}

void Utf8CyrillicToCp1251(std::string& text) {
  size_t w = 0, n = text.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = text[i];
    if ((b == 0xD0 || b == 0xD1) && i + 1 < n) {
      unsigned char b2 = text[i + 1];
      // Example: D0 90 gives (0x10 << 6) | 0x10 = 0x410, the first capital Cyrillic letter. Other
      // two-byte sequences, and a lead byte at the end, are copied unchanged.
      char32_t cp = (static_cast<char32_t>(b & 0x1F) << 6) | (b2 & 0x3F);
      bool letter = (b2 & 0xC0) == 0x80 && ((cp >= 0x410 && cp <= 0x44F) || cp == 0x401 || cp == 0x451);
      if (letter) {
        text[w++] = util::CodePointToCp1251(cp);
        ++i;
        continue;
      }
    }
    text[w++] = static_cast<char>(b);
  }
  text.resize(w);
}

void Koi8LettersToCp1251(std::string& text) {
  for (char& c : text) {
    uint8_t m = kKoi8ToCp1251[static_cast<unsigned char>(c)];
    // Bytes whose entry is 0, all ASCII among them, pass through unchanged.
    if (m != 0) c = static_cast<char>(m);
  }
}

}  // namespace vondrel::logs
