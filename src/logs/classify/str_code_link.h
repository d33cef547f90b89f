// Decoding of URL and query texts (StrCodeLink) and the in-place re-codings of
// Cyrillic letters that referer classification applies to search phrases.
// Pure functions; any thread. None allocates once `out` has grown to size.
#pragma once
#include <string>
#include <string_view>

namespace vondrel::logs {

// Decodes "%XX" and "\xXX" escapes, turns '+' into a space, repeats the pass
// while it decoded anything (doubly encoded text), then re-codes UTF-8
// Cyrillic letters to windows-1251. Invalid escapes and other bytes pass
// through. Writes into out (its old content is dropped).
void StrCodeLink(std::string_view text, std::string& out);
std::string StrCodeLink(std::string_view text);

// Each two-byte UTF-8 form of one of the 66 Cyrillic letters (Ё, ё, А..я)
// becomes its windows-1251 byte; every other byte stays. In place: the same
// result as util::StrCode(text, kCharsetUtf8, kCharsetWindows1251).
void Utf8CyrillicToCp1251(std::string& text);

}  // namespace vondrel::logs
