/*
 * Decodes the encoded-words in a header value. Only the first charset, in table order, whose
 * prefix occurs anywhere in the text is decoded; words with other prefixes stay as text. Each word
 * is decoded by its B or Q letter, whitespace between adjacent words is dropped, and the result is
 * re-coded once at the end, so a letter split across two words still joins.
 */
#include "util/codec_words.h"

#include "util/charsets.h"
#include "util/codecs.h"

namespace vondrel::util {
namespace {

bool IsLinearWhitespace(std::string_view s) {
  for (char c : s) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  }
  return true;
}

}  // namespace

std::string DecodeWords(std::string_view text, bool toWindows1251, int& charset) {
  // Set before the search, so text with no encoded-word reports index 0.
  charset = kCharsetWindows1251;
  int found = -1;
  size_t pos = std::string_view::npos;
  for (int i = 0; i < kCharsetCount && found < 0; ++i) {
    pos = FindNoCase(text, Charsets()[i].prefix);
    if (pos != std::string_view::npos) found = i;
  }
  if (found < 0) return std::string(text);
  charset = found;

  const std::string_view prefix = Charsets()[found].prefix;
  std::string out;
  out.reserve(text.size());
  size_t rest = 0;  // start of the text not yet consumed
  bool afterWord = false;
  while (pos != std::string_view::npos) {
    std::string_view between = text.substr(rest, pos - rest);
    // Folding whitespace between adjacent words is not part of the value.
    if (!afterWord || !IsLinearWhitespace(between)) out.append(between);

    size_t p = pos + prefix.size();
    char encoding = 0;
    // Without a single encoding letter followed by '?', the text after the prefix is copied as the
    // word unchanged.
    if (p + 1 < text.size() && text[p + 1] == '?') {
      encoding = text[p];
      p += 2;
    }
    // An unclosed word runs to the end of the text.
    size_t close = text.find("?=", p);
    std::string_view word = text.substr(p, close == std::string_view::npos ? std::string_view::npos : close - p);
    if (encoding == 'b' || encoding == 'B') {
      AppendBase64(out, word);
    } else if (encoding == 'q' || encoding == 'Q') {
      AppendQuotedPrintable(out, word, true);
    } else {
      out.append(word);
    }
    rest = close == std::string_view::npos ? text.size() : close + 2;
    afterWord = true;
    pos = FindNoCase(text, prefix, rest);
  }
  out.append(text.substr(rest));
  if (toWindows1251 && found != kCharsetWindows1251) return StrCode(out, found, kCharsetWindows1251);
  return out;
}

std::string DecodeWords(std::string_view text, bool toWindows1251) {
  int charset = 0;
  return DecodeWords(text, toWindows1251, charset);
}

}  // namespace vondrel::util
