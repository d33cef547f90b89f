/*
 * Measure fills one width per byte for each of the two styles, and TextWidth and FitText sum those
 * widths.
 */
#include "views/text_fit.h"

namespace vondrel::views {

void FontMetrics::Measure(Canvas& canvas) {
  std::string one(1, ' ');
  for (int s = 0; s < 2; ++s) {
    for (int b = 0; b < 256; ++b) {
      one[0] = static_cast<char>(b);
      // Bytes below 32 count as zero width.
      widths[s][b] = static_cast<int16_t>(b < 32 ? 0 : canvas.TextWidth(one, static_cast<TextStyle>(s)));
    }
  }
}

void FontMetrics::SetUniform(int w) {
  for (auto& font : widths) font.fill(static_cast<int16_t>(w));
}

int TextWidth(const FontMetrics& m, std::string_view text, TextStyle style) {
  const auto& table = m.widths[static_cast<int>(style) & 1];
  int w = 0;
  // Through unsigned char so bytes above 127 index the table.
  for (char c : text) w += table[static_cast<unsigned char>(c)];
  return w;
}

FittedText FitText(const FontMetrics& m, std::string_view text, int width, TextStyle style, int mode) {
  FittedText r;
  r.shown.assign(text);
  if (mode == 1 || mode == 2)
    for (char& c : r.shown)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  const int full = TextWidth(m, r.shown, style);
  if (full <= width) {
    r.width = full;
    return r;
  }
  const auto& table = m.widths[static_cast<int>(style) & 1];
  // With 5-pixel characters and width 30, room is 15 and three letters fit, giving "abc..."; a
  // negative room keeps no letter and leaves "..." alone.
  const int room = width - TextWidth(m, "...", style);
  int used = 0;
  size_t keep = 0;
  while (keep < r.shown.size()) {
    const int next = used + table[static_cast<unsigned char>(r.shown[keep])];
    if (next > room) break;
    used = next;
    ++keep;
  }
  r.shown.resize(keep);
  r.shown += "...";
  r.width = -1;
  return r;
}

}  // namespace vondrel::views
