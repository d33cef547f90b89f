/*
 * Checks PagePathOfRequest's window rule and Load2IP's derived lists: which requests become pages,
 * how referers collapse into sites, how user agents are named, and the resulting rowCount.
 */
#include "logs/classify/classify_visitor.h"

#include <gtest/gtest.h>

#include "logs/classify/classify_tables.h"
#include "util/cp1251.h"

namespace vondrel::logs {
namespace {

TVisitorRequest Request(std::string text, uint32_t bytes, uint16_t status = 200) {
  TVisitorRequest r;
  r.text = std::move(text);
  r.totalBytes = bytes;
  r.status = status;
  return r;
}

TVisitorReferer Referer(std::string text) {
  TVisitorReferer r;
  r.text = std::move(text);
  return r;
}

// Without a protocol the window still drops three characters: "GET /index.html" gives "ET
// /index.h", so the path is "index.h". "GET" is under 5 characters and gives "".
TEST(PagePathTest, LooksBetweenTheSecondAndTheThirdLastCharacter) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GET /index.html HTTP/1.1", "index.html"},
      {"GET / HTTP/1.1", ""},
      {"GET /a/b?c=d HTTP/1.0", "a/b?c=d"},
      {"GET /ab HTTP/1.1", ""},          // two characters count as empty
      {"GET /abc HTTP/1.1", "abc"},
      {"GET /index.html", "index.h"},    // no protocol: the window still drops 3
      {"GET", ""},
      {"", ""},
  };
  for (const auto& [request, path] : cases) EXPECT_EQ(PagePathOfRequest(request), path) << request;
}

// Of seven requests, the empty path "/", the cookie, and the 39999-byte gif below the 40000 limit
// drop out, leaving four pages in request order.
TEST(Load2IPTest, PagesSkipCookiesEmptyPathsAndSmallPictures) {
  TVisitor v;
  v.requests = {Request("GET /index.html HTTP/1.1", 1000),
                Request("GET / HTTP/1.1", 10),
                Request("GET /Cookie_12345 HTTP/1.1", 5),
                Request("POST /form.php HTTP/1.1", 20, 302),
                Request("GET /img/small.gif HTTP/1.1", 39999),
                Request("GET /img/big.png HTTP/1.1", 40000),
                Request("GET /%D0%BA%D0%BE%D1%82.html HTTP/1.1", 7, 404)};
  Load2IP(v, {.domain = "example.com", .hideSmallPictures = true, .smallPictureBytes = 40000});

  ASSERT_EQ(v.pages.size(), 4u);
  EXPECT_EQ(v.pages[0].text, "index.html");
  EXPECT_EQ(v.pages[0].extension, ".html");
  EXPECT_EQ(v.pages[0].fileType, kFileTypePage);
  EXPECT_EQ(v.pages[0].totalBytes, 1000u);
  EXPECT_EQ(v.pages[1].text, "POST form.php");
  EXPECT_EQ(v.pages[1].notGet, 1);
  EXPECT_EQ(v.pages[1].status, 302);
  EXPECT_EQ(v.pages[2].text, "img/big.png");
  EXPECT_EQ(v.pages[2].fileType, kFileTypePicture);
  EXPECT_EQ(v.pages[3].text, RU("кот.html"));  // decoded for display
  EXPECT_EQ(v.pages[3].extension, "");         // the extension is cut at '%'

  // The cookie request gets no derived fields, while the hidden gif keeps its page path though it
  // is not listed.
  EXPECT_EQ(v.requests[2].pagePath, "");       // cookie request: no derived fields
  EXPECT_EQ(v.requests[4].pagePath, "img/small.gif");
  EXPECT_EQ(v.requests[6].pagePath, "%D0%BA%D0%BE%D1%82.html");
  EXPECT_EQ(v.rowCount, 4);

  // Pages are rebuilt from scratch, so with the option off the gif returns while "/" and the
  // cookie stay out.
  Load2IP(v, {.domain = "example.com"});
  EXPECT_EQ(v.pages.size(), 5u);               // small pictures shown again
}

TEST(Load2IPTest, RefererSitesOncePerHostOrPerPhraseAndEngine) {
  TVisitor v;
  v.referers = {Referer("http://www.example.com/page1"),               // own domain
                Referer("http://other.org/a"),
                Referer("http://other.org/b"),                          // same host
                Referer("http://www.google.com/search?q=cat"),
                Referer("http://www.google.de/search?q=Cat"),           // same phrase and engine
                Referer("http://www.google.com/search?q=dog"),
                Referer("http://yandex.ru/yandsearch?text=cat")};       // same phrase, other engine
  Load2IP(v, {.domain = "example.com"});

  EXPECT_EQ(v.referers[0].host, "example.com");
  ASSERT_EQ(v.refererSites.size(), 4u);
  EXPECT_EQ(v.refererSites[0].host, "other.org");
  // A site keeps the full text of the first referer that listed it.
  EXPECT_EQ(v.refererSites[0].referer, "http://other.org/a");
  EXPECT_EQ(v.refererSites[0].engine, -1);
  EXPECT_EQ(v.refererSites[1].phrase, "cat");
  EXPECT_EQ(v.refererSites[1].engine, 0);
  EXPECT_EQ(v.refererSites[2].phrase, "dog");
  // Engine numbers are positions in SearchEngines(): 0 for the Google rows and 9 for the Yandex
  // one here.
  EXPECT_EQ(v.refererSites[3].engine, 9);
  // The stored phrase is "cat" though the referer had "Cat", which is why it merged with the
  // google.com entry.
  EXPECT_EQ(v.referers[4].phrase, "cat");
  EXPECT_EQ(v.referers[4].host, "google.de");
  EXPECT_EQ(v.rowCount, 4);
}

TEST(Load2IPTest, UserAgentNamesAndRowCount) {
  TVisitor v;
  v.requests = {Request("GET /index.html HTTP/1.1", 1)};
  v.userAgents.resize(3);
  v.userAgents[0].text = "Mozilla/5.0 (Windows; U; Windows NT 5.1; ru) Gecko Firefox/3.0";
  v.userAgents[1].text = "Googlebot/2.1 (+http://www.google.com/bot.html)";
  v.userAgents[2].text = "ExampleAgent/7.0";  // no row of either table
  // A stale name must be cleared when no row matches.
  v.userAgents[2].robot = "stale";
  Load2IP(v, {});
  EXPECT_EQ(v.userAgents[0].robot, "");
  EXPECT_EQ(v.userAgents[0].system, "Windows XP");
  EXPECT_EQ(v.userAgents[0].browser, "Firefox");
  EXPECT_EQ(v.userAgents[1].robot, "Googlebot");
  EXPECT_EQ(v.userAgents[2].robot, "");
  // Three user agents against one page make the longest list 3.
  EXPECT_EQ(v.rowCount, 3);

  TVisitor empty;
  empty.rowCount = 9;
  Load2IP(empty, {});
  // An empty visitor still gets one row, whatever rowCount held before.
  EXPECT_EQ(empty.rowCount, 1);
}

}  // namespace
}  // namespace vondrel::logs
