/*
 * Checks the chunked ReadLogLine against expected field strings and against ParseLogReference,
 * mostly by comparing Describe strings and counted bytes. Many cases are repeated at several chunk
 * sizes, down to 1 byte, so that tokens, escapes and CR LF pairs fall across chunk borders. The
 * default size lets usual lines be cut without the state machine. Readers are built over memory or
 * temporary files, and the real-log test skips itself when its fixtures are absent.
 */
#include "logs/parse/line_parser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "logs/parse/line_parser_fields.h"
#include "logs/parse/line_parser_reference.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

// ip|host|time|request|status|size|referer|userAgent
std::string Describe(const TLoad& r) {
  std::string s;
  // An all-zero clientIp prints nothing, so the address part is empty both for host names and for
  // a line with no client.
  if (r.clientIp != std::array<uint8_t, 4>{}) {
    for (int i = 0; i < 4; ++i) s += (i ? "." : "") + std::to_string(r.clientIp[i]);
  }
  s += "|" + r.clientHost + "|";
  // Time 0 (no time read) is written as 0 instead of a date, as in "||0||0|0||" for an empty
  // record.
  s += r.time == 0 ? std::string("0") : util::FormatDateTime("yyyy-mm-dd hh:nn:ss", r.time);
  s += "|" + r.request + "|" + std::to_string(r.status) + "|" + std::to_string(r.size) + "|" + r.referer + "|" +
       r.userAgent;
  return s;
}

std::vector<std::string> Describe(const std::vector<TLoad>& loads) {
  std::vector<std::string> out;
  for (const auto& r : loads) out.push_back(Describe(r));
  return out;
}

// Reads every line the way the log database does: take current after each
// call that found a line, stop once atEnd is set.
std::vector<std::string> ReadAllLines(TLogFile& f, uint64_t* processed = nullptr) {
  std::vector<std::string> out;
  uint64_t bytes = 0;
  // A call that returns true with atEnd now set still carries the file's last line, so the record
  // is kept before atEnd is tested again; false means nothing was left.
  while (!f.atEnd) {
    if (!ReadLogLine(f, bytes)) break;
    out.push_back(Describe(f.current));
  }
  if (processed) *processed = bytes;
  return out;
}

std::vector<std::string> ParseMemory(const std::string& bytes, uint32_t chunk = kLogChunkSize,
                                     uint64_t* processed = nullptr) {
  TLogFile f;
  // The chunk size is set before OpenMemory, so the same bytes can be read in chunks as small as 1
  // byte.
  f.chunkSize = chunk;
  f.OpenMemory(bytes);
  return ReadAllLines(f, processed);
}

// P is a line's start up to the request's opening quote, and E is what Describe gives for those
// fields. An expected agent keeps its closing quote: after the referer, the space and quote are
// passed over and the agent runs to the line end.
#define P "1.2.3.4 - - [10/Oct/2009:13:55:36 +0400] "
#define T "2009-10-10 13:55:36"
#define E "1.2.3.4||" T "|"
// REST completes a combined line after any client token; REST_E gives its fields after the address
// and host parts, for the client-address cases.
#define REST " - - [10/Oct/2009:13:55:36 +0400] \"GET / HTTP/1.0\" 200 5 \"-\" \"UA\"\n"
#define REST_E "|" T "|GET / HTTP/1.0|200|5||UA\""

// A name for failure messages, a line with its end, and the Describe string expected for it.
struct LineCase {
  const char* name;
  const char* line;
  const char* expected;
};

const LineCase kLines[] = {
    {"combined", P "\"GET /a.html HTTP/1.1\" 200 2326 \"-\" \"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\"\n",
     E "GET /a.html HTTP/1.1|200|2326||Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\""},
    {"search referer",
     P "\"GET /p.html HTTP/1.1\" 200 512 \"http://yandex.ru/yandsearch?text=%D0%BB%D0%BE%D0%B3\" \"Opera/9.80\"\n",
     E "GET /p.html HTTP/1.1|200|512|http://yandex.ru/yandsearch?text=%D0%BB%D0%BE%D0%B3|Opera/9.80\""},
    {"dashes", P "\"GET / HTTP/1.0\" 304 - \"-\" \"-\"\n", E "GET / HTTP/1.0|304|0||"},
    {"dash-led referer and agent", P "\"GET / HTTP/1.0\" 200 5 \"-x\" \"-x\"\n", E "GET / HTTP/1.0|200|5||-x\""},
    {"space inside request", P "\"GET /a b.html HTTP/1.0\" 200 5 \"-\" \"UA\"\n", E "GET /a b.html HTTP/1.0|200|5||UA\""},
    {"quote inside request", P "\"GET /a\"b HTTP/1.0\" 200 5 \"-\" \"UA\"\n", E "GET /a\"b HTTP/1.0|200|5||UA\""},
    {"escaped quote and space in request", P "\"GET /x\\\" y HTTP/1.0\" 400 5 \"-\" \"UA\"\n",
     E "GET /x\\\" y HTTP/1.0|400|5||UA\""},
    {"escaped backslash before the closing quote", P "\"GET /x\\\\\" 400 5 \"-\" \"UA\"\n", E "GET /x\\\\|400|5||UA\""},
    {"escaped quotes in referer", P "\"GET / HTTP/1.0\" 200 5 \"http://a/?q=\\\"x y\\\"\" \"UA\"\n",
     E "GET / HTTP/1.0|200|5|http://a/?q=\\\"x y\\\"|UA\""},
    {"quotes inside user agent", P "\"GET / HTTP/1.0\" 200 5 \"-\" \"Mozilla \"x\" y\"\n",
     E "GET / HTTP/1.0|200|5||Mozilla \"x\" y\""},
    {"CR LF", P "\"GET / HTTP/1.0\" 200 5 \"-\" \"UA\"\r\n", E "GET / HTTP/1.0|200|5||UA\""},
    {"CR LF dash agent", P "\"GET / HTTP/1.0\" 200 5 \"-\" \"-\"\r\n", E "GET / HTTP/1.0|200|5||"},
    {"common log format", P "\"GET / HTTP/1.0\" 200 2326\n", E "GET / HTTP/1.0|200|2326||"},
    {"common log format CR LF", P "\"GET / HTTP/1.0\" 200 2326\r\n", E "GET / HTTP/1.0|200|2326||"},
    {"common log format dash size", P "\"GET / HTTP/1.0\" 304 -\n", E "GET / HTTP/1.0|304|0||"},
    {"space after size", P "\"GET / HTTP/1.0\" 200 2326 \n", E "GET / HTTP/1.0|200|2326||"},
    {"ends after request", P "\"GET / HTTP/1.0\"\n", E "GET / HTTP/1.0|0|0||"},
    {"ends after status", P "\"GET / HTTP/1.0\" 404\n", E "GET / HTTP/1.0|404|0||"},
    {"ends inside referer", P "\"GET / HTTP/1.0\" 200 5 \"http://a/\n", E "GET / HTTP/1.0|200|5|http://a/|"},
    {"ends inside time", "1.2.3.4 - - [10/Oct/2009:13:55:36 +0400\n", E "|0|0||"},
    {"ends after client", "1.2.3.4\n", "1.2.3.4||0||0|0||"},
    {"garbage", "hello world\n", "|hello|0||0|0||"},
    {"spaces only", "   \n", "||0||0|0||"},
    {"two spaces before request", "1.2.3.4 - - [10/Oct/2009:13:55:36 +0400]  \"GET / HTTP/1.0\" 200 5 \"-\" \"UA\"\n",
     E "\"GET / HTTP/1.0|200|5||UA\""},
    {"status not a number", P "\"GET / HTTP/1.0\" abc 5 \"-\" \"UA\"\n", E "GET / HTTP/1.0|0|5||UA\""},
    {"size beyond 32 bits", P "\"GET / HTTP/1.0\" 200 99999999999 \"-\" \"UA\"\n", E "GET / HTTP/1.0|200|99999999999||UA\""},
    {"empty request", P "\"\" 400 0 \"-\" \"-\"\n", E "|400|0||"},
    {"unknown month", "1.2.3.4 - - [10/Xyz/2009:13:55:36 +0400] \"GET / HTTP/1.0\" 200 5 \"-\" \"UA\"\n",
     "1.2.3.4||2009-01-10 13:55:36|GET / HTTP/1.0|200|5||UA\""},
    {"bad time", "1.2.3.4 - - [10/Oct/2009] \"GET / HTTP/1.0\" 200 5 \"-\" \"UA\"\n", "1.2.3.4||0|GET / HTTP/1.0|200|5||UA\""},
    {"host name", "crawl-66-249-66-1.googlebot.com" REST, "|crawl-66-249-66-1.googlebot.com" REST_E},
    {"five parts", "1.2.3.4.5" REST, "|1.2.3.4.5" REST_E},
    {"part above 255", "1.2.3.300" REST, "|1.2.3.300" REST_E},
    {"three parts", "1.2.3" REST, "|1.2.3" REST_E},
    {"empty part", "1..3.4" REST, "|1..3.4" REST_E},
    {"trailing dot", "1.2.3.4." REST, "|1.2.3.4." REST_E},
    {"IPv6", "2001:41d0:8:f69::1" REST, "|2001:41d0:8:f69::1" REST_E},
    {"leading zeros", "01.002.3.4" REST, "1.2.3.4|" REST_E},
    {"top address", "255.255.255.255" REST, "255.255.255.255|" REST_E},
    {"part by the integer rules", "1.2.3.$A" REST, "1.2.3.10|" REST_E},
    {"part of ten digits", "0000000001.2.3.4" REST, "1.2.3.4|" REST_E},
    {"signed part", "1.2.+3.4" REST, "1.2.3.4|" REST_E},
    {"part of ten digits too big", "1.2.3.0000000256" REST, "|1.2.3.0000000256" REST_E},
};

// Each table line is read alone at the default chunk size and by the reference parser.
TEST(LineParser, TableOfLines) {
  for (const auto& c : kLines) {
    EXPECT_EQ(ParseMemory(c.line), std::vector<std::string>{c.expected}) << c.name;
    EXPECT_EQ(Describe(ParseLogReference(c.line)), std::vector<std::string>{c.expected}) << c.name << " (reference)";
  }
}

// Sizes are 64-bit: a size above 32 bits is kept; beyond kMaxLogSize (1 TiB)
// it is no believable response and reads as 0, like a size that is no number.
TEST(LineParser, SizesAreReadIn64Bits) {
  // 1099511627775 is 2^40 - 1, kMaxLogSize, the largest size kept, and one more reads 0. "+5"
  // leaves the digit path for the shared integer rules, and "5x" is no number.
  const struct {
    const char* text;
    int64_t size;
  } cases[] = {
      {"0", 0},
      {"2147483647", 2147483647},
      {"2147483648", 2147483648},
      {"3000000000", 3000000000},
      {"4294967295", 4294967295},
      {"4294967296", 4294967296},
      {"1099511627775", kMaxLogSize},
      {"1099511627776", 0},
      {"9223372036854775807", 0},
      {"9223372036854775808", 0},
      {"99999999999999999999999999999999", 0},
      {"000000000000000000000000000003000000000", 3000000000},
      {"-", 0},
      {"-5", 0},
      {"+5", 5},
      {"5x", 0},
  };
  for (const auto& c : cases) {
    const std::string line = P "\"GET / HTTP/1.0\" 200 " + std::string(c.text) + " \"-\" \"UA\"\n";
    EXPECT_EQ(ReadLogSize(c.text), c.size) << c.text;
    const auto reference = ParseLogReference(line);
    ASSERT_EQ(reference.size(), 1u) << c.text;
    EXPECT_EQ(reference[0].size, c.size) << c.text << " (reference)";
    // At chunk sizes 1 and 5 the size token spans chunks and is gathered in the scratch token; at
    // the default size the line may be cut as a usual line. Both must give the same size.
    for (uint32_t chunk : {1u, 5u, kLogChunkSize}) {
      TLogFile f;
      f.chunkSize = chunk;
      f.OpenMemory(line);
      uint64_t bytes = 0;
      ASSERT_TRUE(ReadLogLine(f, bytes)) << c.text;
      EXPECT_EQ(f.current.size, c.size) << c.text << " chunk " << chunk;
    }
  }
}

// A line ends at LF, at CR LF (one end) and at a CR alone (old Mac files),
// in both parsers, wherever the chunks are cut: every chunk size puts the
// CR at the end of a chunk somewhere, and the table's first case puts it at
// the end of the first chunk exactly.
TEST(LineParser, LinesEndAtLineFeedCarriageReturnOrBoth) {
  // Two full lines without their ends, so each case picks its end bytes; b's dash agent is
  // cleared.
  const std::string a = P "\"GET /a HTTP/1.0\" 200 5 \"-\" \"UA\"";
  const std::string b = P "\"GET /b HTTP/1.0\" 404 7 \"http://r/\" \"-\"";
  const std::string ea = E "GET /a HTTP/1.0|200|5||UA\"";
  const std::string eb = E "GET /b HTTP/1.0|404|7|http://r/|";
  const std::string clf = P "\"GET /c HTTP/1.0\" 304 -";  // ends in the size state
  const std::string ec = E "GET /c HTTP/1.0|304|0||";
  // In "CR inside the request" the CR ends the first line mid-request. The rest becomes a line
  // whose client is y, whose ident and user take the next two words and whose passed-over byte is
  // the 5. Its time token has no "]", runs to the line end and reads as 0.
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
  } cases[] = {
      {"LF", a + "\n" + b + "\n", {ea, eb}},
      {"CR LF", a + "\r\n" + b + "\r\n", {ea, eb}},
      {"CR", a + "\r" + b + "\r", {ea, eb}},
      {"CR, no end on the last line", a + "\r" + b, {ea, eb}},
      {"mixed", a + "\r" + b + "\n" + clf + "\r\n" + a + "\r\r\n\n" + b, {ea, eb, ec, ea, eb}},
      {"CR ends every state", clf + "\r" + "1.2.3.4 - - [10/Oct/2009:13:55:36\r" + a + "\r",
       {ec, E "|0|0||", ea}},
      {"CR inside the request", P "\"GET /x\ry HTTP/1.0\" 200 5 \"-\" \"UA\"\n",
       {E "GET /x|0|0||", "|y|0||0|0||"}},
      {"blank CR lines", "\r\r" + a + "\r\r\r" + b + "\n\r", {ea, eb}},
  };
  for (const auto& c : cases) {
    uint64_t referenceBytes = 0;
    EXPECT_EQ(Describe(ParseLogReference(c.text, &referenceBytes)), c.expected) << c.name << " (reference)";
    // Chunk sizes run from 1 to one past the text's length, so every cut point is tried, and the
    // counted bytes must match the reference at each.
    for (uint32_t chunk = 1; chunk <= c.text.size() + 1; ++chunk) {
      uint64_t bytes = 0;
      EXPECT_EQ(ParseMemory(c.text, chunk, &bytes), c.expected) << c.name << " chunk " << chunk;
      EXPECT_EQ(bytes, referenceBytes) << c.name << " chunk " << chunk;
    }
  }
  // The CR that ends the first line is the last byte of the first chunk,
  // its LF (or the next line) the first byte of the second.
  for (const std::string& end : {std::string("\r\n"), std::string("\r")}) {
    const std::string text = a + end + b + end;
    EXPECT_EQ(ParseMemory(text, static_cast<uint32_t>(a.size() + 1)), (std::vector<std::string>{ea, eb}));
  }
}

// All table lines in one file, with blank lines between some of them: each
// line's fields come from that line alone, at every chunk size.
TEST(LineParser, TableLinesTogetherAtEveryChunkSize) {
  std::string all;
  std::vector<std::string> expected;
  int i = 0;
  for (const auto& c : kLines) {
    all += c.line;
    expected.push_back(c.expected);
    // A blank LF line follows every fifth line and CR LF LF every seventh (both after the 35th);
    // neither may yield a record.
    if (++i % 5 == 0) all += "\n";
    if (i % 7 == 0) all += "\r\n\n";
  }
  uint64_t referenceBytes = 0;
  EXPECT_EQ(Describe(ParseLogReference(all, &referenceBytes)), expected);
  // Small and odd sizes move the chunk borders onto different bytes of each line.
  for (uint32_t chunk : {1u, 2u, 3u, 4u, 5u, 7u, 11u, 16u, 31u, 64u, 4096u, kLogChunkSize}) {
    uint64_t bytes = 0;
    EXPECT_EQ(ParseMemory(all, chunk, &bytes), expected) << "chunk " << chunk;
    EXPECT_EQ(bytes, referenceBytes) << "chunk " << chunk;
  }
}

TEST(LineParser, CommonLogFormatLineTakesNothingFromThePreviousLine) {
  // The second line stops after its size. Its referer and agent must be empty, not the first
  // line's, since each call resets the record.
  const std::string text = P "\"GET /a HTTP/1.1\" 200 10 \"http://r/\" \"Agent\"\n" P "\"GET /b HTTP/1.0\" 304 20\n";
  EXPECT_EQ(ParseMemory(text), (std::vector<std::string>{E "GET /a HTTP/1.1|200|10|http://r/|Agent\"",
                                                          E "GET /b HTTP/1.0|304|20||"}));
}

TEST(LineParser, LastLineWithoutLineFeedKeepsItsLastByte) {
  for (uint32_t chunk : {1u, 2u, kLogChunkSize}) {
    // With no line feed, the end of the file ends the line, and the agent still keeps its last
    // byte, the closing quote.
    EXPECT_EQ(ParseMemory("x\n" P "\"GET / HTTP/1.0\" 200 5 \"-\" \"UA\"", chunk),
              (std::vector<std::string>{"|x|0||0|0||", E "GET / HTTP/1.0|200|5||UA\""}));
    EXPECT_EQ(ParseMemory(P "\"GET / HTTP/1.0\" 200 23", chunk), std::vector<std::string>{E "GET / HTTP/1.0|200|23||"});
    // A lone CR as the file's last byte ends the line, and the dash agent is cleared.
    EXPECT_EQ(ParseMemory(P "\"GET / HTTP/1.0\" 200 5 \"-\" \"-\"\r", chunk),
              std::vector<std::string>{E "GET / HTTP/1.0|200|5||"});
  }
}

TEST(LineParser, AtEndComesWithTheLastLineAndBlankLinesYieldNothing) {
  // The list holds atEnd after each line read. It turns true with the last line once only blank
  // lines follow, as in "\n\r\na\r\n\r"; texts of blank lines alone yield no line.
  struct Case {
    std::string text;
    std::vector<bool> atEndAfterEachLine;
  } cases[] = {
      {"a\nb\n", {false, true}},
      {"a\nb", {false, true}},
      {"a\n\nb\n\n\r\n\n", {false, true}},
      {"\n\r\na\r\n\r", {true}},
      {"", {}},
      {"\n", {}},
      {"\r\n\n\r", {}},
  };
  for (const auto& c : cases) {
    for (uint32_t chunk : {1u, 3u, kLogChunkSize}) {
      TLogFile f;
      f.chunkSize = chunk;
      f.OpenMemory(c.text);
      uint64_t bytes = 0;
      std::vector<bool> atEnd;
      while (!f.atEnd && ReadLogLine(f, bytes)) atEnd.push_back(f.atEnd);
      EXPECT_EQ(atEnd, c.atEndAfterEachLine) << ::testing::PrintToString(c.text) << " chunk " << chunk;
      EXPECT_TRUE(f.atEnd);
      // A call after the end returns false and leaves current reset, so Describe gives the empty
      // record.
      EXPECT_FALSE(ReadLogLine(f, bytes)) << "a call after the end finds nothing";
      EXPECT_EQ(Describe(f.current), "||0||0|0||");
    }
  }
}

TEST(LineParser, TokensAreCappedKeepingTheirLastByte) {
  // Tokens over 4096 bytes keep their first 4095 bytes and their last. The host of 4999 h and a z
  // gives 4095 h and the z. The request's last byte is its closing quote, which FinishState then
  // drops, leaving the path's first 4095 bytes. The 6000-byte referer keeps 4096 r, and the
  // 5001-byte agent keeps 4095 b and its quote.
  const std::string path = "GET /" + std::string(5000, 'a');
  const std::string agent = std::string(5000, 'b');
  const std::string host = std::string(4999, 'h') + "z";
  const std::string text = host + " - - [10/Oct/2009:13:55:36 +0400] \"" + path + " HTTP/1.0\" 200 5 \"" +
                           std::string(6000, 'r') + "\" \"" + agent + "\"\n";
  const std::string expected = "|" + std::string(4095, 'h') + "z|" T "|" + path.substr(0, 4095) + "|200|5|" +
                               std::string(4096, 'r') + "|" + std::string(4095, 'b') + "\"";
  for (uint32_t chunk : {1u, 7u, 4096u, kLogChunkSize}) {
    EXPECT_EQ(ParseMemory(text, chunk), std::vector<std::string>{expected}) << "chunk " << chunk;
  }
  EXPECT_EQ(Describe(ParseLogReference(text)), std::vector<std::string>{expected});
}

// Deterministic bytes rich in the parser's delimiters, and damaged copies of
// the table lines: the chunked parser must match the byte-by-byte one.
TEST(LineParser, MatchesTheReferenceOnRandomInput) {
  // A xorshift generator with a fixed seed, so every run tests the same inputs and a failure
  // repeats.
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  // Delimiters, line ends, a backslash and a few plain bytes; sizeof - 1 leaves out the
  // terminating NUL.
  const char alphabet[] = " \"[]\n\r-.\\19a/:";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Even rounds give up to 199 random alphabet bytes. Odd rounds give three table lines with one
    // to four bytes replaced, and the same byte may be hit twice.
    if (round % 2 == 0) {
      const size_t len = next() % 200;
      for (size_t i = 0; i < len; ++i) text += alphabet[next() % (sizeof alphabet - 1)];
    } else {
      for (int k = 0; k < 3; ++k) text += kLines[next() % std::size(kLines)].line;
      for (int k = static_cast<int>(next() % 4); k >= 0; --k) {
        text[next() % text.size()] = alphabet[next() % (sizeof alphabet - 1)];
      }
    }
    uint64_t referenceBytes = 0;
    const auto expected = Describe(ParseLogReference(text, &referenceBytes));
    // ASSERT stops at the first mismatch and prints its input, instead of burying it under
    // thousands of reports.
    for (uint32_t chunk : {1u, 2u, 5u, kLogChunkSize}) {
      uint64_t bytes = 0;
      ASSERT_EQ(ParseMemory(text, chunk, &bytes), expected) << ::testing::PrintToString(text) << " chunk " << chunk;
      ASSERT_EQ(bytes, referenceBytes) << ::testing::PrintToString(text);
    }
  }
}

// Damage without line ends or backslashes: most lines stay whole lines of
// nine fields, the kind the parser cuts without its state machine, with the
// delimiters moved, doubled or missing; and lines just under, at and over the
// token cap. Each must read as the byte-by-byte parser reads it.
TEST(LineParser, UsualLinesWithMovedDelimitersMatchTheReference) {
  uint64_t seed = 0x2545F4914F6CDD1Dull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  // This alphabet has no line end or backslash, and line-end bytes are never replaced, so every
  // line end stays where it was.
  const char alphabet[] = " \"[]-.9a";
  std::vector<std::string> texts;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int k = 0; k < 3; ++k) text += kLines[next() % std::size(kLines)].line;
    for (int k = static_cast<int>(next() % 4); k >= 0; --k) {
      const size_t at = next() % text.size();
      if (text[at] != '\n' && text[at] != '\r') text[at] = alphabet[next() % (sizeof alphabet - 1)];
    }
    texts.push_back(text);
  }
  // Such a line has 70 bytes besides the agent's n before its LF: 69 before the agent and its
  // closing quote after. n = kMaxToken - 70 makes the line exactly kMaxToken long, the longest
  // ReadUsualLine takes; kMaxToken - 69 is the shortest it leaves to the state machine. n =
  // kMaxToken caps the agent token.
  for (size_t agent : {kMaxToken - 71, kMaxToken - 70, kMaxToken - 69, kMaxToken - 1, kMaxToken})
    texts.push_back(P "\"GET / HTTP/1.0\" 200 5 \"-\" \"" + std::string(agent, 'u') + "\"\n");
  for (const std::string& text : texts) {
    uint64_t referenceBytes = 0;
    const auto expected = Describe(ParseLogReference(text, &referenceBytes));
    // Each text is read at a 7-byte chunk and at the default size, and compared with the
    // reference's records and byte count.
    for (uint32_t chunk : {7u, kLogChunkSize}) {
      uint64_t bytes = 0;
      ASSERT_EQ(ParseMemory(text, chunk, &bytes), expected) << ::testing::PrintToString(text) << " chunk " << chunk;
      ASSERT_EQ(bytes, referenceBytes) << ::testing::PrintToString(text);
    }
  }
}

// A file of several chunks read from disk: lines of every length cross the
// 1 MiB borders.
TEST(LineParser, FileOverSeveralChunksMatchesTheReference) {
  std::string text;
  // Table lines are added until the text passes three chunks plus 12345 bytes. Every 97th line
  // adds one more with a path of i % 9000 bytes, so some requests pass the cap and long lines
  // cross chunk borders.
  for (int i = 0; text.size() < 3 * kLogChunkSize + 12345; ++i) {
    const LineCase& c = kLines[i % std::size(kLines)];
    text += c.line;
    if (i % 97 == 0) text += P "\"GET /" + std::string(static_cast<size_t>(i % 9000), 'l') + " HTTP/1.0\" 200 1 \"-\" \"-\"\n";
  }
  testing::TempDir dir;
  const std::string path = dir.file("access.log");
  testing::WriteAll(path, text);
  TLogFile f;
  ASSERT_TRUE(f.Open(path));
  // Open records the file's size, which must equal the bytes written.
  EXPECT_EQ(f.fileSize, static_cast<int64_t>(text.size()));
  uint64_t bytes = 0, referenceBytes = 0;
  const auto lines = ReadAllLines(f, &bytes);
  EXPECT_EQ(lines, Describe(ParseLogReference(text, &referenceBytes)));
  EXPECT_EQ(bytes, referenceBytes);
  // Reading a whole file to its end must not set readFailed.
  EXPECT_FALSE(f.readFailed);
}

TEST(LineParser, FileThatShrinksWhileReadEndsWithReadFailed) {
  std::string text;
  while (text.size() < 3 * kLogChunkSize) text += kLines[0].line;
  testing::TempDir dir;
  const std::string path = dir.file("access.log");
  testing::WriteAll(path, text);
  TLogFile f;
  ASSERT_TRUE(f.Open(path));
  uint64_t bytes = 0;
  ASSERT_TRUE(ReadLogLine(f, bytes));
  // After the first line, the file is cut to one chunk and 100 bytes, so later reads find less
  // than Open saw.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kLogChunkSize + 100)), 0);
  size_t lines = 1;
  while (!f.atEnd && ReadLogLine(f, bytes)) ++lines;
  EXPECT_TRUE(f.atEnd);
  // The shortfall must end reading with both atEnd and readFailed set.
  EXPECT_TRUE(f.readFailed);
  // Fewer lines than the file first held must have been read.
  EXPECT_LT(lines, text.size() / std::string(kLines[0].line).size());
}

TEST(LogFile, OpenFailsOnMissingFilesAndFolders) {
  testing::TempDir dir;
  TLogFile f;
  // Both a missing path and a folder must fail to open.
  EXPECT_FALSE(f.Open(dir.file("missing.log")));
  EXPECT_FALSE(f.Open(dir.path()));
  EXPECT_FALSE(f.IsOpen());
  uint64_t bytes = 0;
  // An unopened reader has no line and reports atEnd.
  EXPECT_FALSE(ReadLogLine(f, bytes));
  EXPECT_TRUE(f.atEnd);

  const std::string path = dir.file("a.log");
  testing::WriteAll(path, "one\n");
  ASSERT_TRUE(f.Open(path));
  f.Close();
  EXPECT_FALSE(ReadLogLine(f, bytes)) << "a closed reader has no lines";
  EXPECT_EQ(f.fileSize, 4) << "the size stays for the catalogue";
}

TEST(LogFile, ReadAtLeavesTheReadingPositionAlone) {
  testing::TempDir dir;
  const std::string path = dir.file("a.log");
  testing::WriteAll(path, "one\ntwo\n");
  TLogFile f;
  ASSERT_TRUE(f.Open(path));
  uint64_t bytes = 0;
  ASSERT_TRUE(ReadLogLine(f, bytes));
  std::string head, tail, past;
  // ReadAt clips its length at the file's end. 500 bytes from 0 give the whole 8-byte file, and
  // from fileSize - 4 the last line. An offset past the end gives an empty string yet returns
  // true.
  EXPECT_TRUE(f.ReadAt(0, 500, head));
  EXPECT_TRUE(f.ReadAt(f.fileSize - 4, 500, tail));
  EXPECT_TRUE(f.ReadAt(100, 5, past));
  EXPECT_EQ(head, "one\ntwo\n");
  EXPECT_EQ(tail, "two\n");
  EXPECT_EQ(past, "");
  // Line reading then resumes at the second line as if no ReadAt had happened.
  ASSERT_TRUE(ReadLogLine(f, bytes));
  EXPECT_EQ(f.current.clientHost, "two");
  EXPECT_TRUE(f.atEnd);
}

TEST(LineParser, RealCombinedLog) {
  const std::string dir = testing::SharedFixtures();
  // A missing fixture folder or file skips the test instead of failing it.
  if (dir.empty()) GTEST_SKIP() << "shared fixtures not present";
  const std::string path = dir + "logs/logparser_hackers-access.log";
  TLogFile f;
  if (!f.Open(path)) GTEST_SKIP() << "fixture not present";
  std::vector<TLoad> loads;
  uint64_t bytes = 0;
  while (!f.atEnd && ReadLogLine(f, bytes)) loads.push_back(f.current);
  ASSERT_EQ(loads.size(), 3456u);
  // Each line passes over 1 + 2 + 1 + 2 = 6 bytes, the SkipAfter of user, time, size and referer.
  EXPECT_EQ(bytes, static_cast<uint64_t>(f.fileSize) - 6u * 3456u) << "all but the six skipped bytes of each line";
  EXPECT_EQ(Describe(loads.front()),
            "195.154.46.135||2015-10-25 04:11:25|GET /linux/doing-pxe-without-dhcp-control HTTP/1.1|200|24323|"
            "http://howto.basjes.nl/|Mozilla/5.0 (Windows NT 5.1; rv:35.0) Gecko/20100101 Firefox/35.0\"");
  // Record 2576 has an IPv6 client, kept as a host name with the address part empty.
  EXPECT_EQ(Describe(loads[2576]),
            "|2001:41d0:8:f69::1|2015-10-29 06:47:36|GET / HTTP/1.1|200|20526|http://niels.basjes.nl/|"
            "Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Dragon/36.1.1.21 "
            "Chrome/36.0.1985.97 Safari/537.36\"");
  EXPECT_EQ(Describe(loads.back()),
            "192.161.57.88||2015-10-30 15:59:39|POST /login_form HTTP/1.1|200|18354|"
            "http://niels.basjes.nl/login_form|Mozilla/5.0 (Windows NT 6.1; rv:32.0) Gecko/20100101 Firefox/32.0\"");
  std::map<int, int> statuses;
  int hosts = 0, noReferer = 0;
  for (const auto& r : loads) {
    ++statuses[r.status];
    hosts += !r.clientHost.empty();
    noReferer += r.referer.empty();
    EXPECT_GE(r.time, util::EncodeDate(2015, 10, 25));
    EXPECT_LT(r.time, util::EncodeDate(2015, 10, 31));
    // Every agent ends with its closing quote, since the agent runs to the line end.
    EXPECT_EQ(r.userAgent.back(), '"');
  }
  // Counts per status, of hosts and of empty referers check the whole file, not only the three
  // records shown.
  EXPECT_EQ(statuses, (std::map<int, int>{{200, 2846}, {302, 585}, {403, 13}, {404, 12}}));
  EXPECT_EQ(hosts, 12);
  EXPECT_EQ(noReferer, 21);
}

}  // namespace
}  // namespace vondrel::logs
