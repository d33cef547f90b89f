/*
 * Tests the page painting rules by drawing onto a RecordingCanvas and reading back which fill
 * covers a pixel or which text call carries a string. Each test installs a producer for a mode,
 * builds the page with CreateDataSBegin, adjusts engine state such as marks, pointer position or
 * log reading, and then paints. Colours are checked against entries of ProgramData's colour table
 * or against fixed colour constants.
 */
#include "views/painter.h"

#include <gtest/gtest.h>

#include <string>

#include "util/scoped_globals_test.h"
#include "views/recording_canvas.h"
#include "views/table_producer.h"
#include "views/view_engine.h"

namespace vondrel::views {
namespace {

// Fills rows from a fixed script: (kind, item number, first-cell text).
class ScriptProducer : public ViewProducer {
 public:
  struct Line {
    int32_t kind;
    int32_t item;
    std::string first;
  };
  std::vector<Line> lines;
  int ItemCount(int, int) override { return 100; }
  // Each script line becomes one row of its kind. The loop stops early when page.Add returns null.
  // Cell 1 always gets "x", so every row has a second cell with text.
  void Produce(int, TViewMode&, ViewPage& page) override {
    for (const Line& l : lines) {
      TDataS* row = page.Add(l.kind);
      if (!row) return;
      row->itemNumber = l.item;
      row->cells[0].text = l.first;
      row->cells[1].text = "x";
    }
  }
};

// A 1000 x 400 surface without the site strip: tab strip row 1, header row 2, items from row 3.
class PainterTest : public ::testing::Test {
 protected:
  // Measure takes the font metrics from the recording canvas, so text widths follow its 7-pixel
  // characters (8 when bold).
  void SetUp() override {
    engine.Init(1000, 400);
    engine.metrics.Measure(canvas);
    engine.siteStripShown = false;
    engine.started = true;
  }
  // The colour of the last fill under pixel (500, middle of page row `row`).
  int32_t RowColour(int row, int x = 500) const {
    // Page row r starts at (r - 1) * kRowHeight, so +10 aims inside it: row 3 is probed at y = 2 *
    // kRowHeight + 10. Because FillAt returns the last covering fill, a later overdraw wins. -1
    // means nothing was filled there.
    const auto* f = canvas.FillAt(x, (row - 1) * kRowHeight + 10);
    return f ? f->colour : -1;
  }
  int32_t Col(int i) const { return data.colours[i]; }
  void Paint() {
    // Calls are cleared so that FillAt and TextCall see only this paint, not the one before it.
    canvas.calls.clear();
    engine.PaintView(canvas);
  }

  store::ProgramData data;
  // data is declared before engine, so it is constructed first and is ready when the engine
  // receives it.
  ViewEngine engine{data};
  RecordingCanvas canvas{7};
};

TEST_F(PainterTest, ItemBackgroundsFollowTheirOrderOfRules) {
  TableProducer producer;
  producer.tabs = {{}};
  for (int i = 1; i <= 8; ++i) producer.tabs[0].push_back({{"item", "x"}, {}, false});
  engine.SetProducer(kModeMails, &producer);
  // With item 1 on row 3, item n sits on row n + 2. Item 3's row is then expected in the cursor
  // colour.
  data.listPositions[0] = {0, 3};
  engine.CreateDataSBegin(kModeMails);
  engine.markedItems = {3, 5};
  Paint();
  EXPECT_EQ(RowColour(1), Col(kColForm));    // tab strip row
  EXPECT_EQ(RowColour(1, 10), Col(kColHeader));  // its current tab
  EXPECT_EQ(RowColour(2), Col(kColHeader));  // header row
  EXPECT_EQ(RowColour(3), kColourWhite);     // item 1, odd
  EXPECT_EQ(RowColour(4), Col(kColEvenRow));  // item 2, even
  // Item 3 is both the cursor and marked, and the cursor colour wins over the mark colour.
  EXPECT_EQ(RowColour(5), Col(kColActive));   // item 3, the cursor, also marked
  EXPECT_EQ(RowColour(6), Col(kColEvenRow));
  EXPECT_EQ(RowColour(7), Col(kColSelect));  // item 5, marked
  // The log view shows no marking.
  engine.modes[kModeLog].currentItem = 0;
  engine.SetProducer(kModeLog, &producer);
  engine.CreateDataSBegin(kModeLog);
  engine.markedItems = {1};
  Paint();
  EXPECT_EQ(RowColour(3), kColourWhite);
}

TEST_F(PainterTest, LogRowsAfterAVisitorWithNoteAndContinuationLines) {
  ScriptProducer producer;
  // Continuation rows have item 0 and no text. They take the background of the row above them
  // rather than their own parity.
  producer.lines = {{kRowItem, 1, "1.2.3.4"},      {kRowItem, 0, ""},  // continuation of item 1
                    {kRowVisitorWithNote, 2, "note"}, {kRowItem, 2, "5.6.7.8"},
                    {kRowItem, 0, ""}};
  engine.SetProducer(kModeLog, &producer);
  engine.CreateDataSBegin(kModeLog);
  Paint();
  EXPECT_EQ(RowColour(3), kColourWhite);
  EXPECT_EQ(RowColour(4), kColourWhite);  // carried from item 1
  // Row 5 is the visitor-with-note row for item 2 and gets the even-row colour. The item-2 row
  // after it switches to the note colour.
  EXPECT_EQ(RowColour(5), Col(kColEvenRow));
  EXPECT_EQ(RowColour(6), Col(kColLogsNote));  // follows the kind-7 row
  EXPECT_EQ(RowColour(7), Col(kColLogsNote));  // carried
}

TEST_F(PainterTest, DetailRowUnderThePointerIsTinted) {
  ScriptProducer producer;
  producer.lines = {{kRowItem, 1, "a"}, {kRowHeading, 0, "Details"}, {kRowItem, 1, "d1"}, {kRowItem, 2, "d2"}};
  engine.SetProducer(kModeMails, &producer);
  engine.modes[kModeMails].listRows = 3;
  engine.CreateDataSBegin(kModeMails);
  engine.pointerX = 300;
  // 5 * kRowHeight + 5 lies 5 pixels into row 6, the row holding "d2".
  engine.pointerY = 5 * kRowHeight + 5;  // row 6
  Paint();
  EXPECT_EQ(RowColour(4), Col(kColHeader));
  const auto* heading = canvas.TextCall("Details");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->style, TextStyle::Bold);
  EXPECT_EQ(RowColour(5), kColourWhite);  // below the list part: no item background
  EXPECT_EQ(RowColour(6), Col(kColDetailRow));
}

// A heading's own clickable cell (the mail view's display switch) is drawn
// at its span, in the link colour under the pointer.
class ButtonHeadingProducer : public ScriptProducer {
 public:
  void Produce(int mode, TViewMode& view, ViewPage& page) override {
    ScriptProducer::Produce(mode, view, page);
    // Takes the last produced row, which is the heading in this test. It relies on at least one
    // row having been added.
    TStringX& b = page.rows[page.used - 1].cells[1];
    b.text = "switch";
    b.left = 150;
    b.width = 200;
    b.clickKind = kClickMailHeader;
    b.textColour = 0x123456;
  }
};

TEST_F(PainterTest, HeadingButtonIsDrawnAtItsSpan) {
  ButtonHeadingProducer producer;
  producer.lines = {{kRowItem, 1, "a"}, {kRowHeading, 0, "Details"}};
  engine.SetProducer(kModeMails, &producer);
  engine.modes[kModeMails].listRows = 3;
  engine.CreateDataSBegin(kModeMails);
  Paint();
  const auto* button = canvas.TextCall("switch");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->x, 150);
  // y / kRowHeight == 3 puts the button on page row 4, the heading's row.
  EXPECT_EQ(button->y / kRowHeight, 3);
  EXPECT_EQ(button->colour, 0x123456);
  // x 200 lies within the span 150..350 and y within row 4, so the pointer is over the button.
  engine.pointerX = 200;
  engine.pointerY = 3 * kRowHeight + 5;
  Paint();
  EXPECT_EQ(canvas.TextCall("switch")->colour, kColourLink);
}

TEST_F(PainterTest, BarLengthIsThousandthsOfTheFreeWidth) {
  TableProducer producer;
  // Tab 1 has one row whose bar values are 500 and 1000 thousandths. The expected bars are
  // therefore half and all of their columns' free width.
  producer.tabs = {{}, {{{"Jan", "12", "3 000"}, {0, 500, 1000}, false}}};
  engine.SetProducer(kModeTrafficReports, &producer);
  engine.modes[kModeTrafficReports].currentTab = 1;
  engine.CreateDataSBegin(kModeTrafficReports);
  const TColumn& visitors = engine.Current().columns[1];
  const TColumn& traffic = engine.Current().columns[2];
  Paint();
  std::vector<RecordingCanvas::Call> bars;
  for (const auto& c : canvas.calls)
    if (c.op == RecordingCanvas::Op::Fill && c.colour == Col(kColReportBar)) bars.push_back(c);
  ASSERT_EQ(bars.size(), 2u);
  // Free width is the column width less the number area, an 8-pixel gap and 16 pixels. The bar
  // begins 8 pixels after the number area, 2 pixels below the top of row 3, and is 17 pixels high.
  const int free1 = visitors.width - visitors.numberWidth - 8 - 16;
  EXPECT_EQ(bars[0].x, visitors.left + visitors.numberWidth + 8);
  EXPECT_EQ(bars[0].w, free1 / 2);
  EXPECT_EQ(bars[0].y, 2 * kRowHeight + 2);
  EXPECT_EQ(bars[0].h, 17);
  EXPECT_EQ(bars[1].w, traffic.width - traffic.numberWidth - 8 - 16);
  // The number is right-aligned before its bar.
  const auto* number = canvas.TextCall("12");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->x + number->w, visitors.left + visitors.numberWidth - 5);

  // Too narrow for a bar: only the number.
  engine.Current().columns[1].numberWidth = visitors.width - 10;
  Paint();
  int barCount = 0;
  for (const auto& c : canvas.calls) barCount += c.op == RecordingCanvas::Op::Fill && c.colour == Col(kColReportBar);
  EXPECT_EQ(barCount, 1);
}

TEST_F(PainterTest, LongTextsAreCutWithDots) {
  TableProducer producer;
  const std::string subject(200, 's');
  // The row's third field is true, and the test expects this emphasised row to draw in bold.
  producer.tabs = {{{{"", "", "", "", "short", subject}, {}, true}}};
  engine.SetProducer(kModeMails, &producer);
  engine.CreateDataSBegin(kModeMails);
  Paint();
  const TColumn& col = engine.Current().columns[5];
  const RecordingCanvas::Call* cut = nullptr;
  // Takes the last text call ending in "..." as the cut subject. The 200-character subject is 1600
  // bold pixels, wider than the 1000-pixel surface.
  for (const auto& c : canvas.calls)
    if (c.op == RecordingCanvas::Op::Text && c.text.size() > 3 && c.text.compare(c.text.size() - 3, 3, "...") == 0)
      cut = &c;
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->style, TextStyle::Bold);  // emphasised row
  EXPECT_LE(cut->x + cut->w, col.left + col.width);
  EXPECT_EQ(cut->y, 2 * kRowHeight + 3);  // 17 pixels above the row's bottom
  ASSERT_NE(canvas.TextCall("short"), nullptr);
}

TEST_F(PainterTest, LoadingBoxUnderTheCurrentSite) {
  util::ScopedLanguage english(1);
  engine.siteStripShown = true;
  engine.siteStrip.entries = {{"one", "one", 0, 0}, {"two", "two", 1, 0}, {"Filter", "Filter", -2, 0}};
  engine.siteStrip.visibleCount = 3;
  // Entry 1, "two", is the current site; the Loading box is expected under it.
  engine.currentSiteEntry = 1;
  engine.CreateDataSBegin(kModeLog);
  Paint();
  EXPECT_EQ(canvas.TextCall("Loading..."), nullptr);
  EXPECT_EQ(canvas.TextCall("Filter")->colour, kColourGreyTab);  // no filter result
  EXPECT_EQ(canvas.TextCall("one")->colour, kColourBlack);

  engine.logReading = true;
  Paint();
  const auto* box = canvas.TextCall("Loading...");
  ASSERT_NE(box, nullptr);
  // The box fill begins at kTabWidth on row 2, and the pixel at x 10 left of it stays white.
  EXPECT_EQ(RowColour(2, kTabWidth + 10), kColourLoadingBox);
  EXPECT_EQ(RowColour(2, 10), kColourWhite);
  EXPECT_GE(box->x, kTabWidth);
  EXPECT_EQ(box->colour, kColourBlack);
  EXPECT_NE(canvas.TextCall("one")->colour, kColourBlack);  // lighter while reading

  // Once the start is aborted, no call is recorded at all.
  engine.startAborted = true;
  Paint();
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace vondrel::views
