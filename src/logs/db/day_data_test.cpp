// The hashed day lists against a plain front-to-back search, and their
// stored form.
#include "logs/db/day_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "logs/db/month_file.h"

namespace vondrel::logs {
namespace {

// A reference list searched front to back: the first entry of the same key kind and value wins,
// and the first addition sets second and small.
struct Plain {
  std::vector<TDayData2> items;
  std::vector<bool> byNumber;
  void Add(bool number, const std::string& key, int32_t numeric, const std::string& second,
           int16_t small, int64_t amount) {
    size_t i = 0;
    while (i < items.size() && !(number ? byNumber[i] && items[i].numericKey == numeric
                                        : !byNumber[i] && items[i].key == key))
      ++i;
    if (i == items.size()) {
      items.push_back(TDayData2{key, second, numeric, small, 0, 0, 0});
      byNumber.push_back(number);
    }
    items[i].amount += amount;
    items[i].count += 1;
  }
};

void ExpectSame(const TDayData& list, const Plain& plain) {
  ASSERT_EQ(list.count(), plain.items.size());
  for (size_t i = 0; i < list.count(); ++i) {
    EXPECT_EQ(list[i].key, plain.items[i].key) << i;
    EXPECT_EQ(list[i].second, plain.items[i].second) << i;
    EXPECT_EQ(list[i].numericKey, plain.items[i].numericKey) << i;
    EXPECT_EQ(list[i].small, plain.items[i].small) << i;
    EXPECT_EQ(list[i].amount, plain.items[i].amount) << i;
    EXPECT_EQ(list[i].count, plain.items[i].count) << i;
  }
}

TEST(DayData, HashedListKeepsTheOrderAndCountsOfAPlainSearch) {
  for (bool numbers : {false, true}) {
    TDayData list;
    Plain plain;
    uint32_t seed = 5;
    for (int i = 0; i < 20000; ++i) {
      seed = seed * 1103515245 + 12345;
      // The first 10000 additions draw from 300 keys and the rest from 3000, so the list grows
      // through several table doublings while most keys repeat.
      const uint32_t k = (seed >> 8) % (i < 10000 ? 300 : 3000);
      const std::string key = "/page" + std::to_string(k) + ".html";
      const std::string second = "ext" + std::to_string(i % 3);
      AddDayData(list, numbers, key, static_cast<int32_t>(k), second, static_cast<int16_t>(i % 5), i);
      plain.Add(numbers, key, static_cast<int32_t>(k), second, static_cast<int16_t>(i % 5), i);
    }
    ExpectSame(list, plain);
    // A cleared list must find nothing of its old entries and count the next addition from zero.
    list.Clear();
    EXPECT_EQ(list.count(), 0u);
    AddDayData(list, numbers, "/again", 7, "", 0, 1);
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list[0].count, 1);
  }
}

// Sizes of up to a terabyte a line: a day of such lines holds its amount at
// the largest value instead of wrapping to a negative one.
TEST(DayData, AmountsHoldAtTheLargestValueInsteadOfWrapping) {
  TDayData list;
  // 2^62 twice already passes the int64 maximum of 2^63 - 1, so the second addition must saturate
  // and the third must stay there.
  constexpr int64_t kHuge = int64_t{1} << 62;
  for (int k = 0; k < 3; ++k) AddDayData(list, false, "/big.iso", 0, "iso", 200, kHuge);
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list[0].amount, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(list[0].count, 3);
}

TEST(DayData, ListsReadBackFromAStatisticsBlockAreFoundByKey) {
  TMonthDays days;
  ResetDays(days);
  // Countries are keyed by number; pages are keyed by text.
  AddDayData(days[4].countries, true, {}, 7, {}, 0, 100);
  AddDayData(days[4].pages, false, "a.html", 0, "html", 200, 10);
  AddDayData(days[4].pages, false, "b.gif", 0, "gif", 200, 20);
  days[4].visitorHours[3] = {2, 300};
  std::string block;
  AppendStatistics(block, days);
  TMonthDays back;
  ASSERT_TRUE(ReadStatistics(block, back, true));
  std::string again;
  AppendStatistics(again, back);
  // Reading and writing again reproduces the block byte for byte.
  EXPECT_EQ(again, block);
  // Adding to the read lists finds the existing entries.
  AddDayData(back[4].countries, true, {}, 7, {}, 0, 1);
  AddDayData(back[4].pages, false, "b.gif", 0, "gif", 200, 1);
  EXPECT_EQ(back[4].countries.count(), 1u);
  EXPECT_EQ(back[4].countries[0].count, 2);
  EXPECT_EQ(back[4].pages.count(), 2u);
  // b.gif is the second page; its read amount of 20 plus 1 gives 21.
  EXPECT_EQ(back[4].pages[1].amount, 21);
  // Every shorter block is refused without reading past its end.
  for (size_t n = 0; n < block.size(); n += 97)
    EXPECT_FALSE(ReadStatistics(std::string_view(block).substr(0, n), back, true)) << n;
}

}  // namespace
}  // namespace vondrel::logs
