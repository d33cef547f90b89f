#include "views/hint_text.h"

#include <gtest/gtest.h>

#include "views/recording_canvas.h"

namespace vondrel::views {
namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l;
  return all;
}

TEST(HintTextTest, ThousandCharactersWithoutSpacesStayWithin650Pixels) {
  for (int charWidth : {7, 13, 650, 700}) {
    RecordingCanvas canvas(charWidth);
    const std::string text(1000, 'x');
    const std::vector<std::string> lines = BreakHintLines(text, canvas);
    EXPECT_GT(lines.size(), 1u) << charWidth;
    for (const std::string& l : lines) {
      EXPECT_FALSE(l.empty());
      // A single character wider than the limit still gets a line of its own.
      if (l.size() > 1) EXPECT_LE(canvas.TextWidth(l, TextStyle::Normal), kHintMaxWidth) << charWidth;
    }
    EXPECT_EQ(Join(lines), text);
  }
}

TEST(HintTextTest, BreaksEarlierAtSeparatorsAndAtCarriageReturns) {
  RecordingCanvas canvas(10);
  // 56 characters are 560 pixels: past 550 the next "/" opens a line.
  const std::string url = std::string(56, 'a') + "/b?c=d";
  EXPECT_EQ(BreakHintLines(url, canvas), (std::vector<std::string>{std::string(56, 'a'), "/b?c=d"}));
  EXPECT_EQ(BreakHintLines("one\r\ntwo\tthree\r\rfour", canvas),
            (std::vector<std::string>{"one", "twothree", "", "four"}));
  EXPECT_EQ(BreakHintLines("", canvas), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace vondrel::views
