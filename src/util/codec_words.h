// Decoding of the encoded-words ("=?charset?B?...?=") of one header value.
// Pure functions; any thread.
#pragma once
#include <string>
#include <string_view>

namespace vondrel::util {

// Finds the first charset (in table order, 0..3) whose encoded-word prefix occurs in
// text, case-insensitively, and decodes that charset's words only; words of other
// charsets stay as they are. A word without its closing "?=" takes the rest of the
// text. Whitespace between two decoded words is dropped, other text between words
// stays. With toWindows1251 the result is re-coded with StrCode(result, charset, 0).
// charset receives the charset index found, 0 when the text has no encoded-word
// (the text then comes back unchanged).
std::string DecodeWords(std::string_view text, bool toWindows1251, int& charset);
std::string DecodeWords(std::string_view text, bool toWindows1251);

}  // namespace vondrel::util
