#include "logs/parse/log_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "logs/classify/referer.h"

namespace vondrel::logs {
namespace {

// The referer field of a combined-format line ("" when the line has none).
std::string RefererOf(const std::string& line) {
  const size_t close = line.find("\" ", line.find("] \""));  // end of the request
  if (close == std::string::npos) return "";
  const size_t open = line.find(" \"", close + 2);
  if (open == std::string::npos) return "";
  const size_t end = line.find('"', open + 2);
  return end == std::string::npos ? "" : line.substr(open + 2, end - open - 2);
}

struct Seen {
  std::map<std::string, int> hosts;     // referer hosts but search engines'
  std::set<int> engines;                // search engines with a phrase
  std::set<std::string> phrases;
};

Seen Scan(const LogStyle& style) {
  LogGenerator g(3, LogGenerator::DefaultStart(), 60, style);
  std::string log;
  for (int i = 0; i < 20000; ++i) g.AppendLine(log);
  Seen seen;
  size_t start = 0;
  for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string referer = RefererOf(log.substr(start, end - start));
    if (referer.empty() || referer == "-") continue;
    const TSBX sbx = RefererToSBX(referer);
    if (sbx.engine >= 0 && !sbx.phrase.empty()) {
      seen.engines.insert(sbx.engine);
      seen.phrases.insert(sbx.phrase);
    } else {
      ++seen.hosts[sbx.host];
    }
  }
  return seen;
}

// The site's own clicks name the host the style gives; search referers are
// recognised with their phrases, from several engines.
TEST(LogGenerator, InternalReferersNameTheStylesHostAndSearchesAreRecognised) {
  const Seen demo = Scan(LogStyle{"demo.example", true});
  ASSERT_GT(demo.hosts.count("demo.example"), 0u);
  EXPECT_EQ(demo.hosts.count("example-soft.ru"), 0u);
  EXPECT_EQ(demo.hosts.count("forum.example-soft.ru"), 0u);
  EXPECT_GE(demo.engines.size(), 4u);
  EXPECT_GE(demo.phrases.size(), 10u);

  // The benchmarks' logs keep their look.
  const Seen bench = Scan(LogStyle{});
  EXPECT_GT(bench.hosts.count("example-soft.ru"), 0u);
  EXPECT_EQ(bench.hosts.count("demo.example"), 0u);
  EXPECT_GE(bench.engines.size(), 4u);
}

TEST(LogGenerator, TheSameSeedAndStyleGiveTheSameBytes) {
  for (const LogStyle& style : {LogStyle{}, LogStyle{"demo.example", true}}) {
    LogGenerator a(9, LogGenerator::DefaultStart(), 30, style), b(9, LogGenerator::DefaultStart(), 30, style);
    std::string x, y;
    for (int i = 0; i < 2000; ++i) {
      a.AppendLine(x);
      b.AppendLine(y);
    }
    EXPECT_EQ(x, y);
  }
}

}  // namespace
}  // namespace vondrel::logs
