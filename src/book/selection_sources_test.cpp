/*
 * Checks that each selection kind yields its texts in record or number order, with an empty code
 * and key -1 on every entry, across in-use, nameless, free and codeless records.
 */
#include "book/selection_sources.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"

namespace vondrel::book {
namespace {

std::vector<std::string> Names(const std::vector<views::SelectionSource>& sources) {
  std::vector<std::string> out;
  for (const views::SelectionSource& s : sources) {
    // Each entry's fixed key and code are checked as the names are collected, and the name is
    // streamed so a failure shows which entry broke.
    EXPECT_EQ(s.key, -1) << s.name;
    EXPECT_EQ(s.code, "") << s.name;
    out.push_back(s.name);
  }
  return out;
}

TEST(SelectionSourcesTest, EachKindNamesItsEntriesInRecordOrder) {
  std::vector<store::TAffiliates> entries(4);
  entries[0] = {1, "Shop", "77"};
  entries[1] = {1, "", "88"};
  // inUse 0 marks a free record, which must still hold position 2 with an empty text in both
  // lists.
  entries[2] = {0, "gone", "99"};
  entries[3] = {1, "Plain", ""};
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(AffiliateSources(entries)), (V{"Shop (77)", "88", "", "Plain ()"}));
  EXPECT_EQ(Names(OfferSources(entries)), (V{"Shop", "", "", "Plain"}));
  EXPECT_EQ(Names(OrderSourceSources()), (V{"", "", "RegNow", "RegSoft"}));
  EXPECT_EQ(Names(ClientGroupSources()), (V{RU("Клиенты"), RU("Партнеры"), RU("Разные")}));
  EXPECT_EQ(Names(OrderFolderSources()), (V{RU("Выполненные"), RU("Отмененные"), RU("Разные")}));
  EXPECT_TRUE(AffiliateSources({}).empty());
}

}  // namespace
}  // namespace vondrel::book
