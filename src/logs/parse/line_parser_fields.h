// The states of the access-log line parser and what ending each of them does
// to the record. Shared by the chunked parser (line_parser.cpp) and the plain
// byte-by-byte one it is checked against (line_parser_reference.cpp), so both
// give the same fields. Pure functions; any thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "logs/parse/line_parser.h"

namespace vondrel::logs {

enum ParserState { kClient = 1, kIdent, kUser, kTime, kRequest, kStatus, kSize, kReferer, kAgent };
inline constexpr int kStateCount = kAgent;

// Empties every field, keeping the strings' capacity.
void ResetLoad(TLoad& r);

// Where a state collects its token: the record's own text field, the scratch
// token (time, status, size) or nowhere (ident, user).
inline std::string* TokenOf(int state, TLoad& r, std::string& scratch) {
  switch (state) {
    case kClient: return &r.clientHost;
    case kTime: case kStatus: case kSize: return &scratch;
    case kRequest: return &r.request;
    case kReferer: return &r.referer;
    case kAgent: return &r.userAgent;
    default: return nullptr;
  }
}

// Bytes passed over after a state ends: the "[" before the time, the space and
// quote after it, the quote before the referer, the space and quote after it.
constexpr int SkipAfter(int state) {
  switch (state) {
    case kUser: return 1;
    case kTime: return 2;
    case kSize: return 1;
    case kReferer: return 2;
    default: return 0;
  }
}

// Appends n bytes to a token that holds at most kMaxToken bytes: bytes beyond
// that overwrite its last one.
inline void AppendCapped(std::string& s, const char* p, size_t n) {
  if (n == 0) return;
  const size_t room = kMaxToken - s.size();
  if (n <= room) {
    s.append(p, n);
    return;
  }
  s.append(p, room);
  s.back() = p[n - 1];
}

// The largest response size taken from a line (1 TiB). A larger number is no
// believable response and reads as 0, like any size that is no number; the
// cap keeps every 64-bit sum of sizes far from overflowing.
inline constexpr int64_t kMaxLogSize = (int64_t{1} << 40) - 1;

// The size token's bytes: decimal digits (any number of them, leading zeros
// allowed) up to kMaxLogSize; other forms by the shared integer rules; "-",
// a negative value, a larger one or no number give 0.
int64_t ReadLogSize(std::string_view token);

// Quotes escaped by a backslash (as web servers write a quote inside the
// request or the referer) neither end the request nor the referer: the
// request ends at a space right after an unescaped quote, the referer at an
// unescaped quote. The escapes stay in the text as written.

// A line ends at a line feed, at a carriage return (old Mac files), or at
// both (CR LF, one end: the line feed then ends an empty line, and empty
// lines are passed over).
inline bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// FinishState of the states whose token is no field of its own (time,
// status, size), with the token as it stands.
void FinishTokenState(int state, TLoad& r, std::string_view token);
// Whether the client token is an address: exactly four parts joined by dots,
// each an integer 0..255 by the shared integer rules. Sets out only then.
bool ClientAddress(std::string_view token, std::array<uint8_t, 4>& out);
// The client token (in clientHost) as an address when it is one: clientIp is
// set and clientHost emptied; otherwise both stay.
void ReadClientToken(TLoad& r);

// Applies a state's token to its field when its end byte was read. Inline,
// so that a caller naming the state gets only that state's step.
inline void FinishState(int state, TLoad& r, std::string& scratch) {
  switch (state) {
    case kClient:
      ReadClientToken(r);
      break;
    case kTime:
    case kStatus:
    case kSize:
      FinishTokenState(state, r, scratch);
      break;
    case kRequest:  // drop the closing quote
      if (!r.request.empty() && r.request.back() == '"') r.request.pop_back();
      break;
    case kReferer:
      if (!r.referer.empty() && r.referer[0] == '-') r.referer.clear();
      break;
    case kAgent:
      if (r.userAgent.size() >= 2 && r.userAgent[0] == '-' && r.userAgent[1] == '"') r.userAgent.clear();
      break;
    default:
      break;
  }
}

// Applies the token of the state the line ended in (at a line end or the end
// of the file).
inline void FinishLine(int state, TLoad& r, std::string& scratch) { FinishState(state, r, scratch); }

}  // namespace vondrel::logs
