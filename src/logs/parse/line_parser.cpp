#include "logs/parse/line_parser.h"

#include <cstring>

#include "logs/parse/line_parser_fields.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vondrel::logs {
namespace {

// The byte that ends each state's token (a line end ends every state).
constexpr char kDelimiter[kStateCount + 1] = {0, ' ', ' ', ' ', ']', ' ', ' ', ' ', '"', '\n'};

// First byte in [p, end) equal to a, b, c or d, or nullptr.
inline const char* FindAny(const char* p, const char* end, char a, char b, char c, char d) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  const __m128i vd = _mm_set1_epi8(d);
  while (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                     _mm_or_si128(_mm_cmpeq_epi8(x, vc), _mm_cmpeq_epi8(x, vd)));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    if (*p == a || *p == b || *p == c || *p == d) return p;
  }
  return nullptr;
}

// The first line end (line feed or carriage return) in [p, end), or nullptr.
inline const char* FindLineEnd(const char* p, const char* end) {
  const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
  const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>((lf ? lf : end) - p)));
  return cr ? cr : lf;
}

// Whether the byte after [p, end) is escaped, given whether the byte at p was.
inline bool EscapedAfter(const char* p, const char* end, bool escapedAtP) {
  const char* q = end;
  while (q > p && q[-1] == '\\') --q;
  const bool odd = ((end - q) & 1) != 0;
  return q == p ? escapedAtP != odd : odd;
}

// Passes over up to n bytes without looking at them, stopping at a line end
// and at the end of the file. The chunk mostly holds them already.
inline void Skip(TLogFile& f, int n) {
  if (f.bufferLength - f.bufferPos >= static_cast<uint32_t>(n)) {
    const char* p = f.buffer.get() + f.bufferPos;
    int i = 0;
    while (i < n && !IsLineEnd(p[i])) ++i;
    f.bufferPos += static_cast<uint32_t>(i);
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (f.Fill(1) == 0 || IsLineEnd(f.buffer[f.bufferPos])) return;
    ++f.bufferPos;
  }
}

// Passes over empty lines: every line feed and carriage return before the
// next line (so also the line feed of the CR LF that ended the last line).
inline void SkipBlankLines(TLogFile& f, uint64_t& processedBytes) {
  for (;;) {
    if (f.bufferPos >= f.bufferLength && f.Fill(1) == 0) return;
    if (!IsLineEnd(f.buffer[f.bufferPos])) return;
    ++f.bufferPos;
    ++processedBytes;
  }
}

// First byte equal to c in [p, end), or nullptr. Inline rather than memchr:
// the tokens it ends are mostly shorter than 16 bytes.
inline const char* FindByte(const char* p, const char* end, char c) {
#if defined(__SSE2__)
  const __m128i vc = _mm_set1_epi8(c);
  while (end - p >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(x, vc));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    if (*p == c) return p;
  }
  return nullptr;
}

// The usual line, whole in the chunk: it ends at a line feed, holds no
// carriage return and no backslash (so no quote is escaped), is no longer
// than kMaxToken (so no token is capped) and has all nine fields. Such a line
// is cut at its delimiters directly, with the same rules and the same
// FinishState as the state machine below; any other line is left to it.
// Returns false, having changed nothing but the record's fields, when the
// line is not of that kind.
bool ReadUsualLine(TLogFile& f, TLoad& r, uint64_t& processedBytes) {
  const char* const base = f.buffer.get();
  const char* p = base + f.bufferPos;
  const char* const end = base + f.bufferLength;
  const char* const lineEnd = FindAny(p, end, '\n', '\r', '\\', '\n');
  if (lineEnd == nullptr || *lineEnd != '\n' || static_cast<size_t>(lineEnd - p) > kMaxToken) return false;
  // Client, ident and user end at a space; "[" follows the user.
  const char* q = FindByte(p, lineEnd, ' ');
  if (q == nullptr) return false;
  // An address is read from the chunk; only a host name is copied.
  if (const std::string_view client(p, static_cast<size_t>(q - p)); !ClientAddress(client, r.clientIp))
    r.clientHost.assign(client);
  for (int skipped = 0; skipped < 2; ++skipped) {
    q = FindByte(q + 1, lineEnd, ' ');
    if (q == nullptr) return false;
  }
  p = q + 1 + SkipAfter(kUser);
  if (p >= lineEnd) return false;
  // The time ends at "]", followed by a space and the opening quote.
  q = FindByte(p, lineEnd, ']');
  if (q == nullptr) return false;
  FinishTokenState(kTime, r, std::string_view(p, static_cast<size_t>(q - p)));
  p = q + 1 + SkipAfter(kTime);
  if (p >= lineEnd) return false;
  // The request ends at the first space right after a quote (none is escaped).
  for (q = p;; ++q) {
    q = FindByte(q, lineEnd, '"');
    if (q == nullptr || q + 1 >= lineEnd) return false;
    if (q[1] == ' ') break;
  }
  ++q;
  r.request.assign(p, static_cast<size_t>(q - p));
  FinishState(kRequest, r, f.token);
  // Status and size end at a space; the size is followed by the opening quote.
  for (const int state : {kStatus, kSize}) {
    p = q + 1;
    q = FindByte(p, lineEnd, ' ');
    if (q == nullptr) return false;
    FinishTokenState(state, r, std::string_view(p, static_cast<size_t>(q - p)));
  }
  p = q + 1 + SkipAfter(kSize);
  if (p >= lineEnd) return false;
  // The referer ends at the next quote, followed by a space and the agent's
  // opening quote; the agent runs to the line end.
  q = FindByte(p, lineEnd, '"');
  if (q == nullptr) return false;
  r.referer.assign(p, static_cast<size_t>(q - p));
  FinishState(kReferer, r, f.token);
  p = q + 1 + SkipAfter(kReferer);
  if (p > lineEnd) return false;
  r.userAgent.assign(p, static_cast<size_t>(lineEnd - p));
  FinishLine(kAgent, r, f.token);
  // Every byte was looked at but the six passed over between fields.
  constexpr int kPassedOver = SkipAfter(kUser) + SkipAfter(kTime) + SkipAfter(kSize) + SkipAfter(kReferer);
  processedBytes += static_cast<uint64_t>(lineEnd + 1 - (base + f.bufferPos)) - kPassedOver;
  f.bufferPos = static_cast<uint32_t>(lineEnd + 1 - base);
  return true;
}

}  // namespace

bool ReadLogLine(TLogFile& f, uint64_t& processedBytes) { return ReadLogLine(f, f.current, processedBytes); }

bool ReadLogLine(TLogFile& f, TLoad& r, uint64_t& processedBytes) {
  ResetLoad(r);
  SkipBlankLines(f, processedBytes);
  if (f.Exhausted()) {
    f.atEnd = true;
    return false;
  }
  if (f.bufferPos < f.bufferLength && ReadUsualLine(f, r, processedBytes)) {
    SkipBlankLines(f, processedBytes);
    f.atEnd = f.Exhausted();
    return true;
  }
  ResetLoad(r);
  int state = kClient;
  std::string* dst = TokenOf(state, r, f.token);
  bool escaped = false;     // request, referer: the next byte follows an unescaped backslash
  bool afterQuote = false;  // request: the last byte was an unescaped quote
  for (;;) {
    if (f.bufferPos >= f.bufferLength && f.Fill(1) == 0) break;  // end of file ends the line
    const char* base = f.buffer.get();
    const char* end = base + f.bufferLength;
    // The field's bytes from `run` on are taken at once where the field or
    // the chunk ends; a space inside the request or an escaped quote in the
    // referer only moves the search on.
    const char* run = base + f.bufferPos;
    const char* p = run;
    const char* q;
    for (;;) {
      if (state == kAgent) {
        q = FindLineEnd(p, end);
      } else if (state == kRequest) {
        q = FindAny(p, end, ' ', '"', '\n', '\r');
      } else {
        q = FindAny(p, end, kDelimiter[state], '\n', '\r', '\r');
      }
      const char* segmentEnd = q ? q : end;
      if ((state == kRequest || state == kReferer) && segmentEnd > p) {
        escaped = EscapedAfter(p, segmentEnd, escaped);
        afterQuote = false;
      }
      if (q == nullptr || IsLineEnd(*q)) break;
      if (state == kRequest && (*q == '"' || !afterQuote)) {
        afterQuote = *q == '"' && !escaped;
        escaped = false;
        p = q + 1;
        continue;
      }
      if (state == kReferer && escaped) {
        escaped = false;
        p = q + 1;
        continue;
      }
      break;
    }
    const char* runEnd = q ? q : end;
    if (dst) AppendCapped(*dst, run, static_cast<size_t>(runEnd - run));
    if (q == nullptr) {
      processedBytes += static_cast<uint64_t>(end - run);
      f.bufferPos = f.bufferLength;
      continue;
    }
    processedBytes += static_cast<uint64_t>(q - run) + 1;
    f.bufferPos = static_cast<uint32_t>(q - base) + 1;
    if (IsLineEnd(*q)) {
      FinishLine(state, r, f.token);
      SkipBlankLines(f, processedBytes);
      f.atEnd = f.Exhausted();
      return true;
    }
    FinishState(state, r, f.token);
    Skip(f, SkipAfter(state));
    ++state;
    dst = TokenOf(state, r, f.token);
    if (dst == &f.token) f.token.clear();
    escaped = afterQuote = false;
  }
  FinishLine(state, r, f.token);
  f.atEnd = true;
  return true;
}

}  // namespace vondrel::logs
