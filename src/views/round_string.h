// Flowing cells of the detail lines (RoundStringX): a run of cells placed one
// after the other, each as wide as its text, the last taking the rest.
#pragma once

#include "views/text_fit.h"
#include "views/view_row.h"

namespace vondrel::views {

// Cells first..last (1-based) of `row`: a cell without a width of its own
// becomes its text's width + 10 (+20 when right-aligned), 0 when empty. When
// the run fits into surfaceWidth from the first cell's left, the last cell
// takes the remaining width (an empty last cell gets the text " "); otherwise
// the excess is taken from the last cells backwards, each keeping at least
// 100 pixels. Then every left edge follows the previous cell.
void RoundStringX(TDataS& row, int first, int last, int surfaceWidth, const FontMetrics& metrics);

}  // namespace vondrel::views
