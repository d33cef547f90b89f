/*
 * Checks the append limit, oldest-first replacement with ties resolved toward the first entry,
 * in-place update and both kinds of lookup.
 */
#include "views/referer_last.h"

#include <gtest/gtest.h>

namespace vondrel::views {
namespace {

std::vector<store::TRefererEntry> Full() {
  std::vector<store::TRefererEntry> list(store::kMaxReferers);
  for (size_t i = 0; i < list.size(); ++i) {
    // Days cycle through 45000..45499, so entry i and entry i + 500 share a day. Entries 0 and 500
    // are therefore tied for the smallest day, 45000.
    list[i].day = 45000 + static_cast<int32_t>(i % 500);
    list[i].url = "http://s" + std::to_string(i) + ".example/";
    list[i].display = "s" + std::to_string(i) + ".example";
  }
  return list;
}

TEST(RefererLastTest, HoldsAtMost1001AndReplacesTheOldestFirst) {
  std::vector<store::TRefererEntry> list = Full();
  list.pop_back();  // 1000 entries: one more is appended
  bool changed = false;
  AddRefererLast(list, "http://new.example/", "new.example", 46000, changed);
  ASSERT_EQ(list.size(), 1001u);
  EXPECT_TRUE(changed);
  EXPECT_EQ(list.back().url, "http://new.example/");

  // Full: entries 0 and 500 share the smallest day; the first one is replaced.
  std::vector<std::string> opened;
  AddRefererLast(list, "http://newer.example/", "newer.example", 46001, changed,
                 [&](const std::string& l) { opened.push_back(l); });
  ASSERT_EQ(list.size(), 1001u);
  EXPECT_EQ(list[0].url, "http://newer.example/");
  EXPECT_EQ(list[0].day, 46001);
  // Entry 500 has the same smallest day but comes later, so it is kept.
  EXPECT_EQ(list[500].url, "http://s500.example/");
  EXPECT_EQ(opened, std::vector<std::string>{"http://newer.example/"});

  // A link already listed is updated in place.
  AddRefererLast(list, "http://s7.example/", "s7.example", 46002, changed);
  ASSERT_EQ(list.size(), 1001u);
  EXPECT_EQ(list[7].day, 46002);

  EXPECT_TRUE(CheckRefererLast(list, true, "", "http://s7.example/"));
  // The match is exact, so the link without its trailing slash is not found.
  EXPECT_FALSE(CheckRefererLast(list, true, "", "http://s7.example"));
  EXPECT_TRUE(CheckRefererLast(list, false, "newer.example", ""));
  // Entry 0 was overwritten by the newer link, so no entry has "s0.example" as its display text
  // any more.
  EXPECT_FALSE(CheckRefererLast(list, false, "s0.example", ""));
}

}  // namespace
}  // namespace vondrel::views
