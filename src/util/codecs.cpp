/*
 * Decodes quoted-printable and base64 text by appending to a caller's string; StrCodeQ and
 * StrCodeB wrap the append functions with a fresh buffer sized for the expected output. Base64
 * decoding looks each byte up in a table built at compile time, where 255 marks a byte outside the
 * alphabet.
 */
#include "util/codecs.h"

#include <cstring>

namespace vondrel::util {
namespace {

// Every byte starts at 255 and only the 64 alphabet characters get their index, so '=' padding and
// line-break bytes read as invalid.
constexpr std::array<uint8_t, 256> MakeBase64Table() {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = 255;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return t;
}

constexpr auto kBase64 = MakeBase64Table();

// Only capital hex digits count, as the senders we care about write them.
int UpperHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const std::array<uint8_t, 256>& Base64Table() { return kBase64; }

void AppendQuotedPrintable(std::string& out, std::string_view s, bool underscoreIsSpace) {
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    // Copy the run up to the next '=' in one piece.
    const void* eq = std::memchr(s.data() + i, '=', n - i);
    size_t stop = eq ? static_cast<size_t>(static_cast<const char*>(eq) - s.data()) : n;
    size_t runStart = out.size();
    out.append(s.data() + i, stop - i);
    // Only the copied run is scanned, so an underscore produced by "=5F" stays an underscore.
    if (underscoreIsSpace) {
      for (size_t k = runStart; k < out.size(); ++k) {
        if (out[k] == '_') out[k] = ' ';
      }
    }
    i = stop;
    if (i >= n) break;
    // s[i] == '='
    if (i + 2 < n) {
      int hi = UpperHexValue(s[i + 1]);
      int lo = UpperHexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
        continue;
      }
      if (s[i + 1] == '\r' && s[i + 2] == '\n') {
        i += 3;
        continue;
      }
    }
    if (i + 1 < n && s[i + 1] == '\n') {  // soft break of a text with bare LF line ends
      i += 2;
      continue;
    }
    out += '=';
    ++i;
  }
}

void AppendBase64(std::string& out, std::string_view s) {
  const size_t n = s.size();
  auto value = [&](size_t k) -> uint8_t { return k < n ? kBase64[static_cast<uint8_t>(s[k])] : 255; };
  size_t i = 0;
  while (i < n) {
    if (s[i] == '\r') {
      i += (i + 1 < n && s[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (s[i] == '\n') {  // bare LF line ends
      ++i;
      continue;
    }
    // Past the end value() gives 255, so a short last group decodes what it has: "TWE=" gives
    // a=19, b=22, c=4, d=255 and appends 'M' (19*4+1) and 'a' (6*16+1).
    uint8_t a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    if (a != 255 && b != 255) {
      out += static_cast<char>(a * 4 + b / 16);
      if (c != 255) {
        out += static_cast<char>((b % 16) * 16 + c / 4);
        if (d != 255) out += static_cast<char>((c % 4) * 64 + d);
      }
    }
    // A group whose first two characters are invalid adds nothing but still consumes four
    // characters.
    i += 4;
  }
}

std::string StrCodeQ(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendQuotedPrintable(out, text, false);
  return out;
}

std::string StrCodeB(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3 + 3);
  AppendBase64(out, text);
  return out;
}

}  // namespace vondrel::util
