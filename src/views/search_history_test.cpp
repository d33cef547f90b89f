/*
 * Tests AddToSearchHistory: case-blind duplicates, empty text, and the cut to kSearchHistoryMax of
 * a full or overlong history.
 */
#include "views/search_history.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"

namespace vondrel::views {
namespace {

TEST(SearchHistoryTest, SameTextTwiceIsKeptOnceLowerCased) {
  std::vector<std::string> h;
  EXPECT_TRUE(AddToSearchHistory(h, "Google"));
  EXPECT_FALSE(AddToSearchHistory(h, "google"));
  EXPECT_TRUE(AddToSearchHistory(h, RU("Яндекс")));
  // Cyrillic case is folded as well, so the mixed-case repeat is refused.
  EXPECT_FALSE(AddToSearchHistory(h, RU("яНДЕКС")));
  EXPECT_FALSE(AddToSearchHistory(h, ""));
  EXPECT_EQ(h, (std::vector<std::string>{"google", RU("яндекс")}));
}

TEST(SearchHistoryTest, TheThousandAndFirstTextDropsTheOldest) {
  std::vector<std::string> h;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(AddToSearchHistory(h, "q" + std::to_string(i)));
  ASSERT_EQ(h.size(), kSearchHistoryMax);
  EXPECT_FALSE(AddToSearchHistory(h, "q999"));  // a repeat drops nothing
  EXPECT_EQ(h.front(), "q0");
  // The new text evicts only q0.
  EXPECT_TRUE(AddToSearchHistory(h, "new"));
  EXPECT_EQ(h.size(), kSearchHistoryMax);
  EXPECT_EQ(h.front(), "q1");
  EXPECT_EQ(h.back(), "new");
}

TEST(SearchHistoryTest, AnOverlongStoredHistoryIsCutToTheLimit) {
  std::vector<std::string> h;
  for (int i = 0; i < 1005; ++i) h.push_back("s" + std::to_string(i));
  EXPECT_TRUE(AddToSearchHistory(h, "x"));
  EXPECT_EQ(h.size(), kSearchHistoryMax);
  // 1005 stored texts: the loop drops six down to 999, the append makes 1000, and s6 becomes the
  // oldest.
  EXPECT_EQ(h.front(), "s6");
}

}  // namespace
}  // namespace vondrel::views
