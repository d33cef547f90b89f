/*
 * Tests the second user-agent table: the compiled-in text parses cleanly with enough rows per
 * section, current browser and crawler agents get the expected names in all three tables, agents
 * named by built-in rows keep those names, and bad lines of a small hand-written text are dropped
 * with their line numbers. The name checks run through MatchUserAgent and UserAgentName, so they
 * depend on both the built-in rows and the compiled-in table text.
 */
#include "logs/classify/user_agent_extra.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/classify/user_agent.h"

namespace vondrel::logs {
namespace {

// Expected display names per table; "" means no row of that table occurs.
struct Named {
  const char* ua;
  const char* robot;
  const char* system;
  const char* browser;
};

// UserAgentName returns an empty view for -1, so a case expecting "" passes only when no row of
// that table wins.
void ExpectNames(const std::vector<Named>& cases) {
  for (const Named& c : cases) {
    const UserAgentMatch m = MatchUserAgent(c.ua);
    EXPECT_EQ(UserAgentName(UserAgentTable::kRobots, m[UserAgentTable::kRobots]), c.robot) << c.ua;
    EXPECT_EQ(UserAgentName(UserAgentTable::kSystems, m[UserAgentTable::kSystems]), c.system) << c.ua;
    EXPECT_EQ(UserAgentName(UserAgentTable::kBrowsers, m[UserAgentTable::kBrowsers]), c.browser) << c.ua;
    // MatchesAnyRow for robots must be true exactly when a robot name is expected, i.e. when the
    // expected string is non-empty.
    EXPECT_EQ(MatchesAnyRow(c.ua, UserAgentTable::kRobots), c.robot[0] != 0) << c.ua;
  }
}

// Parses the real compiled-in text while collecting errors; the row-count floors fail if a section
// header is lost or the text comes out short.
TEST(ExtraUserAgentTest, TheTableFileParsesWithoutErrors) {
  std::vector<std::string> errors;
  const ExtraUserAgentTables t = ParseExtraUserAgents(ExtraUserAgentText(), &errors);
  // gtest evaluates the streamed message only on failure, so errors.front() is never reached while
  // errors is empty.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_GT(t.rows[0].size(), 80u);
  EXPECT_GE(t.rows[1].size(), 5u);
  EXPECT_GE(t.rows[2].size(), 10u);
  // No robot row replaces a built-in one: an agent is a robot or not as before.
  for (const ExtraUserAgentRow& r : t.rows[0]) EXPECT_TRUE(r.over.empty()) << r.key;
}

// Real user agents of today's browsers, as they send them.
TEST(ExtraUserAgentTest, TodaysBrowsersAndSystems) {
  // For agents that also carry a built-in key such as "Chrome/", a second-table name can win only
  // if its row lists the built-in winner under "over:", as Winner in the matcher decides.
  ExpectNames({
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/131.0.0.0 Safari/537.36",
       "", "Windows 10/11", "Google Chrome"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/131.0.0.0 Safari/537.36 Edg/131.0.0.0",
       "", "Windows 10/11", "Microsoft Edge"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64; rv:133.0) Gecko/20100101 Firefox/133.0", "", "Windows 10/11",
       "Firefox"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 18_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/18.1 Mobile/15E148 Safari/604.1",
       "", "iPhone OS", "Safari"},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/18.1 Safari/605.1.15",
       "", "Macintosh", "Safari"},
      {"Mozilla/5.0 (Linux; Android 14; SAMSUNG SM-S918B) AppleWebKit/537.36 (KHTML, like Gecko) "
       "SamsungBrowser/26.0 Chrome/122.0.0.0 Mobile Safari/537.36",
       "", "Android", "Samsung Internet"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/128.0.0.0 YaBrowser/24.10.0.0 Safari/537.36",
       "", "Windows 10/11", "Yandex Browser"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/130.0.0.0 Safari/537.36 OPR/115.0.0.0",
       "", "Windows 10/11", "Opera"},
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_7 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "CriOS/131.0.6778.73 Mobile/15E148 Safari/604.1",
       "", "iPhone OS", "Google Chrome"},
      {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
       "Mobile Safari/537.36 EdgA/131.0.0.0",
       "", "Android", "Microsoft Edge"},
      {"Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 "
       "Safari/537.36",
       "", "ChromeOS", "Google Chrome"},
      {"Mozilla/5.0 (X11; Ubuntu; Linux x86_64; rv:133.0) Gecko/20100101 Firefox/133.0", "", "Linux", "Firefox"},
      {"Mozilla/5.0 (Windows NT 6.3; Win64; x64; Trident/7.0; rv:11.0) like Gecko", "", "Windows 8.1",
       "Internet Explorer 11"},
      {"Mozilla/5.0 (Windows NT 10.0; Win64; x64; Xbox; Xbox One) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/131.0.0.0 Safari/537.36 Edge/44.18363.8131",
       "", "Xbox", "Microsoft Edge"},
  });
}

// Real user agents of today's crawlers, from their operators' documentation.
TEST(ExtraUserAgentTest, TodaysCrawlers) {
  // The three tables are matched independently, so crawlers that embed browser tokens (Bingbot's
  // Chrome form, Applebot's Safari form, Mail.Ru's "Linux") also get a system or browser name.
  ExpectNames({
      {"Mozilla/5.0 (compatible; bingbot/2.0; +http://www.bing.com/bingbot.htm)", "Bingbot", "", ""},
      {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; bingbot/2.0; "
       "+http://www.bing.com/bingbot.htm) Chrome/116.0.1938.76 Safari/537.36",
       "Bingbot", "", "Google Chrome"},
      {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; GPTBot/1.2; +https://openai.com/gptbot)",
       "GPTBot", "", ""},
      {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; ClaudeBot/1.0; +claudebot@anthropic.com)",
       "ClaudeBot", "", ""},
      {"Mozilla/5.0 (compatible; AhrefsBot/7.0; +http://ahrefs.com/robot/)", "AhrefsBot", "", ""},
      {"Mozilla/5.0 (compatible; SemrushBot/7~bl; +http://www.semrush.com/bot.html)", "SemrushBot", "", ""},
      {"facebookexternalhit/1.1 (+http://www.facebook.com/externalhit_uatext.php)", "Facebook preview", "", ""},
      {"Mozilla/5.0 (compatible; UptimeRobot/2.0; http://www.uptimerobot.com/)", "UptimeRobot", "", ""},
      {"Mozilla/5.0 (compatible; MJ12bot/v1.4.8; http://mj12bot.com/)", "Majestic12", "", ""},
      {"Mozilla/5.0 AppleWebKit/537.36 (KHTML, like Gecko; compatible; PerplexityBot/1.0; "
       "+https://perplexity.ai/perplexitybot)",
       "PerplexityBot", "", ""},
      {"meta-externalagent/1.1 (+https://developers.facebook.com/docs/sharing/webmasters/crawler)",
       "Meta-ExternalAgent", "", ""},
      {"Twitterbot/1.0", "Twitterbot", "", ""},
      {"Slackbot-LinkExpanding 1.0 (+https://api.slack.com/robots)", "Slackbot", "", ""},
      {"TelegramBot (like TwitterBot)", "TelegramBot", "", ""},
      {"Feedly/1.0 (+http://www.feedly.com/fetcher.html; 42 subscribers; )", "Feedly", "", ""},
      {"Mozilla/5.0 (compatible; DuckDuckBot-Https/1.1; https://duckduckgo.com/duckduckbot)", "DuckDuckBot", "",
       ""},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_5) AppleWebKit/605.1.15 (KHTML, like Gecko) "
       "Version/13.1.1 Safari/605.1.15 (Applebot/0.1; +http://www.apple.com/go/applebot)",
       "Applebot", "Macintosh", "Safari"},
      {"curl/8.5.0", "curl", "", ""},
      {"Mozilla/5.0 (compatible; Linux x86_64; Mail.RU_Bot/2.0; +http://go.mail.ru/help/robots)", "Mail.Ru Bot",
       "Linux", ""},
  });
}

// Agents the built-in rows name keep their names, old and new.
TEST(ExtraUserAgentTest, BuiltInNamesStay) {
  // The second table never overrides a built-in winner it does not list, so the Googlebot
  // smartphone agent still gets the built-in "Google Chrome" and "Android".
  ExpectNames({
      {"Mozilla/5.0 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)", "Googlebot", "", ""},
      {"Mozilla/5.0 (Linux; Android 6.0.1; Nexus 5X Build/MMB29P) AppleWebKit/537.36 (KHTML, like Gecko) "
       "Chrome/131.0.6778.69 Mobile Safari/537.36 (compatible; Googlebot/2.1; +http://www.google.com/bot.html)",
       "Googlebot", "Android", "Google Chrome"},
      {"Mozilla/5.0 (compatible; YandexBot/3.0; +http://yandex.com/bots)", "Yandex", "", ""},
      {"Mozilla/5.0 (compatible; Baiduspider/2.0; +http://www.baidu.com/search/spider.html)", "Baiduspider", "",
       ""},
      {"CCBot/2.0 (https://commoncrawl.org/faq/)", "CCBot", "", ""},
      {"Mozilla/5.0 (Windows; U; Windows NT 5.1; ru) Gecko Firefox/3.0", "", "Windows XP", "Firefox"},
      {"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)", "", "Windows XP", "Internet Explorer 6.0"},
      {"Opera/9.80 (Windows NT 6.1; U; ru) Presto/2.10.289 Version/12.02", "", "Windows 7", "Opera"},
      {"Mozilla/5.0 (Windows NT 6.1) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/41.0.2228.0 Safari/537.36", "",
       "Windows 7", "Google Chrome"},
  });
}

// Every line is counted, including the comment and the section headers, so the numbers in the
// trailing comments match those in the messages.
TEST(ExtraUserAgentTest, BadLinesAreLeftOutAndNamed) {
  std::vector<std::string> errors;
  // The adjacent literals form one text; after the final '\n' the remaining text is empty, so no
  // eleventh line is read.
  const ExtraUserAgentTables t = ParseExtraUserAgents(
      "stray | row\n"                        // 1: before a section
      "# comment\n"
      "[robots]\n"
      "NewBot | New bot\n"                   // 4: kept
      "no bar here\n"                        // 5
      " | empty key\n"                       // 6
      "[browsers]\n"
      "Edg | Microsoft Edge | over: Chrome\n"  // 8: kept
      "Foo | Foo | over: NoSuchKey\n"          // 9
      "Bar | Bar | under: Chrome\n",           // 10
      &errors);
  ASSERT_EQ(t.rows[0].size(), 1u);
  EXPECT_EQ(t.rows[0][0].key, "NewBot");
  EXPECT_EQ(t.rows[0][0].name, "New bot");
  ASSERT_EQ(t.rows[2].size(), 1u);
  ASSERT_EQ(t.rows[2][0].over.size(), 1u);
  // over holds built-in row indices, not keys, so the index is mapped back through the built-in
  // browser table to confirm it is Chrome's row.
  EXPECT_EQ(UserAgentRows(UserAgentTable::kBrowsers).rows[static_cast<size_t>(t.rows[2][0].over[0])].key, "Chrome");
  ASSERT_EQ(errors.size(), 5u);
  EXPECT_EQ(errors[0].substr(0, 7), "line 1:");
  EXPECT_EQ(errors[1].substr(0, 7), "line 5:");
  EXPECT_EQ(errors[2].substr(0, 7), "line 6:");
  EXPECT_EQ(errors[3].substr(0, 7), "line 9:");
  EXPECT_EQ(errors[4].substr(0, 8), "line 10:");
}

}  // namespace
}  // namespace vondrel::logs
