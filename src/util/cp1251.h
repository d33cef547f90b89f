// Conversion between windows-1251 (the program's text encoding) and UTF-8,
// and cp1251 letter casing. Pure functions; any thread.
#pragma once
#include <string>
#include <string_view>

namespace vondrel::util {

// Every cp1251 byte maps to one code point (0x98, unassigned, maps to U+0098).
char32_t Cp1251ToCodePoint(unsigned char b);
// The cp1251 byte of a code point, or '?' when it has no cp1251 form.
char CodePointToCp1251(char32_t cp);

std::string Cp1251ToUtf8(std::string_view cp1251);
// Malformed UTF-8 sequences and characters without a cp1251 form become '?'.
std::string Utf8ToCp1251(std::string_view utf8);

char UpperCp1251(char c);
char LowerCp1251(char c);
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
bool IsLetterCp1251(char c);

}  // namespace vondrel::util

// A Russian (UTF-8) source literal as a cp1251 string, converted once per call site.
#define RU(lit)                                                            \
  ([]() -> const std::string& {                                            \
    static const std::string s = ::vondrel::util::Utf8ToCp1251(lit);       \
    return s;                                                              \
  }())
