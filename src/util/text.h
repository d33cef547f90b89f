// Text cutting, trimming and cleaning, number extraction, name tidying,
// joining, and the colour lightener. Texts are cp1251. Pure functions
// (ParseNumber reads decimalSeparator); any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vondrel::util {

// The part of `text` after the first occurrence of `startMarker`, cut before
// the first occurrence of `endMarker` in that remainder (not cut when it does
// not occur there or is empty). "" when the start marker does not occur (an
// empty start marker never occurs). With `trim`, DeleteSEChar is applied.
std::string ParseString(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                        bool trim);
// As ParseString, but an empty start marker starts at the beginning of the
// text and an empty end marker runs to the end.
std::string ParseString2(std::string_view text, std::string_view startMarker, std::string_view endMarker,
                         bool trim);

// Every digit and "+", ",", "-", "." of the text, in order; with
// `useSystemSeparator` each "," and "." becomes decimalSeparator.
std::string ParseNumber(std::string_view text, bool useSystemSeparator);
// The leading run of digits and "+", ",", "-", "." (up to the first other character).
std::string ParseNumberS(std::string_view text);
// The digits of the text only.
std::string ParseNumber2(std::string_view text);

// Removes from the start every character of code 13 or less, space, '"', ',',
// '.' and ':'; from the end the same set without ':'.
std::string DeleteSEChar(std::string_view text);
// Replaces by '_' every character of code 13 or less and every one of
// '"', '\\', '*', '/', ':', '<', '>', '?', '|'.
std::string DeleteFileChar(std::string_view text);

// Tidy spacing (leading spaces and runs of spaces become one; a single
// trailing space stays; a space is put after a "," that is followed by a
// non-space) and, with `capitalise`, lower case with an upper-case first
// letter of each word (cp1251 alphabet).
std::string NormalizeName(std::string_view text, bool capitalise);

// Starts with `first`; appends `second` when not empty, then `fourth` when not
// empty, then `third` when both `fourth` and `third` are not empty. Each
// appended part is preceded by `separator` when the result so far is not
// empty and followed by `suffix`.
std::string SetStr(std::string_view first, std::string_view second, std::string_view separator,
                   std::string_view suffix = {}, std::string_view third = {}, std::string_view fourth = {});
// `first` when it is not empty, else `second`.
std::string SetStr2(std::string_view first, std::string_view second);

// A lighter colour for backgrounds; colours are 0x00BBGGRR.
int32_t AddLight(int32_t colour);

}  // namespace vondrel::util
