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
    for (;;) {
      if (i < n && b[i] == '\n') {
        ++i, ++looked;
      } else if (i < n && b[i] == '\r' && (i + 1 == n || b[i + 1] == '\n')) {
        const size_t len = i + 1 == n ? 1 : 2;
        i += len, looked += len;
      } else {
        return;
      }
    }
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
      if (c == '\n') break;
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
      if (std::string* field = TokenOf(state, r, scratch)) *field = token;
      FinishState(state, r, scratch);
      token.clear();
      escaped = afterQuote = false;
      for (int k = SkipAfter(state); k > 0 && i < n && b[i] != '\n'; --k) ++i;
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
