/*
 * Checks FitColumns, SetHeadX and StretchFillColumns against fixed width tables. ModeWithWidths
 * builds a mode from a width list and positions it with UpdateHeadXStart. The table-driven test
 * can override one column's width as if it had been dragged, then runs FitColumns. It then
 * compares the widths, checks that needsRefit was cleared, that each width is at least the floor,
 * and that each left equals the sum of the widths before it. Further tests check the proportional
 * total against the target and the start-up stretch of the defined modes.
 */
#include "views/column_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace vondrel::views {
namespace {

// The lefts are computed here, so each case starts from a consistent layout before any drag is
// written into it.
TViewMode ModeWithWidths(const std::vector<int>& widths) {
  TViewMode m;
  m.columnCount = static_cast<int>(widths.size());
  for (size_t i = 0; i < widths.size(); ++i) m.columns[i].width = widths[i];
  UpdateHeadXStart(m);
  return m;
}

std::vector<int> Widths(const TViewMode& m) {
  std::vector<int> w;
  for (int i = 0; i < m.columnCount; ++i) w.push_back(m.columns[i].width);
  return w;
}

struct FitCase {
  const char* name;
  std::vector<int> widths;
  int column;    // 0 = fit all, k = column k was dragged
  int dragTo;    // new width of column k before the fit
  int target;
  std::vector<int> expected;
};

TEST(ColumnFit, Cases) {
  const FitCase cases[] = {
      {"grows in proportion", {100, 100, 200}, 0, 0, 800, {200, 200, 400}},
      {"shrinks in proportion", {200, 200, 400}, 0, 0, 400, {100, 100, 200}},
      {"narrow ones rise to the floor first", {10, 10, 200}, 0, 0, 250, {25, 25, 200}},
      // Proportional 15 each; the three held at 25 owe 30 pixels, which the
      // last column pays.
      {"floor with the deficit carried", {30, 30, 30, 300}, 0, 0, 200, {25, 25, 25, 124}},
      {"deficit spread over the columns after", {20, 300, 300}, 0, 0, 85, {25, 30, 30}},
      // Raised to {300, 300, 25}, proportional 96, 96, 8: the last column held
      // at 25 leaves 17 pixels owed, which the column before it pays.
      {"deficit the last columns cannot pay", {300, 300, 20}, 0, 0, 200, {96, 79, 25}},
      {"drag right takes from the next column", {100, 100, 100, 100}, 1, 150, 400, {150, 50, 100, 100}},
      {"drag right passes on past a column at 25", {100, 100, 100, 100}, 1, 300, 400, {300, 25, 25, 50}},
      {"drag beyond the room stops the dragged column", {100, 100, 100, 100}, 1, 400, 400, {325, 25, 25, 25}},
      {"drag left widens the next column", {100, 100, 100, 100}, 2, 50, 400, {100, 50, 150, 100}},
      {"dragging the last column gives back to itself", {100, 100, 100, 100}, 4, 180, 400, {100, 100, 100, 100}},
  };
  for (const FitCase& c : cases) {
    TViewMode m = ModeWithWidths(c.widths);
    // The drag writes the width directly, leaving the lefts stale; FitColumns must recompute both.
    if (c.column > 0) m.columns[c.column - 1].width = c.dragTo;
    // Set beforehand so the check below proves that FitColumns clears the flag.
    m.needsRefit = true;
    FitColumns(m, c.column, c.target);
    EXPECT_EQ(Widths(m), c.expected) << c.name;
    EXPECT_FALSE(m.needsRefit) << c.name;
    // Each left must equal the running sum of the widths before its column: for {150, 50, 100,
    // 100} the lefts are 0, 150, 200 and 300.
    int left = 0;
    for (int i = 0; i < m.columnCount; ++i) {
      EXPECT_GE(m.columns[i].width, kMinColumnWidth) << c.name;
      EXPECT_EQ(m.columns[i].left, left) << c.name << " column " << i + 1;
      left += m.columns[i].width;
    }
  }
}

// Rounding in the proportional scale can leave the sum a few pixels off the target, so the eight
// columns are allowed 4 pixels of difference.
TEST(ColumnFit, ProportionalFitKeepsTheTotalWithinRounding) {
  for (int target : {300, 517, 800, 1333, 1920}) {
    TViewMode m = ModeWithWidths({95, 25, 55, 45, 180, 55, 300, 550});
    FitColumns(m, 0, target);
    int sum = 0;
    for (int w : Widths(m)) sum += w;
    EXPECT_NEAR(sum, target, 4) << target;
  }
}

TEST(ColumnFit, StartUpStretchesTheFillColumnAndSetHeadXFillsTheRest) {
  ViewModes modes;
  DefineViewModes(modes);
  StretchFillColumns(modes, 1000);
  const TViewMode& mails = modes[kModeMails];
  // The fill column at index 6 takes 1000 minus the other six defined widths, 1000 - 745 = 255, so
  // its right edge lands on the surface width.
  EXPECT_EQ(mails.columns[6].width, 1000 - (30 + 25 + 25 + 25 + 240 + 400));
  EXPECT_EQ(mails.Right(6), 1000);
  // Mode 4 has no fill column: its definition widths stay.
  EXPECT_EQ(modes[kModeLog].columns[7].width, 550);
  EXPECT_EQ(modes[kModeLog].columns[7].left, 95 + 25 + 55 + 45 + 180 + 55 + 300);

  TViewMode m = ModeWithWidths({100, 100, 100});
  // Column 2 becomes 500 - (100 + 100) = 300, which moves the third column to left 400.
  SetHeadX(m, 2, 500);
  EXPECT_EQ(Widths(m), (std::vector<int>{100, 300, 100}));
  EXPECT_EQ(m.columns[2].left, 400);
  // Here 150 - 200 would give -50, so the column is expected to be held at kMinColumnWidth
  // instead.
  SetHeadX(m, 2, 150);  // never below the floor
  EXPECT_EQ(m.columns[1].width, kMinColumnWidth);
}

}  // namespace
}  // namespace vondrel::views
