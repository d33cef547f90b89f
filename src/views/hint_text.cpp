/*
 * Splits a hint text into lines by measured pixel width. It caches one width per byte value, so
 * each character is measured through the Canvas at most once. A character's width is added to the
 * running line width. A carriage return, the hard limit, or a soft-break character past 550 pixels
 * opens a new line before that character is placed.
 */
#include "views/hint_text.h"

#include <array>

namespace vondrel::views {
namespace {

bool SoftBreak(char c) {
  return c == ' ' || c == '%' || c == '&' || c == '/' || c == '=' || c == '?' || c == '\r';
}

}  // namespace

std::vector<std::string> BreakHintLines(const std::string& text, Canvas& canvas) {
  // Widths per byte, measured once each: the text is cp1251, one byte a character.
  std::array<int, 256> widths;
  // -1 marks a byte not yet measured, because 0 can be a real measured width.
  widths.fill(-1);
  std::string one(1, ' ');
  std::vector<std::string> lines(1);
  int width = 0;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    int w = 0;
    if (ch != '\t' && ch != '\r' && ch != '\n') {
      if (widths[b] < 0) {
        one[0] = ch;
        widths[b] = canvas.TextWidth(one, TextStyle::Normal);
      }
      w = widths[b];
    }
    const int running = width + w;
    const bool breakHere = ch == '\r' || running > kHintMaxWidth - 1 || (running > 550 && SoftBreak(ch));
    // A break is skipped while the current line is still empty, so a single character wider than
    // the limit gets a line of its own rather than an endless run of empty lines. A carriage
    // return breaks even on an empty line, which is how "\r\r" yields an empty line.
    if (breakHere && (ch == '\r' || !lines.back().empty())) {
      lines.emplace_back();
      width = 0;
    }
    // Tabs, carriage returns and line feeds have no width; they are dropped here, after any line
    // break they caused.
    if (w == 0 && (ch == '\t' || ch == '\r' || ch == '\n')) continue;
    lines.back() += ch;
    width += w;
  }
  // A trailing carriage return leaves an empty last line, which is removed; an empty text still
  // returns its one empty line.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace vondrel::views
