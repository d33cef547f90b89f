/*
 * Tests the money search over a five-operation table: text matching in name, note and goods name,
 * FindNext positions in the date-ordered folder lists, and Filter by text, by category and by
 * mark. The test also checks that Filter leaves the filter list unchanged when nothing matches.
 */
#include "money/money_search.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"

namespace vondrel::money {
namespace {

// The category defaults to -1, none.
store::TMoneys Op(uint8_t type, double date, const std::string& name, const std::string& note = {},
                  int32_t category = -1) {
  store::TMoneys op = NewMoney(type, date);
  op.name = name;
  op.note = note;
  op.categoryIndex = category;
  return op;
}

class MoneySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dates 5, 1, 3, 4 and 2 order the All list as indexes 1, 4, 2, 3, 0.
    table = {Op(kIncome, 5, "Sale of Book", "", 1),      Op(kExpense, 1, "Rent", "office RENT", 0),
             Op(kExpense, 3, RU("Аренда"), "", 0),        Op(kIncome, 4, "Sale", "book club", -1),
             Op(kGoodsPurchase, 2, "Paper", "for books", 1)};
    book.UpdateMoneys();  // All: 1, 4, 2, 3, 0
  }
  views::SearchQuery Text(const std::string& t) {
    views::SearchQuery q;
    q.text = t;
    return q;
  }
  std::vector<store::TMoneys> table;
  MoneyLists lists;
  MoneyBook book{table, lists};
  MoneyLinks links;
  MoneySearch search{book, links};
};

TEST_F(MoneySearchTest, MatchingNameNoteAndGoodsNameIgnoringCase) {
  EXPECT_TRUE(MoneyMatches(table[1], "rent", links));
  EXPECT_TRUE(MoneyMatches(table[3], "club", links));
  EXPECT_TRUE(MoneyMatches(table[2], util::LowerCase(RU("АРЕНДА")), links));
  EXPECT_FALSE(MoneyMatches(table[1], "", links));  // an empty text matches nothing
  store::TMoneys goods = table[4];
  goods.goodsIndex = 2;
  EXPECT_FALSE(MoneyMatches(goods, "widget", links));
  // A goods name counts only once a link supplies it.
  links.goodsName = [](int32_t) { return std::string("Blue Widget"); };
  EXPECT_TRUE(MoneyMatches(goods, "widget", links));
  EXPECT_FALSE(MoneyMatches(table[4], "widget", links));  // no goods item
}

TEST_F(MoneySearchTest, FindNextWalksTheCurrentFolderFromTheStart) {
  ASSERT_EQ(book.List(kFolderAll), (std::vector<int32_t>{1, 4, 2, 3, 0}));
  // The first "book" match, index 4, is position 2 in the list.
  EXPECT_EQ(search.FindNext(Text("book"), kFolderAll, 0), 2);   // "for books"
  EXPECT_EQ(search.FindNext(Text("book"), kFolderAll, 2), 4);   // "book club"
  EXPECT_EQ(search.FindNext(Text("book"), kFolderAll, 4), 5);   // "Sale of Book"
  // Start 5 is past the last position, so nothing is found.
  EXPECT_EQ(search.FindNext(Text("book"), kFolderAll, 5), -1);  // after the last match
  EXPECT_EQ(search.FindNext(Text("book"), kFolderAll, -1), 2);  // no start: the top
  // Income lists indexes 3 and 0, and "book club" comes first.
  EXPECT_EQ(search.FindNext(Text("book"), kFolderIncome, 0), 1);  // Income: 3, 0
  EXPECT_EQ(search.FindNext(Text(""), kFolderAll, 0), -1);
}

TEST_F(MoneySearchTest, FilterByTextInAllFoldersOrInTheCurrentType) {
  // Indexes 0, 3 and 4 match in name or note.
  EXPECT_EQ(search.Filter(Text("book"), kFolderAll), 3);
  // They are found in table order 0, 3, 4; the list holds them by date.
  EXPECT_EQ(book.List(kFolderFilter), (std::vector<int32_t>{4, 3, 0}));  // by date
  // Only income operations are looked at, so the goods purchase at index 4 drops out.
  EXPECT_EQ(search.Filter(Text("book"), kFolderIncome), 2);
  EXPECT_EQ(book.List(kFolderFilter), (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(search.Filter(Text("book"), kFolderFilter), 3);  // the filter folder searches all
  // Nothing found: the filter list stays.
  EXPECT_EQ(search.Filter(Text("nothing"), kFolderAll), 0);
  EXPECT_EQ(book.List(kFolderFilter).size(), 3u);
}

TEST_F(MoneySearchTest, FilterByCategoryWithANegativeValue) {
  views::SearchQuery q;
  q.text = "0";
  q.value = -1;
  // Category 0 holds the two rent expenses, indexes 1 and 2.
  EXPECT_EQ(search.Filter(q, kFolderAll), 2);
  EXPECT_EQ(book.List(kFolderFilter), (std::vector<int32_t>{1, 2}));
  q.text = "1";
  // Index 0 also has category 1, but it is income, so only the goods purchase counts.
  EXPECT_EQ(search.Filter(q, kFolderGoods), 1);
  EXPECT_EQ(book.List(kFolderFilter), std::vector<int32_t>{4});
  q.text = "-1";  // no category
  EXPECT_EQ(search.Filter(q, kFolderAll), 1);
  EXPECT_EQ(book.List(kFolderFilter), std::vector<int32_t>{3});
}

TEST_F(MoneySearchTest, AnEmptyTextFiltersTheMarkedOperations) {
  EXPECT_EQ(search.Filter(Text(""), kFolderAll), 0);
  // This marks both index 2 and index 0.
  table[2].marked = table[0].marked = 1;
  table[0].inUse = 0;  // deleted operations never take part
  // The deleted index 0 is skipped despite its mark, so only index 2 is left.
  EXPECT_EQ(search.Filter(Text(""), kFolderAll), 1);
  EXPECT_EQ(book.List(kFolderFilter), std::vector<int32_t>{2});
}

}  // namespace
}  // namespace vondrel::money
