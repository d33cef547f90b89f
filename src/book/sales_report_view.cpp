#include "book/sales_report_view.h"

#include <algorithm>

#include "logs/reports/report_format.h"
#include "logs/reports/report_names.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "views/view_mode.h"

namespace vondrel::book {
namespace {

using util::chooseText;

constexpr int kLabelWidth = 130;
constexpr int kValueWidth = 400;

void Line(views::ViewPage& page, const std::string& label, const std::string& value) {
  views::TDataS* row = page.Add(views::kRowItem);
  if (!row) return;
  row->cells[0].text = label;
  row->cells[0].left = 0;
  row->cells[0].width = kLabelWidth;
  views::TStringX& c = row->cells[views::kMaxColumns - 1];
  c.text = value;
  c.left = kLabelWidth;
  c.width = kValueWidth;
}

std::string DayText(double date) { return util::FormatDateTime("dd.mm.yyyy", date); }

}  // namespace

SalesReportView::SalesReportView(store::ProgramData& data) : data_(data) { reports.ReadSlots(data.reportSlots); }

bool SalesReportView::Create(int report) {
  const SalesTables t = tables ? tables() : SalesTables{};
  const store::TReportSlot* slot =
      report >= 1 && report <= store::kReportSlots ? &data_.reportSlots[static_cast<size_t>(report - 1)] : nullptr;
  return ComputeSalesReport(report, reports[report], SalesReportInput(t, slot), logs::ReportOptionsFrom(data_.settings));
}

void SalesReportView::Invalidate() {
  reports.ReadSlots(data_.reportSlots);
  reports.ClearTables();
}

bool SalesReportView::ClickRow(int32_t row) {
  if (shown_ == 0 || !reports[shown_].ready || row < 0) return false;
  const SalesTables t = tables ? tables() : SalesTables{};
  const store::TReportSlot& slot = data_.reportSlots[static_cast<size_t>(shown_ - 1)];
  const std::vector<int32_t> orders =
      SalesRowOrders(shown_, reports[shown_], static_cast<size_t>(row), SalesReportInput(t, &slot));
  if (orders.empty()) return false;
  if (showOrders) showOrders(orders);
  return true;
}

int SalesReportView::ItemCount(int mode, int tab) {
  if (mode != views::kModeSalesReports) return 0;
  const int report = ReportOfTab(tab);
  if (report == 0) return 0;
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
  Line(page, chooseText(RU("Интервал:"), "Interval:"), interval);
  if (report == logs::kReportGlobal) return;
  const std::vector<std::string> periods = logs::PeriodNames(report);
  Line(page, chooseText(RU("Тип отчета:"), "Report type:"),
       r.period >= 0 && r.period < static_cast<int>(periods.size()) ? periods[static_cast<size_t>(r.period)] : "");
  const store::TReportSlot& slot = data_.reportSlots[static_cast<size_t>(report - 1)];
  auto summary = [&slot](int kind) {
    const std::string& s = slot.selections[static_cast<size_t>(kind)].summary;
    return s.empty() ? std::string(RU("Все")) : s;
  };
  if (report == logs::kReportMoney) {
    Line(page, chooseText(RU("Тип:"), "Type:"), summary(kKeyCategories));
    return;
  }
  Line(page, chooseText(RU("Продукты:"), "Products:"), summary(kKeyGoods));
  Line(page, chooseText(RU("Регистраторы:"), "Registrators:"), summary(kKeySources));
  Line(page, chooseText(RU("Страны:"), "Countries:"), summary(kKeyCountries));
  if (report == logs::kReportAffiliates) Line(page, chooseText(RU("Аффилиаторы:"), "Affiliates:"), summary(kKeyAffiliates));
  if (report == logs::kReportOffers) Line(page, chooseText(RU("Предложения:"), "Offers:"), summary(kKeyOffers));
}

void SalesReportView::Produce(int mode, views::TViewMode& view, views::ViewPage& page) {
  if (mode != views::kModeSalesReports) return;
  const int report = ReportOfTab(view.currentTab);
  shown_ = report;
  if (report == 0) return;
  if (!reports[report].ready) Create(report);
  HeadingBlock(report, page);
  const logs::TReports& r = reports[report];
  const bool percents = logs::ReportOptionsFrom(data_.settings).percentage;
  logs::HeadingTracker headings(r.rows);
  for (size_t i = static_cast<size_t>(std::max(0, view.scrollTop)); i < r.rows.size(); ++i) {
    const views::TReportData& d = r.rows[i];
    const int32_t kind = d.IsHeading() ? views::kRowGroupHeading : views::kRowItem;
    views::TDataS* row = page.Add(kind);
    if (!row) break;
    row->itemNumber = static_cast<int32_t>(i) + 1;
    row->rowRecord = static_cast<int32_t>(i);
    const logs::ReportRowText t = logs::FormatReportRow(d, headings.Above(i), true);
    row->cells[0].text = d.label;
    row->cells[1].text = t.count;
    row->cells[2].text = t.amount;
    row->cells[3].text = t.second;
    if (!d.IsHeading()) {
      if (report != logs::kReportMoney) row->cells[0].clickKind = views::kClickReportRow;
      row->cells[1].barValue = t.countBar;
      row->cells[2].barValue = t.amountBar;
      row->cells[3].barValue = t.secondBar;
      if (percents) {
        row->cells[1].percent = t.countShare;
        row->cells[2].percent = t.amountShare;
      }
    }
  }
}

}  // namespace vondrel::book
