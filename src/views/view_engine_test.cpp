/*
 * Drives ViewEngine against a recording host and a table producer on a 1000 x 400 surface. The
 * tests cover page building with its strips and header, size-unit and sort-icon headers, wheel and
 * scroll-bar movement with clamping, and restoring saved list positions. They also cover dragging
 * column borders and the pane divider, tab-strip presses, cursor keys, the filter strip entry,
 * layout round trips and default colours. Before every fixture test, SetUp registers one producer
 * for all modes, gives it tabs of 50 and 3 items, and marks the engine started. A test then calls
 * CreateDataSBegin to build a page and probes it, turning 1-based page rows into pixels with
 * RowTop.
 */
#include "views/view_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/scoped_globals_test.h"
#include "views/table_producer.h"

namespace vondrel::views {
namespace {

// Counts Repaint calls and keeps every cursor shape in call order, so a test reads the latest
// shape with shapes.back(). That is only valid after at least one shape was set.
class RecordingHost : public ViewHost {
 public:
  void Repaint() override { ++repaints; }
  void SetCursorShape(CursorShape s) override { shapes.push_back(s); }
  int repaints = 0;
  std::vector<CursorShape> shapes;
};

std::vector<TableItem> Items(int n) {
  std::vector<TableItem> items;
  // Item i gets the two text cells i and "name i" (for i = 1: "1" and "name 1"), an empty third
  // member and false.
  for (int i = 1; i <= n; ++i) items.push_back({{std::to_string(i), "name " + std::to_string(i)}, {}, false});
  return items;
}

// A 1000 x 400 surface: 20 rows; site strip, tab strip and header take rows 1 to 4.
class ViewEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Init(1000, 400);
    engine.SetHost(&host);
    engine.metrics.SetUniform(7);
    // The same producer serves every mode, so any mode or tab switch builds its page from the two
    // tabs set below.
    for (int mode = 0; mode < kViewModes; ++mode) engine.SetProducer(mode, &producer);
    // Tab 0 has 50 items and tab 1 has 3. These counts are the scroll maxima and clamps the tests
    // expect, such as scrollMain.max 50 or a cursor clamped to 3.
    producer.tabs = {Items(50), Items(3)};
    engine.started = true;
  }
  // Rows are 20 pixels high on this surface, since the header at page index 3 sits at 60 px.
  // RowTop(4) is therefore 60, and tests add 5 to land inside the row.
  int RowTop(int row) const { return (row - 1) * kRowHeight; }

  store::ProgramData data;
  // data is declared before engine, so it is built first. Tests read data.listPositions after
  // engine calls, which shows the engine writes its positions there.
  ViewEngine engine{data};
  TableProducer producer;
  RecordingHost host;
};

TEST_F(ViewEngineTest, PageStacksStripsHeaderThenItems) {
  engine.CreateDataSBegin(kModeMails);
  EXPECT_EQ(engine.page.rows[0].rowKind, kRowSiteStrip);
  EXPECT_EQ(engine.page.rows[1].rowKind, kRowUnderSiteStrip);
  EXPECT_EQ(engine.page.rows[2].rowKind, kRowTabStrip);
  EXPECT_EQ(engine.page.rows[3].rowKind, kRowHeader);
  EXPECT_EQ(engine.page.rows[4].itemNumber, 1);
  EXPECT_EQ(engine.page.used, 20);
  // The header sits at page index 3, so 3 rows of 20 px give 60. -1 means the page has no heading
  // row.
  EXPECT_EQ(engine.GetStringPosition(kRowHeader), 60);
  EXPECT_EQ(engine.GetStringPosition(kRowHeading), -1);
  EXPECT_EQ(engine.Current().itemCount, 50);
  // The scroll maximum equals the item count of tab 0 (50), not 50 minus the 16 item rows.
  EXPECT_EQ(engine.scrollMain.max, 50);
  EXPECT_GT(host.repaints, 0);

  // With the site strip hidden, a rebuild drops both site rows: the tab strip moves to index 0 and
  // the header to index 1, that is 20 px.
  engine.siteStripShown = false;
  engine.CreateDataS();
  EXPECT_EQ(engine.page.rows[0].rowKind, kRowTabStrip);
  EXPECT_EQ(engine.GetStringPosition(kRowHeader), 20);
}

TEST_F(ViewEngineTest, SizeColumnsNameTheUnit) {
  struct Case {
    int64_t unit;
    const char* traffic;
    const char* size;
  };
  // Each unit selects a suffix: 1024 shows KB, 1048576 shows MB, and 1 shows the bare titles.
  const Case cases[] = {{1024, "Traffic (KB)", "Size (KB)"},
                        {1048576, "Traffic (MB)", "Size (MB)"},
                        {1, "Traffic", "Size"}};
  for (const Case& c : cases) {
    // Sets the global size unit for this pass of the loop, before the pages are built.
    util::ScopedSizeUnit unit(c.unit);
    engine.CreateDataSBegin(kModeTrafficReports);
    // Turns the header's pixel top into its page index: 60 / 20 = 3.
    const int header = engine.GetStringPosition(kRowHeader) / kRowHeight;
    EXPECT_EQ(engine.page.rows[header].cells[2].text, c.traffic);
    EXPECT_EQ(engine.page.rows[header].cells[1].text, "Visitors");
    // The log page is built with the same strips, so the same header index applies; cell 5 there
    // is the Size column.
    engine.CreateDataSBegin(kModeLog);
    EXPECT_EQ(engine.page.rows[header].cells[5].text, c.size);
  }
}

TEST_F(ViewEngineTest, ReportHeaderShowsTheSortIconCentred) {
  ReportSortState state{};
  // Sort slot 3 appears on header cell 2 below, so slots and cells differ by one here.
  state[3] = kSortDescending;
  producer.sortState = &state;
  engine.CreateDataSBegin(kModeTrafficReports);
  const TDataS& header = engine.page.rows[3];
  EXPECT_EQ(header.cells[2].icon, kIconSortDescending);
  EXPECT_EQ(header.cells[2].alignment, kAlignCentre);
  EXPECT_EQ(header.cells[1].icon, kIconNone);
}

TEST_F(ViewEngineTest, WheelMovesTheListOnlyOverItemRows) {
  engine.CreateDataSBegin(kModeMails);
  struct Case {
    const char* where;
    int row;
    int notches;
    bool moves;
    int scrollTop;
  };
  // Strip and header rows (1, 3, 4) ignore the wheel. Over item rows each notch moves two items: 1
  // notch gives 2, then 2 more notches give 6, then -1 notch gives 4.
  const Case cases[] = {
      {"site strip", 1, 1, false, 0}, {"tab strip", 3, 1, false, 0},  {"header row", 4, 1, false, 0},
      {"item row", 6, 1, true, 2},    {"item row again", 6, 2, true, 6}, {"back up", 10, -1, true, 4},
  };
  for (const Case& c : cases) {
    // x = 300 is inside the list and y is 5 px below the top of the 1-based page row.
    EXPECT_EQ(engine.WheelScrollBar(c.notches, 300, RowTop(c.row) + 5), c.moves) << c.where;
    EXPECT_EQ(engine.Current().scrollTop, c.scrollTop) << c.where;
  }
  // At scrollTop 4, the first item row (index 4) shows item 5.
  EXPECT_EQ(engine.page.rows[4].itemNumber, 5);
  // The position is kept for (mode, tab).
  EXPECT_EQ(data.listPositions[0][0], 4);
  // Clamped at both ends.
  engine.ScrollBar1Change(49);
  // From position 49, one notch stops at the maximum 50 rather than 51 and still reports a move.
  // The next notch changes nothing and returns false.
  EXPECT_TRUE(engine.WheelScrollBar(1, 300, RowTop(6)));
  EXPECT_EQ(engine.Current().scrollTop, 50);
  EXPECT_FALSE(engine.WheelScrollBar(1, 300, RowTop(6)));
}

// The scroll bar at its end (past the last item) shows the last page.
TEST_F(ViewEngineTest, ScrollBarAtItsEndShowsTheLastPage) {
  engine.CreateDataSBegin(kModeMails);
  struct Case {
    int position;
    int firstItem;  // on page row 5
    int lastItem;   // on page row 20; 0 none
  };
  // Position 0 shows items 1 to 16 on rows 5 to 20. Position 34 shows 35 to 50, position 49 shows
  // only item 50, and position 50 keeps scrollTop 50 but shows the last full page, 35 to 50.
  const Case cases[] = {{0, 1, 16}, {34, 35, 50}, {49, 50, 0}, {50, 35, 50}};
  for (const Case& c : cases) {
    engine.ScrollBar1Change(c.position);
    EXPECT_EQ(engine.Current().scrollTop, c.position);
    EXPECT_EQ(engine.page.rows[4].itemNumber, c.firstItem) << c.position;
    // Row 20 (index 19) is read only when the page has at least 20 rows; otherwise 0 stands for no
    // item.
    EXPECT_EQ(engine.page.used > 19 ? engine.page.rows[19].itemNumber : 0, c.lastItem) << c.position;
  }
}

TEST_F(ViewEngineTest, WheelBelowTheListMovesTheDetailBarOnlyWhenEnabled) {
  engine.CreateDataSBegin(kModeLog);
  ASSERT_EQ(engine.Current().listRows, 17);  // visible rows - 3
  // Row 19 lies below the 17 list rows. Without a detail range, the wheel there moves nothing.
  EXPECT_FALSE(engine.WheelScrollBar(1, 300, RowTop(19)));
  engine.scrollDetail.max = 30;
  // Applies the new detail maximum before the wheel is tried again.
  engine.UpdateScrollBar();
  EXPECT_TRUE(engine.WheelScrollBar(1, 300, RowTop(19)));
  // One notch moves the detail pane by 2 while the list's scrollTop stays 0.
  EXPECT_EQ(engine.detailTop, 2);
  EXPECT_EQ(engine.Current().scrollTop, 0);
}

TEST_F(ViewEngineTest, SavedEndPositionShowsTheNewestItemAsCursor) {
  // Positions are kept per mode * 10 + tab. {-1, -1} makes the newest item (50) both the cursor
  // and the first item shown, at scrollTop 49.
  data.listPositions[kModeClients * 10 + 0] = {-1, -1};
  engine.CreateDataSBegin(kModeClients);
  EXPECT_EQ(engine.Current().currentItem, 50);
  EXPECT_EQ(engine.Current().scrollTop, 49);
  EXPECT_EQ(engine.page.rows[4].itemNumber, 50);

  // Index 21 is orders tab 1. The cursor 7 is clamped to its 3 items, and the stored first value
  // 100 is written back as 3.
  data.listPositions[kModeOrders * 10 + 1] = {100, 7};  // clamped to the 3 items of tab 1
  engine.modes[kModeOrders].currentTab = 1;
  engine.CreateDataSBegin(kModeOrders);
  EXPECT_EQ(engine.Current().currentItem, 3);
  EXPECT_EQ(data.listPositions[kModeOrders * 10 + 1][0], 3);
}

TEST_F(ViewEngineTest, CursorBelowThePageScrollsItOntoTheLastRow) {
  // The cursor item 30 lies below the 16 item rows, so scrollTop becomes 14. Items 15 to 30 then
  // fill rows 5 to 20, with item 30 on the last row.
  data.listPositions[kModeMails * 10] = {0, 30};
  engine.CreateDataSBegin(kModeMails);
  // 20 rows - 4 header rows = 16 item rows.
  EXPECT_EQ(engine.Current().scrollTop, 30 - 16);
  EXPECT_EQ(engine.page.rows[19].itemNumber, 30);
}

TEST_F(ViewEngineTest, DraggingAColumnBorderRefitsTheRest) {
  engine.CreateDataSBegin(kModeLog);
  engine.ResizeHeadX(kModeLog, 0);
  // m refers to the engine's current mode, so the widths read after each mouse call show the
  // drag's effect.
  const TViewMode& m = engine.Current();
  std::vector<int> before;
  for (int i = 0; i < m.columnCount; ++i) before.push_back(m.columns[i].width);
  const int w1 = before[0];
  // Two pixels left of column 0's right edge, on the header row, is close enough to the border to
  // start a split drag.
  const int border = m.Right(0) - 2;
  const int header = RowTop(4) + 5;
  engine.MouseMove({}, border, header);
  EXPECT_EQ(host.shapes.back(), CursorShape::SplitHorizontal);
  engine.MouseDown(MouseButton::Left, {}, border, header);
  engine.MouseMove({}, border + 40, header);
  EXPECT_EQ(m.columns[0].width, w1 + 40);
  // The columns after it give, in order, what leaves each at 25, so that
  // the total becomes the surface width again.
  int owed = 40 - 1000;
  for (int w : before) owed += w;
  for (int i = 1; i < m.columnCount; ++i) {
    const int give = std::min(owed, before[i] - kMinColumnWidth);
    owed -= give;
    EXPECT_EQ(m.columns[i].width, before[i] - give) << "column " << i + 1;
  }
  engine.MouseUp(MouseButton::Left, {}, border + 40, header);
  EXPECT_EQ(host.shapes.back(), CursorShape::Arrow);
  EXPECT_EQ(m.Right(m.columnCount - 1), 1000);
  // After the release the pointer moves with no button down, so the width from the drag stays.
  engine.MouseMove({}, border + 80, header);  // no button: no drag
  EXPECT_EQ(m.columns[0].width, w1 + 40);
}

// Items down to the divider, then the heading row that opens the detail pane.
class PaneProducer : public ViewProducer {
 public:
  // The list is 40 long for any mode and tab.
  int ItemCount(int, int) override { return 40; }
  void Produce(int, TViewMode& view, ViewPage& page) override {
    // Adds item rows from scrollTop + 1 until page.used reaches listRows. The strip and header
    // rows already on the page count, so listRows 10 puts the heading at index 10, that is 200 px.
    for (int item = view.scrollTop + 1; page.used < view.listRows; ++item) page.Add(kRowItem)->itemNumber = item;
    page.Add(kRowHeading)->cells[0].text = "Details";
  }
};

TEST_F(ViewEngineTest, DraggingTheDividerMovesItByWholeRowsWithinLimits) {
  PaneProducer pane;
  engine.SetProducer(kModeMails, &pane);
  engine.modes[kModeMails].listRows = 10;
  engine.CreateDataSBegin(kModeMails);
  const int heading = engine.GetStringPosition(kRowHeading);
  ASSERT_EQ(heading, 10 * kRowHeight);
  // Row 11 (1-based) is the heading row, and 0 marks a divider hit on it.
  EXPECT_EQ(engine.CheckHeadResize(11, kModeMails, false), 0);
  struct Step {
    int travel;
    int listRows;
  };
  // Travel is counted in whole rows and clamped to 6 .. 18 (visible rows - 2). 41 px gives +2, so
  // 12; -29 px gives -1, so 9; -200 px gives -10, clamped to 6; 400 px gives +20, clamped to 18.
  const Step steps[] = {{41, 12}, {-29, 9}, {-200, 6}, {400, 18}};  // 6 .. visible rows - 2
  for (const Step& s : steps) {
    engine.MouseDown(MouseButton::Left, {}, 300, heading + 5);
    EXPECT_EQ(host.shapes.back(), CursorShape::SplitVertical);
    engine.MouseMove({}, 300, heading + 5 + s.travel);
    EXPECT_EQ(engine.Current().listRows, s.listRows) << s.travel;
    engine.MouseUp(MouseButton::Left, {}, 300, heading + 5 + s.travel);
    // Restores 10 list rows and rebuilds, so every step starts with the heading at 200 px.
    engine.Current().listRows = 10;
    engine.CreateDataS();
  }
  // A wheel over the heading row moves nothing.
  EXPECT_FALSE(engine.WheelScrollBar(1, 300, heading + 5));
}

// A heading with a clickable cell of its own (a display switch): a press on
// that cell is not the divider, the rest of the row still is.
class SwitchHeadingProducer : public PaneProducer {
 public:
  void Produce(int mode, TViewMode& view, ViewPage& page) override {
    PaneProducer::Produce(mode, view, page);
    // The heading is the last row the base producer added. Cell 1 is set to span x 150 to 350 with
    // a click kind.
    TStringX& button = page.rows[page.used - 1].cells[1];
    button.text = "switch";
    button.left = 150;
    button.width = 200;
    button.clickKind = kClickMailHeader;
  }
};

TEST_F(ViewEngineTest, AClickableCellOfTheHeadingIsNotTheDivider) {
  SwitchHeadingProducer pane;
  engine.SetProducer(kModeMails, &pane);
  engine.modes[kModeMails].listRows = 10;
  engine.CreateDataSBegin(kModeMails);
  // CheckHeadResize takes no x, so the press position is set through pointerX. 200 lies inside the
  // switch cell and gives -1; 100 and 400 lie outside and give 0.
  engine.pointerX = 200;
  EXPECT_EQ(engine.CheckHeadResize(11, kModeMails, false), -1);
  engine.pointerX = 100;
  EXPECT_EQ(engine.CheckHeadResize(11, kModeMails, false), 0);
  engine.pointerX = 400;
  EXPECT_EQ(engine.CheckHeadResize(11, kModeMails, false), 0);
}

TEST_F(ViewEngineTest, PressesOnTheLogStripSwitchBetweenLogAndReports) {
  std::vector<std::pair<int, int>> chosen;
  // Records every (mode, tab) the strip reports, to check the order of switches at the end.
  engine.tabChanged = [&](int mode, int tab) { chosen.emplace_back(mode, tab); };
  engine.CreateDataSBegin(kModeLog);
  // x = 130 falls in tab 1; choosing it switches the log page to the traffic report mode.
  engine.MouseDown(MouseButton::Left, {}, 130, RowTop(3) + 5);  // tab 1 "Traffic"
  EXPECT_EQ(engine.currentMode, kModeTrafficReports);
  EXPECT_EQ(engine.Current().currentTab, 1);
  engine.MouseUp(MouseButton::Left, {}, 130, RowTop(3) + 5);
  engine.MouseDown(MouseButton::Left, {}, 10, RowTop(3) + 5);  // tab 0 "Logs"
  EXPECT_EQ(engine.currentMode, kModeLog);
  // The hidden "Filter" tab cannot be pressed.
  engine.MouseDown(MouseButton::Left, {}, 7 * kTabWidth + 5, RowTop(3) + 5);
  EXPECT_EQ(engine.currentMode, kModeLog);
  // Only two switches are reported, so the press on the hidden tab neither changed the mode nor
  // called tabChanged.
  EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{kModeTrafficReports, 1}, {kModeLog, 0}}));
}

TEST_F(ViewEngineTest, AClickOnAnItemMakesItTheCursorAndTheArrowsMoveIt) {
  engine.CreateDataSBegin(kModeMails);
  // Row 7 is the third item row (rows 5 onwards hold items 1 onwards), so item 3 becomes the
  // cursor and the only marked item.
  engine.MouseDown(MouseButton::Left, {}, 300, RowTop(7) + 5);
  EXPECT_EQ(engine.Current().currentItem, 3);
  EXPECT_EQ(engine.markedItems, std::vector<int32_t>{3});
  EXPECT_TRUE(engine.KeyDown(Key::Down, {}));
  EXPECT_EQ(engine.Current().currentItem, 4);
  // Moving the cursor also stores it as the second value of the position for mode 0, tab 0.
  EXPECT_EQ(data.listPositions[0][1], 4);
  // A key the engine does not handle reports no rebuild.
  EXPECT_FALSE(engine.KeyDown(Key::Other, {}));
}

TEST_F(ViewEngineTest, FilterEntryAppearsWithAResultAndHidesOnRebuild) {
  THeadData& strip = engine.mailStrip;
  // The mail strip shows 4 entries until the filter entry is shown.
  EXPECT_EQ(strip.Visible(), 4);
  EXPECT_EQ(strip.entries.back().name, "\xD4\xE8\xEB\xFC\xF2\xF0");  // "Фильтр"
  ShowFilterEntry(strip);
  EXPECT_EQ(strip.Visible(), 5);
  int32_t tab = 4;
  // Hiding the entry while its tab (4, the fifth visible) is chosen moves the tab back to 0. Any
  // other tab, such as 2, stays.
  HideFilterEntry(strip, tab);
  EXPECT_EQ(strip.Visible(), 4);
  EXPECT_EQ(tab, 0);
  tab = 2;
  ShowFilterEntry(strip);
  HideFilterEntry(strip, tab);
  EXPECT_EQ(tab, 2);
  EXPECT_EQ(engine.salesStrip.Visible(), 7);  // no filter entry there
}

TEST_F(ViewEngineTest, LayoutsRoundTripThroughTheDataFile) {
  engine.modes[kModeMails].columns[4].width = 333;
  engine.modes[kModeMails].listRows = 12;
  engine.WriteLayouts(data);
  // listRows is stored as modeValue. Width slot 7 lies past the mail mode's 7 columns (0 to 6), so
  // it stays 0.
  EXPECT_EQ(data.layouts[kModeMails].modeValue, 12);
  EXPECT_EQ(data.layouts[kModeMails].widths[4], 333);
  EXPECT_EQ(data.layouts[kModeMails].widths[7], 0);

  store::ProgramData other;
  ViewEngine fresh(other);
  fresh.Init(1000, 400);
  for (int mode = 0; mode < store::kLayoutModes; ++mode) fresh.ReadLayout(mode, data.layouts[mode]);
  EXPECT_EQ(fresh.modes[kModeMails].columns[4].width, 333);
  // Reading recomputes left edges from the restored widths. Column 5 starts after 30 + 25 + 25 +
  // 25 and the restored 333, that is at 438.
  EXPECT_EQ(fresh.modes[kModeMails].columns[5].left, 30 + 25 + 25 + 25 + 333);
  EXPECT_EQ(fresh.modes[kModeMails].listRows, 12);
  // An empty stored layout keeps the definitions.
  fresh.ReadLayout(kModeGoods, store::TModeLayout{});
  // 400 is the defined width of the goods mode's first column.
  EXPECT_EQ(fresh.modes[kModeGoods].columns[0].width, 400);
}

TEST_F(ViewEngineTest, ColoursStartAtTheirDefaults) {
  EXPECT_EQ(data.colours[kColHeader], Rgb(220, 225, 225));
  EXPECT_EQ(data.colours[kColReportBar], Rgb(200, 200, 250));
  EXPECT_EQ(data.colours[kColForm], 0xFFFFFF);
  // Slot 14 and name 15 have no default: the colour is 0 and the name empty.
  EXPECT_EQ(data.colours[14], 0);
  util::ScopedLanguage english(1);
  EXPECT_EQ(ColourName(kColEvenRow), "Even string background");
  EXPECT_EQ(ColourName(15), "");
}

}  // namespace
}  // namespace vondrel::views

namespace vondrel::views {
namespace {

// The window is laid out after Init: a main list's fill column left at its
// narrowest takes the rest of the real width; one the user widened stays.
TEST(ViewEngineStart, NarrowFillColumnsTakeTheRealWidth) {
  store::ProgramData data;
  ViewEngine engine{data};
  // The mail list's fixed columns take 30 + 25 + 25 + 25 + 240 + 400 = 745 px, more than 600, so
  // the fill column is left at its narrowest.
  engine.Init(600, 400);  // narrower than the mail list's fixed columns
  TViewMode& mails = engine.modes[kModeMails];
  const int date = mails.columnCount - 1;  // "Получено", the fill column
  ASSERT_LE(mails.columns[date].width, 30);
  engine.modes[kModeClients].columns[1].width = 90;
  engine.StretchNarrowFillColumns(1200);
  // Stretching to 1200 gives the fill column 1200 - 745 = 455 px, so its right edge is 1200.
  EXPECT_EQ(mails.Right(date), 1200);
  EXPECT_GT(mails.columns[date].width, 300);
  EXPECT_EQ(engine.modes[kModeClients].columns[1].width, 90);  // not a fill column

  mails.columns[date].width = 200;  // widened by the user or a stored layout
  // A fill column already widened to 200 keeps that width.
  engine.StretchNarrowFillColumns(1600);
  EXPECT_EQ(mails.columns[date].width, 200);
}

}  // namespace
}  // namespace vondrel::views
