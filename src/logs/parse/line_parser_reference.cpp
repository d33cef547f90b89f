/*
 * Parses a whole buffer byte by byte into records, with end rules that mirror ReadLogLine's. Each
 * byte either ends the current state or is appended, capped, to the line's token. When a state
 * ends, its token goes to its field or to scratch, FinishState applies it, and SkipAfter's bytes
 * are passed over uncounted. A line end or the buffer's end finishes the line; line-end bytes
 * count as looked.
 */
#include "logs/parse/line_parser_reference.h"

#include <string>

#include "logs/parse/line_parser_fields.h"

namespace vondrel::logs {

std::vector<TLoad> ParseLogReference(std::string_view b, uint64_t* processedBytes) {
  std::vector<TLoad> out;
  uint64_t looked = 0;
  size_t i = 0;
  const size_t n = b.size();
  auto skipBlankLines = [&] {
    while (i < n && IsLineEnd(b[i])) ++i, ++looked;
  };
  skipBlankLines();
  while (i < n) {
    TLoad r;
    std::string scratch, token;
    int state = kClient;
    bool escaped = false;    // the next byte follows an unescaped backslash
    bool afterQuote = false; // the last byte was an unescaped quote
    for (;;) {
      if (i == n) break;
      const char c = b[i++];
      ++looked;
      if (IsLineEnd(c)) break;
      bool ends;
      switch (state) {
        case kTime: ends = c == ']'; break;
        case kRequest:
          ends = c == ' ' && afterQuote;
          afterQuote = c == '"' && !escaped;
          escaped = c == '\\' && !escaped;
          break;
        case kReferer:
          ends = c == '"' && !escaped;
          escaped = c == '\\' && !escaped;
          break;
        case kAgent: ends = false; break;
        default: ends = c == ' '; break;
      }
      if (!ends) {
        AppendCapped(token, &c, 1);
        continue;
      }
      // Ident and user have no field, so TokenOf gives null and their token is dropped.
      if (std::string* field = TokenOf(state, r, scratch)) *field = token;
      FinishState(state, r, scratch);
      token.clear();
      escaped = afterQuote = false;
      // The skip stops at a line end, so a line cut right after a delimiter still ends there;
      // skipped bytes are not added to looked.
      for (int k = SkipAfter(state); k > 0 && i < n && !IsLineEnd(b[i]); --k) ++i;
      ++state;
    }
    if (std::string* field = TokenOf(state, r, scratch)) *field = token;
    FinishLine(state, r, scratch);
    out.push_back(r);
    skipBlankLines();
  }
  if (processedBytes) *processedBytes = looked;
  return out;
}

}  // namespace vondrel::logs
