// The sales report view (mode 3): the tabs 1..7 of the sales strip show
// the sales reports, computed when shown without a table; a heading block
// (interval, period, selections) above the rows with their count, amount and
// profit columns. Interface thread.
#pragma once
#include <functional>
#include <vector>

#include "book/sales_report_input.h"
#include "logs/reports/reports.h"
#include "store/data_file.h"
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
  static constexpr int kHeadingRows = 6;

 private:
  void HeadingBlock(int report, views::ViewPage& page);
  int shown_ = 0;

  store::ProgramData& data_;
};

}  // namespace vondrel::book
