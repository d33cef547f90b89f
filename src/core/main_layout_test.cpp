/*
 * Checks UpdateForm's rectangles for a 1024 by 700 client with and without the tool bar, and for a
 * window too small for one row; then checks DecimalSeparatorOf.
 */
#include "core/main_layout.h"

#include <gtest/gtest.h>

#include "core/system_values.h"

namespace vondrel::core {
namespace {

TEST(MainLayout, RowsOfTwentyBelowTheToolBar) {
  LayoutInput in{{1024, 700}, true, 40, {1024, 22}, 16};
  MainLayout m = UpdateForm(in);
  EXPECT_EQ(m.list, (Rect{0, 50, 1007, 620}));  // (700 - 50 - 22) div 20 = 31 rows
  EXPECT_EQ(m.visibleRows, 31);
  EXPECT_EQ(m.progressBar, (Rect{295, 2, 729, 18}));
  // Left is 0 + 1007 + 1 = 1008, top is 50 + 81 = 131, and height is 620 - 81 = 539.
  EXPECT_EQ(m.scrollBar1, (Rect{1008, 131, 16, 539}));
  EXPECT_EQ(m.scrollBar2.left, 1008);

  in.toolBarVisible = false;
  m = UpdateForm(in);
  EXPECT_EQ(m.list.top, 5);
  EXPECT_EQ(m.visibleRows, 33);  // (700 - 5 - 22) div 20

  in.client = {100, 30};
  m = UpdateForm(in);
  // 30 - 5 - 22 leaves 3 pixels, less than one row, so every height clamps to 0.
  EXPECT_EQ(m.visibleRows, 0);
  EXPECT_EQ(m.list.height, 0);
  EXPECT_EQ(m.scrollBar1.height, 0);
}

TEST(SystemValues, DecimalSeparatorOfFormattedTenth) {
  const std::pair<std::string, char> cases[] = {{"0.1", '.'}, {"0,1", ','}, {",1", ','}, {"1", '.'}, {"", '.'},
                                                {"0\xd9\xab" "1", '.'}};
  for (const auto& [text, sep] : cases) EXPECT_EQ(DecimalSeparatorOf(text), sep) << text;
}

}  // namespace
}  // namespace vondrel::core
