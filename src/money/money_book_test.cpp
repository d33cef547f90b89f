/*
 * Checks MoneyBook over a table and lists owned by the fixture, counting every call of the changed
 * callback. Op builds an operation from a type, a date and an amount, as the calls here use it.
 * The tests cover slot reuse after deletion, date sorting with ties and NaN dates, and the
 * interval filter by day. They also cover the filter list across rebuilds, which edits report a
 * change, and the per-period balances with their cache refreshed after a rebuild.
 */
#include "money/money_book.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "money/test_operations.h"
#include "util/dates.h"

namespace vondrel::money {
namespace {

using util::EncodeDate;

using test::Op;

class MoneyBookTest : public ::testing::Test {
 protected:
  std::vector<store::TMoneys> table;
  MoneyLists lists;
  MoneyBook book{table, lists};
  int changes = 0;
  // Counts each change the book reports.
  void SetUp() override { book.changed = [this] { ++changes; }; }
};

TEST_F(MoneyBookTest, TheTemplateOfANewOperation) {
  const store::TMoneys op = NewMoney(kExpense, 40000.5);
  EXPECT_EQ(op.inUse, 1);
  EXPECT_EQ(op.marked, 0);
  EXPECT_EQ(op.goodsIndex, -1);
  EXPECT_EQ(op.orderIndex, -1);
  EXPECT_EQ(op.categoryIndex, -1);
  EXPECT_EQ(op.count, 0);
  EXPECT_EQ(op.amount, 0);
  EXPECT_EQ(op.date, 40000.5);
  EXPECT_EQ(op.type, kExpense);
}

TEST_F(MoneyBookTest, CreateTakesTheFirstFreeSlotDeleteFreesIt) {
  EXPECT_EQ(book.CreateMoney(Op(kIncome, 10, 1)), 0);
  EXPECT_EQ(book.CreateMoney(Op(kExpense, 11, 2)), 1);
  EXPECT_EQ(book.CreateMoney(Op(kGoodsPurchase, 12, 3)), 2);
  // One report per creation.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(book.List(kFolderAll), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(book.List(kFolderIncome), std::vector<int32_t>{0});
  EXPECT_EQ(book.List(kFolderExpense), std::vector<int32_t>{1});
  EXPECT_EQ(book.List(kFolderGoods), std::vector<int32_t>{2});

  EXPECT_TRUE(book.DeleteMoney(1));
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(table[1].inUse, 0);
  EXPECT_FALSE(book.DeleteMoney(1));  // a free slot is skipped
  EXPECT_FALSE(book.DeleteMoney(7));
  // Failed deletes report nothing.
  EXPECT_EQ(changes, 4);
  // DeleteMoney leaves the lists stale; this rebuild is what drops record 1.
  book.UpdateMoneys();
  EXPECT_EQ(book.List(kFolderAll), (std::vector<int32_t>{0, 2}));
  // The freed slot 1 is reused, so the table does not grow.
  EXPECT_EQ(book.CreateMoney(Op(kExpense, 13, 4)), 1);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(table[1].amount, 4);
}

TEST_F(MoneyBookTest, SortIsByDateAndKeepsIndexOrderForEqualDates) {
  table = {Op(kIncome, 20, 1), Op(kIncome, 10, 2), Op(kExpense, 20, 3), Op(kIncome, 10, 4), Op(kIncome, 15, 5)};
  book.UpdateMoneys();
  // The dates 20, 10, 20, 10, 15 sort to records 1, 3 (both 10), 4 (15), 0, 2 (both 20), with
  // equal dates in index order.
  EXPECT_EQ(book.List(kFolderAll), (std::vector<int32_t>{1, 3, 4, 0, 2}));
  EXPECT_EQ(book.List(kFolderIncome), (std::vector<int32_t>{1, 3, 4, 0}));
  // Item 1 is record 1; items 0 and 6 lie outside the five entries.
  EXPECT_EQ(book.RecordOf(kFolderAll, 1), 1);
  EXPECT_EQ(book.RecordOf(kFolderAll, 6), -1);
  EXPECT_EQ(book.RecordOf(kFolderAll, 0), -1);
  // Record 0 is the fourth entry of folder 0 and is absent from the expense folder.
  EXPECT_EQ(book.ItemOf(kFolderAll, 0), 4);
  EXPECT_EQ(book.ItemOf(kFolderExpense, 0), 0);
}

TEST_F(MoneyBookTest, ADateThatIsNotANumberSortsFirstWithoutBreakingTheSort) {
  table = {Op(kIncome, 20, 1), Op(kIncome, std::numeric_limits<double>::quiet_NaN(), 2), Op(kIncome, 10, 3)};
  book.UpdateMoneys();
  // The NaN date of record 1 sorts first, then record 2 (10), then record 0 (20).
  EXPECT_EQ(book.List(kFolderAll), (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(MoneyBookTest, OnlyOperationsWithinTheIntervalByTheirDay) {
  table = {Op(kIncome, EncodeDate(2009, 1, 31) + 0.9, 1), Op(kIncome, EncodeDate(2009, 2, 1) + 0.1, 2),
           Op(kIncome, EncodeDate(2009, 2, 28) + 0.75, 3), Op(kIncome, EncodeDate(2009, 3, 1), 4)};
  book.interval = {0, EncodeDate(2009, 2, 1), EncodeDate(2009, 2, 28), 2, 1};
  book.UpdateMoneys();
  // 31 January + 0.9 and 1 March fall outside; 28 February + 0.75 counts by its day.
  EXPECT_EQ(book.List(kFolderAll), (std::vector<int32_t>{1, 2}));
  book.interval.all = 1;
  book.UpdateMoneys();
  EXPECT_EQ(book.List(kFolderAll).size(), 4u);
}

TEST_F(MoneyBookTest, TheFilterListKeepsItsRecordsInUseAcrossARebuild) {
  table = {Op(kIncome, 30, 1), Op(kIncome, 10, 2), Op(kIncome, 20, 3)};
  book.UpdateMoneys();
  book.SetFilterList({0, 2});
  EXPECT_EQ(book.List(kFolderFilter), (std::vector<int32_t>{2, 0}));  // sorted by date
  book.DeleteMoney(2);
  // The rebuild prunes record 2 from the filter list because it is no longer in use.
  book.UpdateMoneys();
  EXPECT_EQ(book.List(kFolderFilter), std::vector<int32_t>{0});
}

TEST_F(MoneyBookTest, ReplaceAndMark) {
  book.CreateMoney(Op(kIncome, 10, 1));
  store::TMoneys edited = table[0];
  edited.amount = 9;
  edited.inUse = 0;  // whatever the dialog gave, the record stays in use
  // Reset so only the replace and the first mark are counted: 2.
  changes = 0;
  EXPECT_TRUE(book.ReplaceMoney(0, edited));
  EXPECT_EQ(table[0].amount, 9);
  EXPECT_EQ(table[0].inUse, 1);
  EXPECT_FALSE(book.ReplaceMoney(3, edited));
  EXPECT_TRUE(book.SetMarked(0, true));
  EXPECT_FALSE(book.SetMarked(0, true));  // unchanged: not reported
  EXPECT_EQ(table[0].marked, 1);
  EXPECT_EQ(changes, 2);
}

// A month with income 500, expense 200 and a goods purchase 100 has the balance 200.
TEST_F(MoneyBookTest, BalanceOfAPeriod) {
  table = {Op(kIncome, EncodeDate(2009, 3, 2), 500), Op(kExpense, EncodeDate(2009, 3, 10), 200),
           Op(kGoodsPurchase, EncodeDate(2009, 3, 31), 100), Op(kIncome, EncodeDate(2009, 4, 1), 7)};
  book.UpdateMoneys();
  const int march = book.PeriodOf(EncodeDate(2009, 3, 15));
  // March is month 3, so the key is 2009 * 12 + 3 - 1.
  EXPECT_EQ(march, 2009 * 12 + 2);
  EXPECT_DOUBLE_EQ(book.Balance(kFolderAll, march), 200);
  EXPECT_DOUBLE_EQ(book.Balance(kFolderExpense, march), -200);
  // April holds only the income of 7.
  EXPECT_DOUBLE_EQ(book.Balance(kFolderAll, march + 1), 7);
  book.byMonth = false;
  // A rebuild clears the cached sums, which were keyed by months.
  book.UpdateMoneys();
  EXPECT_EQ(book.PeriodOf(EncodeDate(2009, 3, 15)), 2009);
  // The year's balance is 500 - 200 - 100 + 7 = 207.
  EXPECT_DOUBLE_EQ(book.Balance(kFolderAll, 2009), 207);
  // A change after the sums were taken is counted.
  book.DeleteMoney(3);
  book.UpdateMoneys();
  // The deleted income of 7 is gone after the rebuild: 207 - 7 = 200.
  EXPECT_DOUBLE_EQ(book.Balance(kFolderAll, 2009), 200);
}

}  // namespace
}  // namespace vondrel::money
