#include "views/column_scale.h"

#include <gtest/gtest.h>

#include "store/data_file.h"
#include "views/column_fit.h"
#include "views/recording_canvas.h"
#include "views/view_engine.h"

namespace vondrel::views {
namespace {

// The sample's text drawn in its column comes out whole.
bool Fits(const ViewEngine& e, const ColumnSample& s) {
  const TColumn& c = e.modes[s.mode].columns[s.column];
  const int room = c.width - (s.column == 0 ? 5 : 0) - 5;
  return FitText(e.metrics, s.text, room, TextStyle::Normal, s.mode).width >= 0;
}

// For every font width the default column tables, scaled by the font
// measured through the canvas, show the log's addresses, times and
// durations and the money dates whole, also after fitting to a narrow surface.
TEST(ColumnScale, DefaultWidthsShowTheFixedTextsAtEveryFontWidth) {
  for (int charWidth : {4, 5, 6, 7, 8, 9, 11, 14}) {
    SCOPED_TRACE(charWidth);
    RecordingCanvas canvas(charWidth);
    store::ProgramData data;
    ViewEngine e(data);
    e.metrics.Measure(canvas);
    e.Init(1000, 600);
    const int scale = ColumnScale(e.metrics);
    EXPECT_EQ(scale, std::clamp(charWidth * 1000 / kTableDigitWidth, 1000, 3000));
    // Every defined width grows by the ratio (fill columns stay fill).
    ViewModes defined;
    DefineViewModes(defined);
    for (int mode : {kModeClients, kModeLog, kModeTrafficReports, kModeMoney, kModeLogFiles})
      for (int i = 0; i < defined[mode].columnCount; ++i)
        if (defined[mode].columns[i].width > 0)
          EXPECT_GE(e.modes[mode].columns[i].width, (defined[mode].columns[i].width * scale + 500) / 1000)
              << mode << "/" << i;
    for (const ColumnSample& s : ColumnSamples()) EXPECT_TRUE(Fits(e, s)) << s.mode << "/" << s.column;
    // Narrow surfaces shrink the other columns, never these.
    for (int target : {300, 640, 1000, 2400})
      for (int mode : {kModeLog, kModeMoney, kModeClients, kModeOrders}) {
        FitColumns(e.modes[mode], 0, target);
        for (const ColumnSample& s : ColumnSamples())
          if (s.mode == mode) EXPECT_TRUE(Fits(e, s)) << mode << "/" << s.column << " at " << target;
      }
    // A user's drag cannot squeeze them either.
    TViewMode& log = e.modes[kModeLog];
    log.columns[0].width = 10;
    FitColumns(log, 1, 1000);
    EXPECT_TRUE(Fits(e, ColumnSamples()[0]));
    // Nor can a layout saved with narrower widths.
    store::TModeLayout saved;
    saved.widths.fill(30);
    e.ReadLayout(kModeLog, saved);
    for (const ColumnSample& s : ColumnSamples())
      if (s.mode == kModeLog) EXPECT_TRUE(Fits(e, s)) << s.column;
  }
}

TEST(ColumnScale, UnmeasuredFontKeepsTheTables) {
  FontMetrics none;
  EXPECT_EQ(ColumnScale(none), 1000);
  ViewModes modes;
  DefineViewModes(modes);
  ViewModes scaled = modes;
  ScaleColumns(scaled, none);
  for (int mode = 0; mode < kViewModes; ++mode)
    for (int i = 0; i < modes[mode].columnCount; ++i)
      EXPECT_EQ(scaled[mode].columns[i].width, modes[mode].columns[i].width) << mode << "/" << i;
}

}  // namespace
}  // namespace vondrel::views
