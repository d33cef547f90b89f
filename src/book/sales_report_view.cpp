/*
 * Produces the sales reports mode. Tab 0..6 maps to report 1..7. A report is computed through
 * Create whenever its table is not ready. Produce lays out a heading block of label and value
 * lines, then one row per report row. ClickCell sends presses on heading values to the dialog
 * callbacks; any change goes through Changed, which writes the report's slot, computes the report
 * again and updates the engine. shown_ records the report last produced and is what ClickRow and
 * SortState use, so Produce must run before them. The definitions live in data_.reportSlots, and
 * reports reads them at construction and on Invalidate.
 */
#include "book/sales_report_view.h"

#include <algorithm>
#include <iterator>

#include "logs/reports/report_format.h"
#include "logs/reports/report_names.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "views/view_mode.h"

namespace vondrel::book {
namespace {

using util::chooseText;

// The label spans x 0..130 and the value starts at 130.
constexpr int kLabelWidth = 130;
constexpr int kValueWidth = 400;

// The default click kind 0 leaves the value with no press action.
void Line(views::ViewPage& page, const std::string& label, const std::string& value, int32_t clickKind = 0) {
  views::TDataS* row = page.Add(views::kRowItem);
  // A full page returns no row, and the line is dropped.
  if (!row) return;
  row->cells[0].text = label;
  row->cells[0].left = 0;
  row->cells[0].width = kLabelWidth;
  // The value goes in the last column; this is the cell a press on a heading line carries.
  views::TStringX& c = row->cells[views::kMaxColumns - 1];
  c.text = value;
  c.left = kLabelWidth;
  c.width = kValueWidth;
  c.clickKind = clickKind;
}

// The click kinds of the selection cells by selection kind.
constexpr int32_t kSelectionClick[] = {
    views::kClickSelectionFirst,      // 0 goods
    0,                                // 1 products: no cell
    views::kClickSelectionFirst + 1,  // 2 affiliates
    views::kClickSelectionFirst + 2,  // 3 offers
    views::kClickSelectionFirst + 4,  // 4 countries
    views::kClickSelectionFirst + 3,  // 5 order sources
    views::kClickSelectionFirst + 5,  // 6 money categories
};

std::string DayText(double date) { return util::FormatDateTime("dd.mm.yyyy", date); }

}  // namespace

// Reading the slots here makes stored periods, types and intervals show on the first display.
SalesReportView::SalesReportView(store::ProgramData& data) : data_(data) { reports.ReadSlots(data.reportSlots); }

bool SalesReportView::Create(int report) {
  // Without a tables callback, the report is computed over no orders or operations.
  const SalesTables t = tables ? tables() : SalesTables{};
  // Report n uses slot n-1; a report outside 1..kReportSlots gets no slot, so no filters.
  const store::TReportSlot* slot =
      report >= 1 && report <= store::kReportSlots ? &data_.reportSlots[static_cast<size_t>(report - 1)] : nullptr;
  return ComputeSalesReport(report, reports[report], SalesReportInput(t, slot), logs::ReportOptionsFrom(data_.settings));
}

void SalesReportView::Invalidate() {
  // Slots are read again before the tables are cleared, so the recomputed reports use the stored
  // definitions.
  reports.ReadSlots(data_.reportSlots);
  reports.ClearTables();
}

bool SalesReportView::ClickRow(int32_t row) {
  // A report must be shown and computed; rowRecord values refer to its rows.
  if (shown_ == 0 || !reports[shown_].ready || row < 0) return false;
  const SalesTables t = tables ? tables() : SalesTables{};
  const store::TReportSlot& slot = data_.reportSlots[static_cast<size_t>(shown_ - 1)];
  // The filters are rebuilt from the same slot Create used, so the orders match what the row
  // counted.
  const std::vector<int32_t> orders =
      SalesRowOrders(shown_, reports[shown_], static_cast<size_t>(row), SalesReportInput(t, &slot));
  // A heading row gives no orders, so the press is declined.
  if (orders.empty()) return false;
  if (showOrders) showOrders(orders);
  return true;
}

int SalesReportView::ItemCount(int mode, int tab) {
  if (mode != views::kModeSalesReports) return 0;
  const int report = ReportOfTab(tab);
  if (report == 0) return 0;
  // Computing here makes the count right before Produce asks for rows.
  if (!reports[report].ready) Create(report);
  return static_cast<int>(reports[report].rows.size());
}

const views::ReportSortState* SalesReportView::SortState(int mode) {
  if (mode != views::kModeSalesReports || shown_ == 0 || !reports[shown_].ready) return nullptr;
  return &reports[shown_].sort;
}

void SalesReportView::HeadingBlock(int report, views::ViewPage& page) {
  const logs::TReports& r = reports[report];
  Line(page, chooseText(RU("Фильтр:"), "Filter:"), std::string());
  const std::string interval =
      r.interval.all ? chooseText(RU("Все время"), "All time") : DayText(r.interval.from) + "  -  " + DayText(r.interval.to);
  Line(page, chooseText(RU("Интервал:"), "Interval:"), interval, views::kClickInterval);
  // The global report shows only the filter and interval lines.
  if (report == logs::kReportGlobal) return;
  const std::vector<std::string> periods = logs::PeriodNames(report);
  // A period outside the list shows an empty value rather than reading past it.
  Line(page, chooseText(RU("Тип отчета:"), "Report type:"),
       r.period >= 0 && r.period < static_cast<int>(periods.size()) ? periods[static_cast<size_t>(r.period)] : "",
       views::kClickPeriod);
  const store::TReportSlot& slot = data_.reportSlots[static_cast<size_t>(report - 1)];
  auto selection = [&](const std::string& label, int kind) {
    const std::string& s = slot.selections[static_cast<size_t>(kind)].summary;
    // An empty summary shows a fixed text instead of a blank cell.
    Line(page, label, s.empty() ? std::string(RU("Все")) : s, kSelectionClick[kind]);
  };
  // The money report shows its view type and the category selection, and nothing else.
  if (report == logs::kReportMoney) {
    const std::vector<std::string> types = logs::ReportTypeNames(report);
    Line(page, chooseText(RU("Тип отображения:"), "View type:"),
         r.reportType >= 0 && r.reportType < static_cast<int>(types.size()) ? types[static_cast<size_t>(r.reportType)]
                                                                             : "",
         views::kClickType);
    selection(chooseText(RU("Тип:"), "Type:"), kKeyCategories);
    return;
  }
  // The products kind has no heading line, matching its zero entry in kSelectionClick.
  selection(chooseText(RU("Продукты:"), "Products:"), kKeyGoods);
  selection(chooseText(RU("Регистраторы:"), "Registrators:"), kKeySources);
  selection(chooseText(RU("Страны:"), "Countries:"), kKeyCountries);
  if (report == logs::kReportAffiliates) selection(chooseText(RU("Аффилиаторы:"), "Affiliates:"), kKeyAffiliates);
  if (report == logs::kReportOffers) selection(chooseText(RU("Предложения:"), "Offers:"), kKeyOffers);
}

int SalesReportView::SelectionKindOf(int clickKind) {
  // Zero entries are skipped, so no click kind maps to the products kind.
  for (int kind = 0; kind < static_cast<int>(std::size(kSelectionClick)); ++kind)
    if (kSelectionClick[kind] != 0 && kSelectionClick[kind] == clickKind) return kind;
  return -1;
}

void SalesReportView::Changed(int report) {
  // The slot is written before Create, because Create reads its filters from data_.reportSlots.
  reports.WriteSlot(report, data_.reportSlots);
  Create(report);
  if (engine) engine->UpdateSMN();
}

bool SalesReportView::ClickCell(const views::CellPress& p) {
  if (p.mode != views::kModeSalesReports || !p.cell || !p.rowData) return false;
  const int kind = p.cell->clickKind;
  if (kind == views::kClickReportRow) return ClickRow(p.rowData->rowRecord);
  // The engine's current tab decides the report; without an engine, the last produced report does.
  const int report = engine ? ReportOfTab(engine->modes[views::kModeSalesReports].currentTab) : shown_;
  if (report == 0) return false;
  logs::TReports& r = reports[report];
  if (kind == views::kClickInterval) {
    // The interval changes only when the dialog confirms, but the press is consumed either way.
    if (editInterval && editInterval(r.interval)) Changed(report);
    return true;
  }
  if (kind == views::kClickPeriod || kind == views::kClickType) {
    if (!chooseOption) return true;
    const bool period = kind == views::kClickPeriod;
    const std::vector<std::string> items = period ? logs::PeriodNames(report) : logs::ReportTypeNames(report);
    int32_t& field = period ? r.period : r.reportType;
    // The drop-down opens 3 pixels left of the cell, one row above it: a press on row 3 gives y =
    // 2 * kRowHeight.
    const int chosen = chooseOption(items, field, p.cell->left - 3, (p.row - 1) * views::kRowHeight);
    // No choice (-1), an index out of range, or the current value leaves the report untouched,
    // with no recompute.
    if (chosen >= 0 && chosen < static_cast<int>(items.size()) && chosen != field) {
      field = chosen;
      Changed(report);
    }
    return true;
  }
  const int selection = SelectionKindOf(kind);
  if (selection < 0) return false;
  store::TReportSlotItem& record =
      data_.reportSlots[static_cast<size_t>(report - 1)].selections[static_cast<size_t>(selection)];
  // The record is copied before the dialog, so Changed runs only when the choice actually altered
  // it.
  const store::TReportSlotItem before = record;
  const std::vector<views::SelectionSource> sources =
      selectionSources ? selectionSources(selection) : std::vector<views::SelectionSource>{};
  views::ChooseSelection(record, selection, sources, choiceDialog);
  if (!(record == before)) Changed(report);
  return true;
}

void SalesReportView::Produce(int mode, views::TViewMode& view, views::ViewPage& page) {
  if (mode != views::kModeSalesReports) return;
  const int report = ReportOfTab(view.currentTab);
  // shown_ is set even to 0, so a later row press or sort request on a tab with no report does
  // nothing.
  shown_ = report;
  if (report == 0) return;
  if (!reports[report].ready) Create(report);
  HeadingBlock(report, page);
  const logs::TReports& r = reports[report];
  const bool percents = logs::ReportOptionsFrom(data_.settings).percentage;
  logs::HeadingTracker headings(r.rows);
  // Rows start at the scroll position, with a negative value treated as 0, and stop when the page
  // fills.
  for (size_t i = static_cast<size_t>(std::max(0, view.scrollTop)); i < r.rows.size(); ++i) {
    const views::TReportData& d = r.rows[i];
    const int32_t kind = d.IsHeading() ? views::kRowGroupHeading : views::kRowItem;
    views::TDataS* row = page.Add(kind);
    if (!row) break;
    // itemNumber counts from 1; rowRecord is the 0-based index that ClickRow receives.
    row->itemNumber = static_cast<int32_t>(i) + 1;
    row->rowRecord = static_cast<int32_t>(i);
    const logs::ReportRowText t = logs::FormatReportRow(d, headings.Above(i), true);
    row->cells[0].text = d.label;
    row->cells[1].text = t.count;
    row->cells[2].text = t.amount;
    row->cells[3].text = t.second;
    if (!d.IsHeading()) {
      // Money report rows get no drill-down.
      if (report != logs::kReportMoney) row->cells[0].clickKind = views::kClickReportRow;
      row->cells[1].barValue = t.countBar;
      row->cells[2].barValue = t.amountBar;
      row->cells[3].barValue = t.secondBar;
      // Share percentages go only on the count and amount columns, and only when the percentage
      // option is on.
      if (percents) {
        row->cells[1].percent = t.countShare;
        row->cells[2].percent = t.amountShare;
      }
    }
  }
}

}  // namespace vondrel::book
