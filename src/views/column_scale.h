// The column tables' widths are pixels for a smaller list font than the one
// the program draws with. ScaleColumns widens them by the measured font:
// the ratio of its digit width to the 6 pixels the tables were made for
// (never below 1), and columns of fixed-format texts (addresses, times,
// dates) get at least the room of their widest text, which the fitting then
// keeps as their minimum. Interface thread.
#pragma once
#include <string>
#include <vector>

#include "views/text_fit.h"
#include "views/view_mode.h"

namespace vondrel::views {

// The digit width, in pixels, of the font the column tables were made for.
constexpr int kTableDigitWidth = 6;

// The widest text of a column that must never be cut.
struct ColumnSample {
  int mode;
  int column;  // 0-based
  std::string text;
};
// The log's address, visit time and duration, the money and book dates.
const std::vector<ColumnSample>& ColumnSamples();

// The scale in thousandths (1000 = as defined): the average digit width of
// `m` over kTableDigitWidth, between 1000 and 3000. An unmeasured font gives 1000.
int ColumnScale(const FontMetrics& m);

// The room a sample needs in its column: its width, the first column's lead
// of 5 and the 5 pixels the painter keeps free at the right.
int SampleRoom(const FontMetrics& m, const ColumnSample& s);

// Scales the defined widths (0 stays 0: fill) and sets the samples' columns'
// minWidth to their room. Run once after DefineViewModes.
void ScaleColumns(ViewModes& modes, const FontMetrics& m);

}  // namespace vondrel::views
