/*
 * Cuts, trims, cleans and joins cp1251 texts and derives a lighter background colour. ParseString
 * and ParseString2 find the start marker and pass the rest to Between, which cuts at the end
 * marker and can trim with DeleteSEChar. The character tests above define the number characters
 * and the filler sets used by trimming and file-name cleaning.
 */
#include "util/text.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::util {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNumberChar(char c) { return IsDigit(c) || c == '+' || c == ',' || c == '-' || c == '.'; }
// The cast to unsigned char keeps cp1251 letters, which are negative where char is signed, from
// counting as control codes.
bool IsLowControl(char c) { return static_cast<unsigned char>(c) <= 13; }

bool IsStartFiller(char c) {
  return IsLowControl(c) || c == ' ' || c == '"' || c == ',' || c == '.' || c == ':';
}
bool IsEndFiller(char c) { return IsLowControl(c) || c == ' ' || c == '"' || c == ',' || c == '.'; }

std::string Between(std::string_view text, size_t start, std::string_view endMarker, bool trim) {
  std::string_view rest = text.substr(start);
  if (!endMarker.empty()) {
    // The end marker is searched only after the start, so "x;a=1;" with markers "a=" and ";" gives
    // "1", not "".
    size_t e = rest.find(endMarker);
    if (e != std::string_view::npos) rest = rest.substr(0, e);
  }
  return trim ? DeleteSEChar(rest) : std::string(rest);
}

}  // namespace

std::string ParseString(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                        bool trim) {
  // An empty start marker counts as not found, unlike in ParseString2.
  if (startMarker.empty()) return {};
  size_t p = text.find(startMarker);
  if (p == std::string_view::npos) return {};
  return Between(text, p + startMarker.size(), endMarker, trim);
}

std::string ParseString2(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                         bool trim) {
  size_t start = 0;
  if (!startMarker.empty()) {
    size_t p = text.find(startMarker);
    if (p == std::string_view::npos) return {};
    start = p + startMarker.size();
  }
  return Between(text, start, endMarker, trim);
}

std::string ParseNumber(std::string_view text, bool useSystemSeparator) {
  std::string out;
  for (char c : text) {
    if (!IsNumberChar(c)) continue;
    // Both ',' and '.' map to the separator, so "1.234,50" with ',' gives "1,234,50".
    if (useSystemSeparator && (c == ',' || c == '.')) c = decimalSeparator;
    out += c;
  }
  return out;
}

std::string ParseNumberS(std::string_view text) {
  size_t n = 0;
  while (n < text.size() && IsNumberChar(text[n])) ++n;
  return std::string(text.substr(0, n));
}

std::string ParseNumber2(std::string_view text) {
  std::string out;
  for (char c : text)
    if (IsDigit(c)) out += c;
  return out;
}

std::string DeleteSEChar(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && IsStartFiller(text[b])) ++b;
  while (e > b && IsEndFiller(text[e - 1])) --e;
  return std::string(text.substr(b, e - b));
}

std::string DeleteFileChar(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    switch (c) {
      case '"': case '\\': case '*': case '/': case ':': case '<': case '>': case '?': case '|':
        c = '_';
        break;
      default:
        if (IsLowControl(c)) c = '_';
    }
  }
  return out;
}

std::string NormalizeName(std::string_view text, bool capitalise) {
  // With capitalise the whole text is lowered first, so only word starts end up upper case: "JOHN
  // SMITH" gives "John Smith".
  std::string src = capitalise ? LowerCase(text) : std::string(text);
  std::string out;
  out.reserve(src.size() + 4);
  bool wordStart = true;
  for (char c : src) {
    if (c == ' ') {
      if (wordStart) continue;  // leading spaces and runs of spaces
      // The first space after a word is kept and marks a new word, so a single trailing space
      // survives.
      wordStart = true;
      out += c;
      continue;
    }
    if (wordStart) {
      if (capitalise) c = UpperCp1251(c);
    } else if (!out.empty() && out.back() == ',') {
      out += ' ';
    }
    wordStart = false;
    out += c;
  }
  return out;
}

std::string SetStr(std::string_view first, std::string_view second, std::string_view separator,
                   std::string_view suffix, std::string_view third, std::string_view fourth) {
  std::string out(first);
  // The separator goes only between parts, so with first and second empty, separator "-", suffix
  // "!", third "t" and fourth "f" the result is "f!-t!".
  auto append = [&](std::string_view part) {
    if (!out.empty()) out += separator;
    out += part;
    out += suffix;
  };
  if (!second.empty()) append(second);
  if (!fourth.empty()) {
    append(fourth);
    if (!third.empty()) append(third);
  }
  return out;
}

std::string SetStr2(std::string_view first, std::string_view second) {
  return std::string(first.empty() ? second : first);
}

int32_t AddLight(int32_t colour) {
  const uint32_t u = static_cast<uint32_t>(colour);
  int ch[3] = {static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF)};
  // Each channel gains 120, and from 136 up it is capped at 255, where the sum would pass a byte.
  for (int& c : ch) c = c < 136 ? c + 120 : 255;
  // Integer forms of int(0.3 r + 0.5 g + 0.2 b) and int(c + (y - c) * 0.5), exact
  // where the floating forms could land just below a whole number.
  const int y = (3 * ch[0] + 5 * ch[1] + 2 * ch[2]) / 10;
  // Each channel moves half way to the weighted brightness y; red lightened to (255,120,120) has y
  // 160 and becomes (207,140,140).
  for (int& c : ch) c = (c + y) / 2;
  const int top = std::max({ch[0], ch[1], ch[2]});
  // A top channel over 200 pulls all three down by the excess, floored at 0, so red ends at
  // (200,133,133).
  if (top > 200)
    for (int& c : ch) c = std::max(0, c - (top - 200));
  return static_cast<int32_t>(static_cast<uint32_t>(ch[0]) | (static_cast<uint32_t>(ch[1]) << 8) |
                              (static_cast<uint32_t>(ch[2]) << 16));
}

}  // namespace vondrel::util
