/*
 * Tests SortData's direction toggling, its reset of other columns, stability, byte-order labels
 * and the columns it refuses. Rows are compared through the order of their labels.
 */
#include "views/report_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vondrel::views {
namespace {

TReportData Row(const std::string& label, int32_t kind, double amount, double second = 0) {
  TReportData r;
  r.label = label;
  r.kind = kind;
  r.amount = amount;
  r.second = second;
  return r;
}

std::string Labels(const std::vector<TReportData>& rows) {
  std::string s;
  for (const TReportData& r : rows) s += r.label + " ";
  return s;
}

// Two groups: headings stay where they are, each run sorts on its own.
std::vector<TReportData> Table() {
  // Headings have negative kinds and stay put. By amount, run one is b 10, c 20, a 30 and run two
  // is d 1, e 5.
  return {Row("H1", -1, 0), Row("b", 5, 10), Row("a", 7, 30), Row("c", 5, 20),
          Row("H2", -1, 0), Row("e", 1, 5),  Row("d", 9, 1)};
}

TEST(SortData, SameColumnTwiceReversesAnotherColumnForgets) {
  std::vector<TReportData> rows = Table();
  ReportSortState state{};
  ASSERT_TRUE(SortData(rows, state, 3, 5));
  EXPECT_EQ(Labels(rows), "H1 b c a H2 d e ");
  EXPECT_EQ(state[3], kSortAscending);
  ASSERT_TRUE(SortData(rows, state, 3, 5));
  // The second call on column 3 flips to descending, reversing each run on its own.
  EXPECT_EQ(Labels(rows), "H1 a c b H2 e d ");
  EXPECT_EQ(state[3], kSortDescending);

  ASSERT_TRUE(SortData(rows, state, 1, 5));
  EXPECT_EQ(state[3], kSortNone);
  EXPECT_EQ(state[1], kSortAscending);
  EXPECT_EQ(Labels(rows), "H1 a b c H2 d e ");
  // Back on column 3 it starts afresh, ascending.
  ASSERT_TRUE(SortData(rows, state, 3, 5));
  EXPECT_EQ(state[3], kSortAscending);
}

TEST(SortData, EqualRowsKeepTheirOrder) {
  // Counts are 5, 3, 5, 3. Ascending gives y w (3) before x z (5), and descending gives x z before
  // y w; equal counts keep their original order both times.
  std::vector<TReportData> rows = {Row("x", 5, 0), Row("y", 3, 0), Row("z", 5, 0), Row("w", 3, 0)};
  ReportSortState state{};
  ASSERT_TRUE(SortData(rows, state, 2, 5));
  EXPECT_EQ(Labels(rows), "y w x z ");
  ASSERT_TRUE(SortData(rows, state, 2, 5));
  EXPECT_EQ(Labels(rows), "x z y w ");
}

TEST(SortData, LabelsCompareByByteValue) {
  // cp1251 letters (0xC0..0xFF) sort after ASCII.
  std::vector<TReportData> rows = {Row("\xDF", 1, 0), Row("z", 1, 0), Row("A", 1, 0)};
  ReportSortState state{};
  ASSERT_TRUE(SortData(rows, state, 1, 3));
  EXPECT_EQ(rows[0].label, "A");
  EXPECT_EQ(rows[1].label, "z");
  EXPECT_EQ(rows[2].label, "\xDF");
}

TEST(SortData, RefusedColumnsChangeNothing) {
  struct Case {
    const char* name;
    int column;
    int mode;
    double second;
  };
  // Each case starts with column 2 descending. A refusal must leave both the row order and that
  // state untouched.
  const Case cases[] = {{"fourth column in the traffic reports", 4, 5, 3},
                        {"fourth column without any second amount", 4, 3, 0},
                        {"column 0", 0, 3, 3},
                        {"column 5", 5, 3, 3}};
  for (const Case& c : cases) {
    std::vector<TReportData> rows = {Row("b", 1, 2, c.second), Row("a", 2, 1, 0)};
    ReportSortState state{};
    state[2] = kSortDescending;
    EXPECT_FALSE(SortData(rows, state, c.column, c.mode)) << c.name;
    EXPECT_EQ(Labels(rows), "b a ") << c.name;
    EXPECT_EQ(state[2], kSortDescending) << c.name;
  }
  // With a non-zero second amount, column 4 sorts in mode 3, and the ascending order by second
  // puts a (1) before b (5).
  std::vector<TReportData> rows = {Row("b", 1, 2, 5), Row("a", 2, 1, 1)};
  ReportSortState state{};
  EXPECT_TRUE(SortData(rows, state, 4, 3));
  EXPECT_EQ(Labels(rows), "a b ");
}

}  // namespace
}  // namespace vondrel::views
