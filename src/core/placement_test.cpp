/*
 * Drives the placement functions on a 1280 by 1024 screen. It covers positions recorded on a
 * larger screen being pulled back, negative positions, the edge value itself, fixed borders
 * keeping their size, maximised entries, the centring of an unrecorded form and updates by name.
 */
#include "core/placement.h"

#include <gtest/gtest.h>

namespace vondrel::core {
namespace {

struct ClampCase {
  store::TFSizes saved;
  bool resizable;
  Rect expected;
  bool maximized;
};

TEST(Placement, SetFSizeClampsToTheScreen) {
  const Size screen{1280, 1024};
  const Rect current{10, 20, 400, 300};
  // Entry fields run name, maximised, left, top, width, height; a top of 2000 ends at 1024 - 200 =
  // 824.
  const ClampCase cases[] = {
      {{"F", 0, 3000, 50, 500, 400}, true, {1080, 50, 500, 400}, false},   // larger screen before
      {{"F", 0, -40, -7, 500, 400}, true, {0, 0, 500, 400}, false},
      {{"F", 0, 100, 2000, 500, 400}, true, {100, 824, 500, 400}, false},
      {{"F", 0, 1080, 824, 500, 400}, true, {1080, 824, 500, 400}, false},  // on the edge stays
      {{"F", 0, 3000, 50, 500, 400}, false, {1080, 50, 400, 300}, false},  // fixed border keeps size
      {{"F", 1, 3000, 3000, 500, 400}, true, {10, 20, 400, 300}, true},    // maximised: rect untouched
  };
  for (const ClampCase& c : cases) {
    // The form's current rectangle is what comes back wherever the table supplies no geometry.
    FormState out = SetFSize({c.saved}, {"F", false, current, c.resizable}, screen);
    EXPECT_EQ(out.rect, c.expected) << c.saved.left << "," << c.saved.top;
    EXPECT_EQ(out.maximized, c.maximized);
  }
}

TEST(Placement, UnrecordedFormIsLimitedAndCentred) {
  FormState out = SetFSize({}, {"F", false, {0, 0, 2000, 300}, true}, {1280, 1024});
  EXPECT_EQ(out.rect, (Rect{25, 362, 1230, 300}));
  FormState max = SetFSize({}, {"F", true, {5, 5, 2000, 300}, true}, {1280, 1024});
  EXPECT_EQ(max.rect, (Rect{5, 5, 2000, 300}));
}

TEST(Placement, AddFSizeUpdatesByNameAndKeepsNormalRectWhenMaximised) {
  std::vector<store::TFSizes> p;
  AddFSize(p, {"A", false, {1, 2, 3, 4}});
  AddFSize(p, {"B", false, {5, 6, 7, 8}});
  AddFSize(p, {"A", true, {9, 9, 9, 9}});
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(GetFSize(p, "B"), 1);
  EXPECT_EQ(GetFSize(p, "C"), -1);
  // The second record of A sets only the flag, so the rectangle from the first call, 1, 2, 3, 4,
  // remains.
  EXPECT_EQ(p[0], (store::TFSizes{"A", 1, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace vondrel::core
