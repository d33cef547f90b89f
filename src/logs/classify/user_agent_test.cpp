/*
 * Checks the automaton matcher against a plain reference that scans each table in order with find.
 * The inputs are named examples, every key with its pieces and pairwise concatenations, random
 * text built from key pieces and random bytes, and the user agents of a shared real log when that
 * fixture exists. Each check compares MatchUserAgent, MatchUserAgentRow and MatchesAnyRow with the
 * reference for all three tables.
 */
#include "logs/classify/user_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "logs/classify/user_agent_extra.h"
#include "testing/temp_dir.h"

namespace vondrel::logs {
namespace {

constexpr UserAgentTable kTables[] = {UserAgentTable::kRobots, UserAgentTable::kSystems,
                                      UserAgentTable::kBrowsers};

// The obvious matcher: the first built-in row in table order whose key
// occurs; the first second-table row that occurs when none does, or when it
// lists the built-in winner under "over:".
int ReferenceRow(std::string_view ua, UserAgentTable table) {
  // builtIn takes the first row in table order whose key occurs anywhere in the text, not the
  // leftmost occurrence in the text.
  int builtIn = -1;
  const auto& rows = UserAgentRows(table).rows;
  for (size_t r = 0; r < rows.size() && builtIn < 0; ++r) {
    if (ua.find(rows[r].key) != std::string_view::npos) builtIn = static_cast<int>(r);
  }
  const auto& extra = ExtraUserAgentRows().rows[static_cast<int>(table)];
  // Only the first second-table row that occurs counts: it wins when no built-in row occurred or
  // when it lists the built-in winner; otherwise the loop breaks and the built-in row stands, even
  // if a later row lists it.
  for (size_t r = 0; r < extra.size(); ++r) {
    if (ua.find(extra[r].key) == std::string_view::npos) continue;
    const auto& over = extra[r].over;
    if (builtIn < 0 || std::find(over.begin(), over.end(), builtIn) != over.end())
      return kExtraRowBase + static_cast<int>(r);
    break;
  }
  return builtIn;
}

void ExpectAgrees(std::string_view ua) {
  const UserAgentMatch m = MatchUserAgent(ua);
  for (UserAgentTable t : kTables) {
    const int want = ReferenceRow(ua, t);
    ASSERT_EQ(m[t], want) << "table " << static_cast<int>(t) << ": " << ua;
    ASSERT_EQ(MatchUserAgentRow(ua, t), want);
    // Any occurrence of a key from either table yields a non-negative winner, so MatchesAnyRow
    // must equal want >= 0.
    ASSERT_EQ(MatchesAnyRow(ua, t), want >= 0);
  }
}

struct Named {
  std::string ua;
  std::string robot, system, browser;
};

TEST(UserAgentTest, NamesOfTheFirstRowThatOccurs) {
  // "MSIEMSIE 6.0" starts a key inside a partial match of the same key, which only failure
  // transitions handle; the Chrome/Safari pair checks table order against text order.
  const std::vector<Named> cases = {
      {"Mozilla/5.0 (Windows; U; Windows NT 5.1; ru) Gecko Firefox/3.0", "", "Windows XP", "Firefox"},
      // Chrome's row comes before Safari's, wherever each occurs in the text.
      {"Mozilla/5.0 (Windows NT 6.1) AppleWebKit/534.30 (KHTML, like Gecko) Chrome/12.0 Safari/534.30",
       "", "Windows 7", "Google Chrome"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_6) Safari/533 Chrome/5", "", "Macintosh", "Google Chrome"},
      {"Mozilla/4.0 (compatible; MSIE 6.0; Windows CE; IEMobile 6.12)", "", "Windows CE",
       "Internet Explorer 6.0"},
      {"Mozilla/4.0 (compatible; MSIE 7.0b; Windows NT 6.0)", "", "Windows Vista", "Internet Explorer 7.0 beta"},
      {"Mozilla/4.0 (compatible; msie 8.0; Windows NT 5.2)", "", "Windows Server", "Internet Explorer 8.0 XP SP3"},
      {"Mozilla/4.0 (compatible; MSIE 4.01; Windows CE 4.21)", "", "Windows Mobile 2003",
       "Internet Explorer Mobile 4.0"},
      {"Mozilla/5.0 (compatible; Yandex... Googlebot/2.1)", "Googlebot", "", ""},
      {"Mozilla/5.0 (compatible; YandexBot/3.0)", "Yandex", "", ""},
      {"Mozilla/5.0 (compatible; Holmes/1.0)", "holmes", "", ""},
      {"holmes/3.9 (morfeo)", "Holmes morfeo.centrum.cz", "", ""},
      {"Opera/9.80 (X11; Linux i686; U; ru) Presto/2.2.15", "", "Linux", "Opera"},
      {"Mozilla/5.0 (Linux; Android 2.2) Safari", "", "Android", "Safari"},
      {"MSIEMSIE 6.0", "", "", "Internet Explorer 6.0"},
      {"googlebot", "", "", ""},  // case-sensitive
      {"", "", "", ""},
  };
  for (const Named& c : cases) {
    const UserAgentMatch m = MatchUserAgent(c.ua);
    EXPECT_EQ(UserAgentName(UserAgentTable::kRobots, m[UserAgentTable::kRobots]), c.robot) << c.ua;
    EXPECT_EQ(UserAgentName(UserAgentTable::kSystems, m[UserAgentTable::kSystems]), c.system) << c.ua;
    EXPECT_EQ(UserAgentName(UserAgentTable::kBrowsers, m[UserAgentTable::kBrowsers]), c.browser) << c.ua;
    ExpectAgrees(c.ua);
  }
}

TEST(UserAgentTest, TablesHoldTheirRows) {
  // The exact sizes pin the built-in tables: 55 is the first out-of-range browser row, so its name
  // is empty.
  EXPECT_EQ(UserAgentRows(UserAgentTable::kRobots).rows.size(), 100u);
  EXPECT_EQ(UserAgentRows(UserAgentTable::kSystems).rows.size(), 25u);
  EXPECT_EQ(UserAgentRows(UserAgentTable::kBrowsers).rows.size(), 55u);
  EXPECT_EQ(UserAgentName(UserAgentTable::kBrowsers, 29), "Internet Explorer Mobile 6.0");
  EXPECT_EQ(UserAgentName(UserAgentTable::kBrowsers, -1), "");
  EXPECT_EQ(UserAgentName(UserAgentTable::kBrowsers, 55), "");
}

// The pair loop runs ExpectAgrees once for every ordered pair of keys, so its cost grows with the
// square of the key count.
TEST(UserAgentTest, AutomatonAgreesWithReferenceOnKeysAndTheirPieces) {
  std::vector<std::string> keys;
  for (UserAgentTable t : kTables) {
    for (const TSB& r : UserAgentRows(t).rows) keys.emplace_back(r.key);
    for (const ExtraUserAgentRow& r : ExtraUserAgentRows().rows[static_cast<int>(t)]) keys.push_back(r.key);
  }
  for (const std::string& a : keys) {
    ExpectAgrees(a);
    ExpectAgrees("x" + a + "y");
    // Dropping the last or first byte leaves text the full key no longer matches, while a shorter
    // key may still do so.
    ExpectAgrees(a.substr(0, a.size() - 1));
    ExpectAgrees(a.substr(1));
    for (const std::string& b : keys) ExpectAgrees(a + b);
  }
}

TEST(UserAgentTest, AutomatonAgreesWithReferenceOnGeneratedText) {
  std::vector<std::string> pieces;
  for (UserAgentTable t : kTables) {
    for (const TSB& r : UserAgentRows(t).rows) {
      pieces.emplace_back(r.key);
      pieces.emplace_back(r.key.substr(0, r.key.size() / 2));
      pieces.emplace_back(r.key.substr(r.key.size() / 2));
    }
    for (const ExtraUserAgentRow& r : ExtraUserAgentRows().rows[static_cast<int>(t)]) {
      pieces.push_back(r.key);
      pieces.push_back(r.key.substr(0, r.key.size() / 2));
      pieces.push_back(r.key.substr(r.key.size() / 2));
    }
  }
  // A lone NUL is kept by forcing its length to 1, since the character-traits length of "\0" is 0.
  for (const char* filler : {" ", "; ", "/", "Mozilla/5.0 (", ")", "\xD0\xBA", "\0", "MS", "Win"}) {
    pieces.emplace_back(filler, filler[0] ? std::char_traits<char>::length(filler) : 1);
  }
  // A fixed seed makes any mismatch reproducible.
  std::mt19937 rng(20240611);
  std::string ua;
  for (int i = 0; i < 20000; ++i) {
    ua.clear();
    const int n = static_cast<int>(rng() % 12);
    for (int k = 0; k < n; ++k) {
      // One piece in eight is a random byte of any value, which covers bytes that appear in no key
      // and map to byte class 0.
      if (rng() % 8 == 0) {
        ua.push_back(static_cast<char>(rng() % 256));
      } else {
        ua += pieces[rng() % pieces.size()];
      }
    }
    ExpectAgrees(ua);
  }
}

TEST(UserAgentTest, AutomatonAgreesWithReferenceOnRealLogs) {
  const std::string dir = testing::SharedFixtures();
  // The test is skipped, not failed, when the shared fixtures directory is not available.
  if (dir.empty()) GTEST_SKIP() << "shared fixtures not present";
  std::ifstream in(dir + "logs/logparser_hackers-access.log", std::ios::binary);
  ASSERT_TRUE(in);
  // The set keeps each distinct agent once, so repeated agents are checked only a single time.
  std::set<std::string> seen;
  std::string line;
  while (std::getline(in, line)) {
    // The user agent is the last quoted field of a combined-format line.
    const size_t end = line.rfind('"');
    // The end == 0 guard keeps end - 1 from wrapping; lines with fewer than two quotes are
    // skipped.
    const size_t begin = end == std::string::npos || end == 0 ? std::string::npos : line.rfind('"', end - 1);
    if (begin == std::string::npos) continue;
    seen.insert(line.substr(begin + 1, end - begin - 1));
  }
  ASSERT_GT(seen.size(), 10u);
  for (const std::string& ua : seen) ExpectAgrees(ua);
}

}  // namespace
}  // namespace vondrel::logs
