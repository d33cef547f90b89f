/*
 * Checks that cached answers equal direct classification, and that a stream of distinct texts
 * keeps the counted bytes near the bound.
 */
#include "logs/db/classify_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "logs/classify/referer.h"
#include "logs/classify/user_agent.h"

namespace vondrel::logs {
namespace {

// Asked twice, in turn with other texts, the cache answers as the
// classification itself does.
TEST(ClassifyCache, AnswersAsTheClassification) {
  const char* referers[] = {"http://www.yandex.ru/yandsearch?text=%D0%BA%D0%BE%D1%82",
                            "http://images.google.com/imgres?q=a+b&hl=de",
                            "http://forum.example.org/topic/1", "", "example.com",
                            "http://www.rambler.ru/srch?words=new&old_q=old"};
  const char* agents[] = {"Mozilla/5.0 (compatible; Googlebot/2.1)",
                          "Mozilla/5.0 (Windows; U; Windows NT 5.1; ru) Gecko Firefox/3.0", "",
                          "Yandex/1.01.001 (compatible; Win16; I)"};
  ClassifyCache cache;
  // The first round fills the cache and the second must be answered from it, with the same results
  // as the first.
  for (int round = 0; round < 2; ++round) {
    for (const char* text : referers) {
      const TSBX want = RefererToSBX(text);
      const ClassifyCache::Referer& got = cache.OfReferer(text);
      EXPECT_EQ(got.phrase, want.phrase) << text;
      EXPECT_EQ(got.host, want.host) << text;
      EXPECT_EQ(got.engine, want.engine) << text;
    }
    for (const char* text : agents)
      EXPECT_EQ(cache.IsRobot(text), MatchesAnyRow(text, UserAgentTable::kRobots)) << text;
  }
}

// Ever new texts never make the cache hold much more than its bound.
TEST(ClassifyCache, StaysWithinItsBound) {
  ClassifyCache cache;
  const std::string filler(1000, 'x');
  bool emptied = false;
  // 3000 rounds of two texts of about 1000 bytes each exceed the 4 MiB bound, so Limit has to
  // empty the cache at least once.
  for (int i = 0; i < 3000; ++i) {  // about 6 MB of texts
    const size_t held = cache.bytes();
    cache.Limit();
    emptied = emptied || cache.bytes() < held;
    cache.OfReferer("http://site" + std::to_string(i) + ".example/" + filler);
    cache.IsRobot("Agent " + std::to_string(i) + filler);
    // Limit runs only before each round's additions, so the count may pass the bound by one
    // round's texts and overheads; the slack allows for that.
    EXPECT_LE(cache.bytes(), kClassifyCacheBytes + 8 * filler.size());
  }
  EXPECT_TRUE(emptied);
  // After emptying, a lookup classifies afresh and still gets the right host.
  EXPECT_EQ(cache.OfReferer("http://forum.example.org/topic/1").host, "forum.example.org");
}

}  // namespace
}  // namespace vondrel::logs
