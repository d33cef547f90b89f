#include "views/text_fit.h"

#include <gtest/gtest.h>

#include "views/recording_canvas.h"
#include "views/round_string.h"

namespace vondrel::views {
namespace {

FontMetrics Uniform(int w) {
  FontMetrics m;
  m.SetUniform(w);
  return m;
}

TEST(FitText, Cases) {
  const FontMetrics m = Uniform(5);  // "..." is 15 pixels
  struct Case {
    const char* text;
    int width;
    int mode;
    const char* shown;
    int textWidth;
  };
  const Case cases[] = {
      {"abcdef", 30, 4, "abcdef", 30},      // fits exactly
      {"abcdefg", 30, 4, "abc...", -1},     // cut: 3 letters leave room for "..."
      {"abcdefg", 32, 4, "abc...", -1},
      {"abcdefg", 35, 4, "abcdefg", 35},
      {"abcdefg", 10, 4, "...", -1},        // no room for any letter
      {"a\tb\r\nc", 60, 1, "a b  c", 30},  // client view: controls become spaces
      {"a\tb", 60, 4, "a\tb", 15},          // other views keep them
  };
  for (const Case& c : cases) {
    const FittedText f = FitText(m, c.text, c.width, TextStyle::Normal, c.mode);
    EXPECT_EQ(f.shown, c.shown) << c.text << " in " << c.width;
    EXPECT_EQ(f.width, c.textWidth) << c.text << " in " << c.width;
  }
}

TEST(FitText, MetricsAreMeasuredFromTheCanvas) {
  RecordingCanvas canvas(6);
  FontMetrics m;
  m.Measure(canvas);
  EXPECT_EQ(TextWidth(m, "abcd", TextStyle::Normal), 24);
  EXPECT_EQ(TextWidth(m, "abcd", TextStyle::Bold), 28);
}

TEST(RoundStringX, Cases) {
  const FontMetrics m = Uniform(10);
  {  // fits: the last cell takes the rest
    TDataS row;
    row.cells[0].left = 100;
    row.cells[0].text = "abc";           // 30 + 10
    row.cells[1].text = "ab";            // 20 + 20, right-aligned
    row.cells[1].alignment = kAlignRight;
    row.cells[2].width = 77;             // fixed width stays
    RoundStringX(row, 1, 4, 1000, m);
    EXPECT_EQ(row.cells[0].width, 40);
    EXPECT_EQ(row.cells[1].width, 40);
    EXPECT_EQ(row.cells[2].width, 77);
    EXPECT_EQ(row.cells[3].text, " ");  // an empty last cell gets " "
    EXPECT_EQ(row.cells[3].left, 100 + 40 + 40 + 77);
    EXPECT_EQ(row.cells[3].left + row.cells[3].width, 1000);
  }
  {  // too wide: taken from the last cells backwards, each keeping 100
    TDataS row;
    row.cells[0].text = std::string(30, 'x');  // 310
    row.cells[1].text = std::string(30, 'y');  // 310
    row.cells[2].text = std::string(30, 'z');  // 310
    RoundStringX(row, 1, 3, 600, m);
    EXPECT_EQ(row.cells[2].width, 100);
    EXPECT_EQ(row.cells[1].width, 190);
    EXPECT_EQ(row.cells[0].width, 310);
    EXPECT_EQ(row.cells[1].left, 310);
    EXPECT_EQ(row.cells[2].left, 500);
  }
}

}  // namespace
}  // namespace vondrel::views
