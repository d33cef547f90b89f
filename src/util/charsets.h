// The four charsets the program knows, charset recognition and the re-coding of
// Cyrillic letters between them. Pure functions over a constant table; any thread.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vondrel::util {

// Charset indexes; kCharsetNone is what GetCode returns when no name is found.
inline constexpr int kCharsetWindows1251 = 0;
inline constexpr int kCharsetKoi8r = 1;
inline constexpr int kCharsetUtf8 = 2;
inline constexpr int kCharsetIso88591 = 3;
inline constexpr int kCharsetNone = 4;
inline constexpr int kCharsetCount = 4;

// Number of letters in an alphabet: Ё, ё, А..Я, а..я.
inline constexpr int kAlphabetLetters = 66;

struct Charset {
  std::string_view displayName;  // menu caption, e.g. "KOI8-R"
  std::string_view headerName;   // lower case, as in a charset parameter
  std::string_view prefix;       // encoded-word prefix, lower case
  size_t prefixLength;
  // Ё, ё, А..Я, а..я in this charset: 66 bytes for the single-byte ones,
  // 132 for UTF-8, empty for ISO-8859-1. The alphabets correspond letter by letter.
  std::string_view letters;
};

// The table, indexed by charset index; constant from before main() on.
const std::array<Charset, kCharsetCount>& Charsets();

// Position of lowerNeedle (lower-case ASCII) in text at or after from, ignoring the
// case of ASCII letters; npos when absent. Cp1251 lower-casing changes no byte into
// ASCII, so this equals searching a lower-cased copy.
size_t FindNoCase(std::string_view text, std::string_view lowerNeedle, size_t from = 0);

// True when any byte of the text is 128 or greater.
bool CodeChar128(std::string_view text);

// The first charset index (0..3) whose header name occurs, case-insensitively, in a
// content-type value; kCharsetNone when none does.
int GetCode(std::string_view text);

// Re-codes the 66 Cyrillic letters of text from one charset index to another; every
// other byte passes through. Unchanged when from == to, when either index is 3 or
// out of range, and for UTF-8 to UTF-8.
std::string StrCode(std::string_view text, int from, int to);

}  // namespace vondrel::util
