// The sales report view (mode 3): the tabs 1..7 of the sales strip show
// the sales reports, computed when shown without a table; a heading block
// (interval, period, report 7's type, selections) above the rows with their
// count, amount and profit columns. A press on a heading value edits it
// (interval dialog, chooser drop-down, ChooseSelection) and the report is
// stored in its slot and computed again. Interface thread.
#pragma once
#include <functional>
#include <vector>

#include "book/sales_report_input.h"
#include "logs/reports/reports.h"
#include "store/data_file.h"
#include "util/big_time.h"
#include "views/choice_list.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"
#include "views/view_producer.h"

namespace vondrel::book {

class SalesReportView : public views::ViewProducer {
 public:
  explicit SalesReportView(store::ProgramData& data);

  // The report of tab `tab` of the sales strip (1..7), 0 none.
  static int ReportOfTab(int tab) { return tab >= 0 && tab < 7 ? tab + 1 : 0; }

  logs::ReportSet reports;
  // The tables the reports read; empty: no orders, no operations.
  std::function<SalesTables()> tables;

  // A data row was pressed: the orders behind it (the drill-down).
  std::function<void(const std::vector<int32_t>& orders)> showOrders;
  // The engine whose counts are restored after a change; null: none.
  views::ViewEngine* engine = nullptr;
  // The interval dialog: true when the interval was confirmed.
  std::function<bool(util::BigTime& interval)> editInterval;
  // The chooser drop-down at surface point (x, y): the chosen index, -1 none.
  std::function<int(const std::vector<std::string>& items, int current, int x, int y)> chooseOption;
  // The entries of a selection kind (0 goods, 2 affiliates, 3 offers,
  // 4 countries, 5 order sources, 6 money categories).
  std::function<std::vector<views::SelectionSource>(int kind)> selectionSources;
  // The multiple-choice dialog; empty: the selection is only initialised.
  views::ChoiceDialogFn choiceDialog;

  // A press on a cell of the heading block (click kinds 9, 10..15, 16, 17)
  // of the shown report, or on a data row (3, the drill-down). True when
  // the press was this view's.
  bool ClickCell(const views::CellPress& p);
  // The selection kind a selection cell's click kind edits (10 goods,
  // 11 affiliates, 12 offers, 13 order sources, 14 countries, 15 money
  // categories); -1 for other kinds.
  static int SelectionKindOf(int clickKind);
  // Period, type or interval of `report` changed: stored in its slot,
  // computed again, the view's counts restored.
  void Changed(int report);

  // The drill-down of row `row` (0-based, as rowRecord) of the shown report:
  // showOrders gets its orders. False for headings, report 7 and the rest row.
  bool ClickRow(int32_t row);
  // Computes `report` (1..7) now, with the stored selections and options.
  bool Create(int report);
  // Orders, operations or report definitions changed: every table goes and
  // each is computed again when shown.
  void Invalidate();

  // --- ViewProducer ---
  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;
  const views::ReportSortState* SortState(int mode) override;

  // Rows of the heading block above the table, at most.
  static constexpr int kHeadingRows = 7;

 private:
  void HeadingBlock(int report, views::ViewPage& page);
  int shown_ = 0;

  store::ProgramData& data_;
};

}  // namespace vondrel::book
