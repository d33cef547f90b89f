// The traffic report view (mode 5): CreateDataSReports with its heading
// block and clickable cells, UpdateReportSLength, the column sort, presses
// on headings, report rows and the header, and the search over a report
// (find next and the search report 14). The window plugs in the dialogs
// (interval, chooser drop-down) and the log actions through the hooks.
// Interface thread.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "logs/reports/reports.h"
#include "store/data_file.h"
#include "util/ui.h"
#include "views/search_target.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"
#include "views/view_producer.h"

namespace vondrel::logs {

// Click kinds of the report rows and the heading block's cells.
using views::kClickInterval;
using views::kClickPeriod;
using views::kClickReportRow;
using views::kClickType;

// A data row the user asked the visitors of (the report drill-down).
struct ReportDrillDown {
  int report = 0;  // 9..13
  int period = 0;
  int reportType = 0;
  std::string label;
  double periodDate = 0;    // of the nearest period heading above the row
  std::string subGroup;     // the nearest sub-group heading's label without its count
};

class ReportView : public views::ViewProducer, public views::SearchTarget {
 public:
  ReportView(store::ProgramData& data, util::Ui& ui);

  // The tab of the log strip that shows `report` (ReportOfLogTab's inverse).
  static int TabOf(int report) { return report - kLogTabReportOffset; }

  ReportSet reports;
  // The report shown (the chosen tab's value); 0 none.
  int chosen = 0;
  views::ViewEngine* engine = nullptr;
  const views::FontMetrics* metrics = nullptr;  // column widths; none: widths stay

  // --- the program around the view; each may be empty ---
  std::function<LogReportInput()> input;
  // The processing, re-read or filter run is active: no computation.
  std::function<bool()> busy;
  // The interval dialog: true when the interval was confirmed.
  std::function<bool(util::BigTime& interval)> editInterval;
  // The chooser drop-down at surface point (x, y): the chosen index, -1 none.
  std::function<int(const std::vector<std::string>& items, int current, int x, int y)> chooseOption;
  // The report drill-down into the log filter (reports 9..13).
  std::function<void(const ReportDrillDown& row)> filterLog;
  // Report 8: the log opens at a point in time.
  std::function<void(double time)> jumpToTime;
  // Links report: opened links and opening one.
  std::function<bool(const std::string& link)> linkOpened;
  std::function<void(const std::string& link)> openLink;

  // A tab of the log strip was chosen in mode 5: the report follows it and
  // is computed when it has no table yet (never report 14).
  void Choose(int report);
  // Computes `report`, its column widths and its start position; false
  // when refused (busy, another computation, not a traffic report).
  bool Create(int report);
  // After a re-read: every table is dropped; the shown report is computed again.
  void Reread();
  // The widths of the count and amount columns from the widest texts + 7.
  void UpdateReportSLength(int report);
  // The period, type or interval of `report` changed: stored, recomputed.
  void Changed(int report);

  // --- presses ---
  bool ClickCell(const views::CellPress& p);
  // A press on a group heading row: jumps to the nearest heading (mods as given).
  bool HeadingPress(const views::TDataS& row, views::Modifiers mods);
  // A press on the header row's column (1-based): sorts. False when refused.
  bool HeaderPress(int column);

  // --- ViewProducer ---
  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;
  const views::ReportSortState* SortState(int mode) override;

  // --- SearchTarget (mode 5) ---
  int FindNext(const views::SearchQuery& query, int tab, int start) override;
  int Filter(const views::SearchQuery& query, int tab) override;

  // Rows of the heading block above the table.
  static constexpr int kHeadingRows = 4;

 private:
  int Source(int report) const;  // report 14 acts as the report it came from
  TReports* Shown();
  void HeadingBlock(views::ViewPage& page);
  // A note after the value of a heading-block row (clickable by `kind`).
  void Note(views::TDataS& row, const std::string& text, int32_t colour, int32_t kind) const;
  void SetPosition(int report, int32_t position);

  store::ProgramData& data_;
  util::Ui& ui_;
};

// The row interaction of the main list with the report header: a left press
// on a header cell of the traffic report view sorts the report by that
// column; every other event goes to `inner`.
class ReportHeaderInteraction : public views::RowInteraction {
 public:
  ReportHeaderInteraction(views::RowInteraction& inner, ReportView& view) : inner_(inner), view_(view) {}
  void MouseDownDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers mods, int x, int y) override;
  void MouseMoveDataS(views::ViewEngine& e, views::Modifiers mods, int x, int y) override {
    inner_.MouseMoveDataS(e, mods, x, y);
  }
  void MouseUpDataS(views::ViewEngine& e) override { inner_.MouseUpDataS(e); }
  void DoubleClickDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers mods, int x,
                        int y) override {
    inner_.DoubleClickDataS(e, button, mods, x, y);
  }
  bool KeyDownDataS(views::ViewEngine& e, views::Key key, views::Modifiers mods) override {
    return inner_.KeyDownDataS(e, key, mods);
  }
  void KeyUpDataS(views::ViewEngine& e, views::Key key, views::Modifiers mods) override {
    inner_.KeyUpDataS(e, key, mods);
  }

 private:
  views::RowInteraction& inner_;
  ReportView& view_;
};

}  // namespace vondrel::logs
