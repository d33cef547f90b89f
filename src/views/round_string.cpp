/*
 * Lays out a run of cells in a row so that the cells follow one another from the first cell's left
 * edge. Widths are first set from the text, then stretched or shrunk to the surface, and finally
 * the left edges are set in order.
 */
#include "views/round_string.h"

#include <algorithm>

namespace vondrel::views {

void RoundStringX(TDataS& row, int first, int last, int surfaceWidth, const FontMetrics& metrics) {
  first = std::max(first, 1);
  last = std::min(last, kMaxColumns);
  if (first > last) return;
  const TextStyle style = row.emphasised ? TextStyle::Bold : TextStyle::Normal;
  int sum = 0;
  for (int i = first - 1; i < last; ++i) {
    TStringX& c = row.cells[i];
    // Only cells with no width of their own are measured, in bold for emphasised rows. A preset
    // width is kept as it is.
    if (c.width <= 0)
      c.width = c.text.empty() ? 0 : TextWidth(metrics, c.text, style) + (c.alignment == kAlignRight ? 20 : 10);
    sum += c.width;
  }
  const int start = row.cells[first - 1].left;
  const int room = surfaceWidth - start;
  TStringX& lastCell = row.cells[last - 1];
  if (sum <= room) {
    // The last cell absorbs all the spare room. Its single space keeps an empty last cell from
    // being treated as having no text.
    lastCell.width += room - sum;
    if (lastCell.text.empty()) lastCell.text.assign(1, ' ');
  } else {
    int excess = sum - room;
    for (int i = last - 1; i >= first - 1 && excess > 0; --i) {
      // A cell can give only what it has above 100 pixels: a 250-pixel cell gives at most 150, and
      // one at 100 or less gives nothing. The run may therefore still overflow.
      const int give = std::min(excess, row.cells[i].width - 100);
      if (give > 0) {
        row.cells[i].width -= give;
        excess -= give;
      }
    }
  }
  int left = start;
  for (int i = first - 1; i < last; ++i) {
    row.cells[i].left = left;
    left += row.cells[i].width;
  }
}

}  // namespace vondrel::views
