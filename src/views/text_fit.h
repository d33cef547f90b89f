// Text widths without drawing: a table of 256 character widths per font,
// measured once from a Canvas, and FitText, which cuts a text to a width.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "views/canvas.h"

namespace vondrel::views {

struct FontMetrics {
  std::array<std::array<int16_t, 256>, 2> widths{};  // [TextStyle][byte]

  // Measures every character of both fonts on `canvas`. Interface thread.
  void Measure(Canvas& canvas);
  // Every character `w` pixels wide (tests, headless runs).
  void SetUniform(int w);
};

// The sum of the widths of the characters of a cp1251 text.
int TextWidth(const FontMetrics& m, std::string_view text, TextStyle style);

struct FittedText {
  std::string shown;
  int width = 0;  // the shown text's width; -1 when the text was cut
};

// A text that is wider than `width` is cut after the last character that
// still leaves room for "..." and gets "..." appended (width -1). In the
// client and order views (modes 1 and 2) tab, LF and CR become spaces first.
FittedText FitText(const FontMetrics& m, std::string_view text, int width, TextStyle style, int mode);

}  // namespace vondrel::views
