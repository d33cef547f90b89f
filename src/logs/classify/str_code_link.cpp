/*
 * Decodes "%XX" and "\xXX" escapes in place, repeating whole passes until one decodes nothing,
 * then shrinks the string and re-codes two-byte UTF-8 Cyrillic letters to single windows-1251
 * bytes in place. Both stages only ever shorten the text, so the write index never passes the read
 * index.
 */
#include "logs/classify/str_code_link.h"

#include "util/cp1251.h"

namespace vondrel::logs {
namespace {

// Returns -1 for any non-hex byte, so callers check both nibbles before combining them.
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
    // `n - i > 2` requires two bytes after '%': "%4" at the end copies '%' and moves on by one
    // byte.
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
    // A '+' produced by an escape also becomes a space, so "%2B" ends as " " in a single pass.
    s[w++] = c == '+' ? ' ' : c;
    i += skip;
  }
  return w;
}
}  // namespace

void StrCodeLink(std::string_view text, std::string& out) {
  out.assign(text);
  size_t n = out.size();
  for (;;) {
    size_t decoded = 0;
    n = DecodePass(out.data(), n, decoded);
    // "%2520" becomes "%20" on the first pass, " " on the second, and the third pass decodes
    // nothing and stops.
    if (decoded == 0) break;
  }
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
      char32_t cp = (static_cast<char32_t>(b & 0x1F) << 6) | (b2 & 0x3F);
      // Only continuation bytes (10xxxxxx) whose code point is А..я, Ё or ё count; any other pair
      // is copied byte by byte.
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


}  // namespace vondrel::logs
