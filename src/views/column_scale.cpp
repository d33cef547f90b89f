/*
 * Scales every view mode's column table by the measured list font and guarantees room for
 * fixed-format sample texts. ColumnScale turns the width of the ten digits into thousandths
 * relative to kTableDigitWidth. ScaleColumns applies that scale to each width and numberWidth. It
 * then raises the minWidth of each sampled column to the sample's room, and widens the column to
 * that room unless it is a fill column of width 0.
 */
#include "views/column_scale.h"

#include <algorithm>

namespace vondrel::views {
namespace {

constexpr int kFirstColumnLead = 5;  // the painter's indent of the first column
constexpr int kRightRoom = 5;        // the painter's free pixels right of a text

}  // namespace

const std::vector<ColumnSample>& ColumnSamples() {
  static const std::vector<ColumnSample> samples = {
      {kModeLog, 0, "255.255.255.255"},  // IP
      {kModeLog, 2, "23:59:59"},         // "Log In": the visit's time
      {kModeLog, 3, "23:59:59"},         // "Time": the visit's duration
      {kModeMoney, 1, "28.12.2099"},
      {kModeClients, 1, "28.12.2099"},
      {kModeOrders, 2, "28.12.2099"},
  };
  return samples;
}

int ColumnScale(const FontMetrics& m) {
  // Ten digits are measured, so digits * 100 / kTableDigitWidth is the average digit width over 6,
  // in thousandths: 70 pixels gives 70 * 100 / 6 = 1166.
  const int digits = TextWidth(m, "0123456789", TextStyle::Normal);
  if (digits <= 0) return 1000;
  return std::clamp(digits * 100 / kTableDigitWidth, 1000, 3000);
}

int SampleRoom(const FontMetrics& m, const ColumnSample& s) {
  return TextWidth(m, s.text, TextStyle::Normal) + (s.column == 0 ? kFirstColumnLead : 0) + kRightRoom;
}

void ScaleColumns(ViewModes& modes, const FontMetrics& m) {
  const int scale = ColumnScale(m);
  for (TViewMode& mode : modes)
    for (int i = 0; i < mode.columnCount; ++i) {
      TColumn& c = mode.columns[i];
      // Adding 500 rounds to the nearest pixel: width 55 at scale 1166 gives (64130 + 500) / 1000
      // = 64. A width of 0 stays 0, so fill columns stay fill.
      c.width = (c.width * scale + 500) / 1000;
      c.numberWidth = (c.numberWidth * scale + 500) / 1000;
    }
  for (const ColumnSample& s : ColumnSamples()) {
    TColumn& c = modes[s.mode].columns[s.column];
    // minWidth is set after scaling, so the sample's measured room wins over a scaled width that
    // is still too narrow.
    c.minWidth = std::max(kMinColumnWidth, SampleRoom(m, s));
    if (c.width > 0) c.width = std::max(c.width, c.minWidth);
  }
}

}  // namespace vondrel::views
