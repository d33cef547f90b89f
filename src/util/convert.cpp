/*
 * Converts text to 32-bit integers and floats without exceptions. TryStrToInt does all integer
 * parsing and the StrToIntE variants only choose the value for invalid text. StrToFloatE swaps one
 * separator according to decimalSeparator, builds a plain digits form, reads it as a double with
 * std::from_chars and then narrows it to float.
 */
#include "util/convert.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "util/lang.h"

namespace vondrel::util {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> TryStrToInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return std::nullopt;
  uint64_t v = 0;
  if (hex) {
    for (; i < s.size(); ++i) {
      int d = HexValue(s[i]);
      if (d < 0) return std::nullopt;
      v = v * 16 + static_cast<uint64_t>(d);
      // Checked after each digit, so the 64-bit accumulator cannot overflow; "$100000000" fails
      // here.
      if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    uint32_t u = static_cast<uint32_t>(v);
    // Negation is done in unsigned arithmetic, so it wraps: "-$1" gives 0xFFFFFFFF, which reads as
    // -1.
    if (negative) u = 0u - u;
    return static_cast<int32_t>(u);
  }
  // The negative limit is one larger so that "-2147483648" fits; the value is negated in 64 bits
  // before narrowing.
  const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(s[i] - '0');
    if (v > limit) return std::nullopt;
  }
  int64_t signed_v = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return static_cast<int32_t>(signed_v);
}

int32_t StrToIntE(std::string_view text) { return TryStrToInt(text).value_or(0); }
int32_t StrToIntE2(std::string_view text) { return TryStrToInt(text).value_or(-1); }
int32_t StrToIntEZ(std::string_view text) { return TryStrToInt(text).value_or(1000); }

int32_t StrToIntEB(std::string_view text) {
  auto v = TryStrToInt(text);
  if (!v) return 0;
  return *v > 255 ? 255 : *v;
}

float StrToFloatE(std::string_view text) {
  const char sep = decimalSeparator;
  std::string s(text);
  if (sep != ',') {
    // Only the first mark is swapped: with a point separator "1,234.5" becomes "1.234.5" and then
    // fails at the second point.
    if (auto p = s.find(','); p != std::string::npos) s[p] = '.';
  } else {
    if (auto p = s.find('.'); p != std::string::npos) s[p] = ',';
  }
  // Validate with sep as the only separator and build a plain "digits.digitsEexp" form.
  size_t i = 0, n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  std::string plain;
  int digits = 0;
  while (i < n && IsDigit(s[i])) {
    plain += s[i++];
    ++digits;
  }
  if (i < n && s[i] == sep) {
    ++i;
    plain += '.';
    while (i < n && IsDigit(s[i])) {
      plain += s[i++];
      ++digits;
    }
  }
  // A lone separator or sign has no digits and gives 0.
  if (digits == 0) return 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    plain += 'e';
    if (i < n && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    int exp_digits = 0;
    while (i < n && IsDigit(s[i])) {
      plain += s[i++];
      ++exp_digits;
    }
    if (exp_digits == 0) return 0;
  }
  while (i < n && IsBlank(s[i])) ++i;
  if (i != n) return 0;
  double d = 0;
  auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), d);
  // Out of the double range (overflow, or an underflow that reads as zero anyway) gives 0.
  if (ec != std::errc() || ptr != plain.data() + plain.size()) return 0;
  if (negative) d = -d;
  // "1e39" fits in a double but is above the largest float, so it gives 0.
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return 0;
  return static_cast<float>(d);
}

}  // namespace vondrel::util
