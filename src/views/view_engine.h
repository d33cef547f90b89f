// The view engine of one list surface: the mode records, tab strips, the page
// of the current mode, scrolling, column and divider drags, and painting on
// a Canvas. Producers fill the page; RowInteraction (row marking, cursor,
// clickable cells) plugs in for presses the engine does not take itself.
// Saved list positions and colours live in the ProgramData given at
// construction. Interface-thread only.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "store/data_file.h"
#include "views/colours.h"
#include "views/head_data.h"
#include "views/report_sort.h"
#include "views/text_fit.h"
#include "views/view_input.h"
#include "views/view_mode.h"
#include "views/view_producer.h"
#include "views/view_row.h"

namespace vondrel::views {

class ViewEngine;

// Row interaction: presses on rows, moves, keys. The engine calls it after
// its own handling (drags, strips) declined the event.
class RowInteraction {
 public:
  virtual ~RowInteraction() = default;
  virtual void MouseDownDataS(ViewEngine& e, MouseButton button, Modifiers mods, int x, int y) = 0;
  virtual void MouseMoveDataS(ViewEngine& /*e*/, Modifiers /*mods*/, int /*x*/, int /*y*/) {}
  virtual void MouseUpDataS(ViewEngine& /*e*/) {}
  virtual void DoubleClickDataS(ViewEngine& /*e*/, MouseButton /*button*/, Modifiers /*mods*/, int /*x*/,
                                int /*y*/) {}
  // True when the view must be rebuilt and repainted.
  virtual bool KeyDownDataS(ViewEngine& e, Key key, Modifiers mods) = 0;
  virtual void KeyUpDataS(ViewEngine& /*e*/, Key /*key*/, Modifiers /*mods*/) {}
};

// The plain interaction the engine uses until a fuller one is set: a press
// on an item makes it the cursor and the only marked item; the arrows move it.
class BasicRowInteraction : public RowInteraction {
 public:
  void MouseDownDataS(ViewEngine& e, MouseButton button, Modifiers mods, int x, int y) override;
  bool KeyDownDataS(ViewEngine& e, Key key, Modifiers mods) override;
};

struct ScrollBarState {
  int max = 0;
  int position = 0;
  bool enabled = true;
  bool visible = false;
  int top = 0;  // pixels from the surface top
  int height = 0;
  int pageSize = 1;  // items moved by a page step
};

// GetXYDataS's answer.
struct RowColumn {
  int row = 0;     // 1-based page row
  int column = 1;  // 1-based column
};

class ViewEngine : public ViewInput {
 public:
  explicit ViewEngine(store::ProgramData& data);

  // Start-up: column tables, strips, fill columns stretched to the width.
  void Init(int surfaceWidth, int surfaceHeight);
  // The list surface changed size; once started, modes 0..5 refit.
  void Resize(int surfaceWidth, int surfaceHeight);
  // Before the first build, once the surface has its real size: the fill
  // column of each main list mode (0..3) that Init left at its narrowest
  // (the window was not laid out yet, or a layout saved so) takes the rest
  // of the real width.
  void StretchNarrowFillColumns(int surfaceWidth);
  void SetHost(ViewHost* host) { host_ = host; }
  void SetProducer(int mode, ViewProducer* producer);
  // The producer of every main-window mode without its own (reports).
  void SetReportProducer(ViewProducer* producer) { reportProducer_ = producer; }
  void SetRowInteraction(RowInteraction* interaction);
  // The width of a dialog's list (modes 9, 10, 11); others fit to 800.
  void SetDialogWidth(int mode, int width);

  // --- the operations of the engine ---
  void CreateDataSBegin(int mode);
  void CreateDataS();
  void UpdateSMN();
  void ResizeHeadX(int mode, int column);
  // The column border (1-based) or 0 (pane divider) under the pointer on
  // page row `row`, -1 none; `start` begins that drag.
  int CheckHeadResize(int row, int mode, bool start);
  // The pixel top of the first page row of `kind`, -1 when there is none.
  int GetStringPosition(int kind) const;
  RowColumn GetXYDataS(int x, int y) const;
  void UpdateScrollBar();
  // The scroll bars moved (by the user or the wheel).
  void ScrollBar1Change(int position);
  void ScrollBar2Change(int position);
  void ScrollBar3Change(int position);
  // Moves the bar under (x, y) by 2 items per notch; false when none moved.
  bool WheelScrollBar(int notches, int x, int y);
  // Brings currentItem onto the page (all modes but the log).
  void BringCursorIntoView();
  // Sorts a report table by a header column and rebuilds; false when refused.
  bool SortReport(std::vector<TReportData>& rows, ReportSortState& state, int column);
  // Paints the current page; nothing while startAborted.
  void PaintView(Canvas& canvas);

  // Layout persistence: listRows and widths of modes 0..16.
  void ReadLayout(int mode, const store::TModeLayout& layout);
  void WriteLayouts(store::ProgramData& data) const;

  // --- ViewInput ---
  void MouseDown(MouseButton button, Modifiers mods, int x, int y) override;
  void MouseMove(Modifiers mods, int x, int y) override;
  void MouseUp(MouseButton button, Modifiers mods, int x, int y) override;
  void DoubleClick(MouseButton button, Modifiers mods, int x, int y) override;
  void Wheel(int notches, int x, int y) override;
  bool KeyDown(Key key, Modifiers mods) override;
  void KeyUp(Key key, Modifiers mods) override;

  // --- state, read and set by the owners and the row interaction ---
  ViewModes modes;
  int currentMode = kModeLog;
  int returnMode = kModeLog;
  std::vector<int> modeHistory;  // at most 255 entries
  ViewPage page;
  FontMetrics metrics;
  THeadData mailStrip, clientStrip, orderStrip, salesStrip, logStrip, templateStrip, moneyStrip;
  THeadData siteStrip;        // filled by the site list
  bool siteStripShown = true;  // panel setting bit 1
  int currentSite = -1;        // index into data.sites
  int currentSiteEntry = -1;   // the current site's entry in siteStrip
  bool logReading = false;     // log data being read: "Loading..." box
  bool logFilterResult = false;
  bool filterResult = false;  // a filter result exists (site strip "Filter")
  bool startAborted = false;
  bool started = false;  // resizing is ignored until start-up has finished
  std::vector<int32_t> markedItems;
  // After the list of `mode` changed: marks beyond its items are dropped,
  // and the cursor item is marked when nothing is.
  void TrimMarks(int mode);
  int pointerX = -1, pointerY = -1;
  int pressX = 0, pressY = 0;
  bool mouseHeld = false;
  int hoveredStripEntry = -1;  // tab under the pointer, for its hover colour
  int hoveredSiteEntry = -1;
  ScrollBarState scrollMain, scrollDetail, scrollHistory;
  // The log's cursor item per tab while other modes or tabs show (its saved
  // position is a row, not an item); 0 none. Forgotten with the log data.
  std::array<int32_t, store::kViewPositions> logCursor{};
  int detailTop = 0;
  int historyTop = 0;
  // Owners' hooks (each may be empty): a tab was chosen (before the rebuild; reports build
  // here), a site strip entry was pressed.
  std::function<void(int mode, int tab)> tabChanged;
  // CreateDataSBegin made `mode` current (before its items are counted):
  // editors hide, the chosen report follows the tab, the filter button.
  std::function<void(int mode)> modeSwitched;
  std::function<void(int entry)> sitePressed;

  TViewMode& Current() { return modes[currentMode]; }
  const TViewMode& Current() const { return modes[currentMode]; }
  const Colours& colours() const;
  int surfaceWidth() const { return width_; }
  int surfaceHeight() const { return height_; }
  int visibleRows() const { return height_ / kRowHeight; }
  // The tab strip of a mode (its own for 0..3, money 10, templates 16, else the log strip).
  THeadData& StripOf(int mode);
  const THeadData& StripOf(int mode) const;
  // Rows above the items: site strip rows, tab strip row, header row.
  int HeaderRows() const;
  // The saved (scrollTop, currentItem) pair of (mode, tab) for modes 0..5.
  std::array<int32_t, 2>* SavedPosition(int mode, int tab);
  void SavePosition();
  void Repaint();
  store::ProgramData& data() { return data_; }
  // The pointer shape over the surface (told to the host when it changes).
  void SetCursor(CursorShape shape);

 private:
  int TargetWidth(int mode) const;
  ViewProducer* ProducerOf(int mode) const;
  void BuildHeader(TDataS& row);
  // Clears the page and stacks the strips and the header row.
  void StartPage();
  // Rows at the end of the list part that show nothing.
  int BlankListRows() const;
  void ClampListRows(TViewMode& m);
  void StripPress(const TDataS& row, int x);

  store::ProgramData& data_;
  ViewHost* host_ = nullptr;
  std::array<ViewProducer*, kViewModes> producers_{};
  ViewProducer* reportProducer_ = nullptr;
  BasicRowInteraction basic_;
  RowInteraction* interaction_ = &basic_;
  std::array<int, kViewModes> dialogWidth_{};
  int width_ = 800;
  int height_ = 600;
  // Drags: column (1-based) or 0 the divider; -1 none.
  int dragColumn_ = -1;
  int dragStartX_ = 0, dragStartY_ = 0, dragStartValue_ = 0;
  CursorShape cursor_ = CursorShape::Arrow;
  int hoverRow_ = -1, hoverColumn_ = -1;
  THeadData noStrip_;
};

}  // namespace vondrel::views
