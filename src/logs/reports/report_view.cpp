/*
 * ReportView builds the page of the traffic report mode. It draws a heading block of label and
 * value rows whose interval, period and type values are clickable, then the table rows from the
 * scroll top. It keeps the ReportSet, computes a report on demand from the input hook and the
 * settings, and stores each report's scroll position per site and tab. Presses become dialog hooks
 * and recomputation, a jump in time, an opened link or a drill-down into the log. Filter builds
 * report 14 from another report's rows, and Source then treats report 14 as that report.
 */
#include "logs/reports/report_view.h"

#include <algorithm>

#include "logs/reports/report_coverage.h"
#include "logs/reports/report_format.h"
#include "logs/reports/report_search.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/colours.h"

namespace vondrel::logs {
namespace {

using util::chooseText;
using views::TDataS;
using views::TReportData;

// Colours pack red, green and blue into bytes 0, 1 and 2.
constexpr int32_t kOpenedLinkColour = 150 | (150 << 8) | (255 << 16);
constexpr int32_t kNoDataColour = 190;              // dark red
constexpr int32_t kFigureColour = 96 | (96 << 8) | (96 << 16);
// The heading block: labels in their own span, values after them.
constexpr int kLabelWidth = 130;
constexpr int kValueWidth = 300;

// Cell 0 holds the label at x 0 across the label span.
void Label(TDataS& row, const std::string& text) {
  row.cells[0].text = text;
  row.cells[0].left = 0;
  row.cells[0].width = kLabelWidth;
}

// The last cell holds the value to the right of the label span, and a press on it reports `kind`.
void Value(TDataS& row, const std::string& text, int32_t kind) {
  views::TStringX& c = row.cells[views::kMaxColumns - 1];
  c.text = text;
  c.left = kLabelWidth;
  c.width = kValueWidth;
  c.clickKind = kind;
}

}  // namespace

void ReportView::Note(TDataS& row, const std::string& text, int32_t colour, int32_t kind) const {
  // After the value's text, which gives up the rest of its span.
  views::TStringX& value = row.cells[views::kMaxColumns - 1];
  // The value keeps its measured width + 24, capped at kValueWidth. Without metrics it keeps the
  // full 300. A value 180 wide gets 204, and the note starts at 130 + 204 = 334.
  const int used = metrics ? views::TextWidth(*metrics, value.text, views::TextStyle::Normal) + 24 : kValueWidth;
  if (!value.text.empty()) value.width = std::min(kValueWidth, used);
  views::TStringX& c = row.cells[views::kMaxColumns - 2];
  c.text = text;
  c.left = value.text.empty() ? kLabelWidth : kLabelWidth + value.width;
  // The note stretches to the surface's right edge (1000 without an engine) but is never narrower
  // than kValueWidth.
  c.width = std::max(kValueWidth, (engine ? engine->surfaceWidth() : 1000) - c.left);
  c.textColour = colour;
  c.clickKind = kind;
}

ReportView::ReportView(store::ProgramData& data, util::Ui& ui) : data_(data), ui_(ui) {
  // The report definitions are restored from the stored slots.
  reports.ReadSlots(data.reportSlots);
}

int ReportView::Source(int report) const {
  // Report 14 stands for the report its rows were filtered from.
  return report == kReportFilter ? reports[kReportFilter].source : report;
}

TReports* ReportView::Shown() {
  // With an engine the report tab decides; otherwise `chosen` does. A non-positive report gives
  // null.
  const int report = engine ? ReportOfLogTab(engine->modes[views::kModeTrafficReports].currentTab) : chosen;
  return report > 0 ? &reports[report] : nullptr;
}

void ReportView::SetPosition(int report, int32_t position) {
  const int site = engine ? engine->currentSite : -1;
  // With no engine or no valid current site, the position is not stored.
  if (site < 0 || site >= static_cast<int>(data_.sites.size())) return;
  data_.sites[static_cast<size_t>(site)].viewPosition[static_cast<size_t>(TabOf(report))] = position;
}

void ReportView::Choose(int report) {
  chosen = report;
  if (IsLogReport(report) && !reports[report].ready) Create(report);
}

bool ReportView::Create(int report) {
  // The busy hook goes to the set before the computation so it can refuse while another run is
  // active.
  reports.busy = busy;
  // Without an input hook, a default LogReportInput is used.
  const LogReportInput in = input ? input() : LogReportInput{};
  if (!reports.CreateReports(report, in, ReportOptionsFrom(data_.settings), ui_)) return false;
  // Widths and the stored start position are set only after a successful computation.
  UpdateReportSLength(report);
  SetPosition(report, reports[report].scrollPosition);
  return true;
}

void ReportView::Reread() {
  reports.ClearTables();
  // All tables are dropped. Only a log report shown in the report mode is computed again; the
  // others are computed when chosen.
  if (engine && engine->currentMode == views::kModeTrafficReports && IsLogReport(chosen)) Create(chosen);
}

void ReportView::UpdateReportSLength(int report) {
  // Without metrics the existing widths stay. Headings are measured in bold because they are drawn
  // in bold.
  if (!metrics) return;
  TReports& r = reports[report];
  int count = 0, amount = 0;
  for (const TReportData& row : r.rows) {
    const ReportRowText t = FormatReportRow(row, nullptr);
    const auto style = row.IsHeading() ? views::TextStyle::Bold : views::TextStyle::Normal;
    count = std::max(count, views::TextWidth(*metrics, t.count, style));
    amount = std::max(amount, views::TextWidth(*metrics, t.amount, style));
  }
  r.countWidth = count + 7;
  r.amountWidth = amount + 7;
}

void ReportView::Changed(int report) {
  // The slot is written before the recomputation, so the stored definition matches the new table.
  reports.WriteSlot(report, data_.reportSlots);
  Create(report);
  if (engine) engine->UpdateSMN();
}

bool ReportView::ClickCell(const views::CellPress& p) {
  if (p.mode != views::kModeTrafficReports || !p.cell || !p.rowData) return false;
  const int report = engine ? ReportOfLogTab(engine->Current().currentTab) : chosen;
  if (report == 0) return false;
  TReports& r = reports[report];
  // The row is 1-based, so the pressed row's top is (row - 1) row heights; row 3 gives 2 *
  // kRowHeight.
  const int top = (p.row - 1) * views::kRowHeight;
  switch (p.cell->clickKind) {
    case kClickInterval:
      // Report 14's interval is fixed. Other reports are recomputed only when the dialog confirms.
      if (report != kReportFilter && editInterval && editInterval(r.interval)) Changed(report);
      return true;
    case kClickPeriod:
    case kClickType: {
      // The press is consumed even when no drop-down is shown.
      if (report == kReportFilter || !chooseOption) return true;
      const bool period = p.cell->clickKind == kClickPeriod;
      const std::vector<std::string> items = period ? PeriodNames(report) : ReportTypeNames(report);
      // The drop-down opens 3 pixels left of the cell, at the top of the row.
      const int chosenIndex = chooseOption(items, period ? r.period : r.reportType, p.cell->left - 3, top);
      // A cancelled (-1) or out-of-range choice changes nothing.
      if (chosenIndex < 0 || chosenIndex >= static_cast<int>(items.size())) return true;
      int32_t& field = period ? r.period : r.reportType;
      if (field != chosenIndex) {
        field = chosenIndex;
        Changed(report);
      }
      return true;
    }
    case kClickReportRow: {
      // rowRecord is the 0-based table index that Produce stored on the row.
      const int32_t index = p.rowData->rowRecord;
      if (index < 0 || index >= static_cast<int32_t>(r.rows.size())) return true;
      const TReportData& row = r.rows[static_cast<size_t>(index)];
      const int source = Source(report);
      // Traffic rows open the log at their period date; rows with no date do nothing.
      if (source == kReportTraffic) {
        if (jumpToTime && row.periodDate != 0) jumpToTime(row.periodDate);
        return true;
      }
      const TReports& def = reports[report];
      // In the Links view a plain press opens the link, and a Ctrl press falls through to the
      // drill-down.
      if (source == kReportReferrers && def.reportType == kReferrersLinks && !p.mods.ctrl) {
        if (openLink) openLink(row.label);
        return true;
      }
      if (!IsLogReport(source) || !filterLog) return true;
      ReportDrillDown d;
      d.report = source;
      d.period = def.period;
      d.reportType = def.reportType;
      d.label = row.label;
      // The walk goes up from the row above the pressed one and stops at the first period heading.
      // Only the nearest sub-group below that heading is taken.
      for (int32_t i = index; i-- > 0;) {
        const TReportData& h = r.rows[static_cast<size_t>(i)];
        if (h.kind == -3 && d.subGroup.empty() && d.periodDate == 0) {
          // "Google     (12)" becomes "Google". In report 14 a sub-group label ending in ')' is
          // also cut at its first '(' to remove the search report's count.
          d.subGroup = h.label.substr(0, h.label.find("     ("));
          const size_t open = d.subGroup.find('(');  // a search report's own count
          if (open != std::string::npos && d.subGroup.back() == ')') d.subGroup.erase(open);
        }
        if (h.kind == -1) {
          d.periodDate = h.periodDate;
          break;
        }
      }
      filterLog(d);
      return true;
    }
    default: return false;
  }
}

bool ReportView::HeadingPress(const TDataS& row, views::Modifiers mods) {
  TReports* r = Shown();
  if (!r || row.rowRecord < 0 || row.rowRecord >= static_cast<int32_t>(r->rows.size())) return false;
  const int32_t n = static_cast<int32_t>(r->rows.size());
  int32_t found = -1;
  // Ctrl goes to the next heading below, or to the last row. Otherwise the nearest heading at or
  // above the row is taken (with Shift, strictly above), or row 0.
  if (mods.ctrl) {
    for (int32_t i = row.rowRecord + 1; i < n && found < 0; ++i)
      if (r->rows[static_cast<size_t>(i)].IsHeading()) found = i;
    if (found < 0) found = n - 1;
  } else {
    for (int32_t i = mods.shift ? row.rowRecord - 1 : row.rowRecord; i >= 0 && found < 0; --i)
      if (r->rows[static_cast<size_t>(i)].IsHeading()) found = i;
    if (found < 0) found = 0;
  }
  const int report = engine ? ReportOfLogTab(engine->Current().currentTab) : chosen;
  SetPosition(report, found);
  // The stored position takes effect only after the page is rebuilt and repainted.
  if (engine) {
    engine->UpdateSMN();
    engine->CreateDataS();
    engine->Repaint();
  }
  return true;
}

bool ReportView::HeaderPress(int column) {
  TReports* r = Shown();
  if (!r || !r->ready || !engine) return false;
  // A report without a table cannot be sorted.
  return engine->SortReport(r->rows, r->sort, column);
}

int ReportView::ItemCount(int mode, int tab) {
  if (mode != views::kModeTrafficReports) return 0;
  const int report = ReportOfLogTab(tab);
  // A report that is not computed counts 0 items.
  return report > 0 && reports[report].ready ? static_cast<int>(reports[report].rows.size()) : 0;
}

const views::ReportSortState* ReportView::SortState(int mode) {
  if (mode != views::kModeTrafficReports) return nullptr;
  TReports* r = Shown();
  return r && r->ready ? &r->sort : nullptr;
}

void ReportView::HeadingBlock(views::ViewPage& page) {
  const int report = engine ? ReportOfLogTab(engine->modes[views::kModeTrafficReports].currentTab) : chosen;
  if (report == 0) return;
  const TReports& r = reports[report];
  const bool own = report != kReportFilter;  // the search report's definition is fixed
  const int source = Source(report);
  // The Filter row carries a label only.
  if (TDataS* row = page.Add(views::kRowItem)) Label(*row, chooseText(RU("Фильтр:"), "Filter:"));
  if (TDataS* row = page.Add(views::kRowItem)) {
    Label(*row, chooseText(RU("Интервал:"), "Interval:"));
    // Report 14's values are given click kind 0, so they are not clickable.
    Value(*row, util::BigTimeToStr(r.interval, r.period), own ? kClickInterval : 0);
    // An empty report says why, when its interval misses the site's months.
    if (input) {
      const LogReportInput in = input();
      // Without a database there is no note.
      const std::string why = in.db ? NoDataText(r.interval, r.period, *in.db) : std::string();
      if (!why.empty()) Note(*row, why, kNoDataColour, own ? kClickInterval : 0);
    }
  }
  // Period names come from the traffic report for every report. A period outside 0..2 shows an
  // empty value.
  const std::vector<std::string> periods = PeriodNames(kReportTraffic);
  if (TDataS* row = page.Add(views::kRowItem)) {
    Label(*row, chooseText(RU("Тип отчета:"), "Report type:"));
    Value(*row, r.period >= 0 && r.period < 3 ? periods[static_cast<size_t>(r.period)] : std::string(),
          own ? kClickPeriod : 0);
  }
  // The row is added even when it stays blank (Countries, no type names), so the block always has
  // kHeadingRows rows.
  if (TDataS* row = page.Add(views::kRowItem)) {
    const std::vector<std::string> types = ReportTypeNames(source);
    if (source != kReportCountries && !types.empty()) {
      Label(*row, chooseText(RU("Тип отображения:"), "View type:"));
      Value(*row,
            r.reportType >= 0 && r.reportType < static_cast<int>(types.size())
                ? types[static_cast<size_t>(r.reportType)]
                : std::string(),
            own ? kClickType : 0);
      const std::string figure = FigureText(source, r.reportType, r.period);
      if (!figure.empty()) Note(*row, figure, kFigureColour, 0);
    }
  }
}

void ReportView::Produce(int mode, views::TViewMode& view, views::ViewPage& page) {
  if (mode != views::kModeTrafficReports) return;
  HeadingBlock(page);
  const int report = ReportOfLogTab(view.currentTab);
  if (report == 0 || !reports[report].ready) return;
  const TReports& r = reports[report];
  // Widths are replaced only when UpdateReportSLength computed them, which needs metrics.
  if (r.countWidth > 0) view.columns[1].numberWidth = r.countWidth;
  if (r.amountWidth > 0) view.columns[2].numberWidth = r.amountWidth;
  const bool percents = ReportOptionsFrom(data_.settings).percentage;
  const bool links = Source(report) == kReportReferrers && r.reportType == kReferrersLinks;
  HeadingTracker headings(r.rows);
  // Rows start at the scroll top. page.Add returns null when the page is full, and that ends the
  // loop.
  for (size_t i = static_cast<size_t>(std::max(0, view.scrollTop)); i < r.rows.size(); ++i) {
    const TReportData& d = r.rows[i];
    const int32_t kind = d.kind == -3 ? views::kRowSubHeading : d.IsHeading() ? views::kRowGroupHeading : views::kRowItem;
    TDataS* row = page.Add(kind);
    if (!row) break;
    // itemNumber is 1-based for display. rowRecord is the 0-based index that ClickCell and
    // HeadingPress use.
    row->itemNumber = static_cast<int32_t>(i) + 1;
    row->rowRecord = static_cast<int32_t>(i);
    const ReportRowText t = FormatReportRow(d, headings.Above(i));
    row->cells[0].text = d.label;
    row->cells[1].text = t.count;
    row->cells[2].text = t.amount;
    // Only data rows are clickable and get bars. Their percentages are shown only when the
    // percentage setting is on.
    if (!d.IsHeading()) {
      row->cells[0].clickKind = kClickReportRow;
      row->cells[1].barValue = t.countBar;
      row->cells[2].barValue = t.amountBar;
      if (percents) {
        row->cells[1].percent = t.countShare;
        row->cells[2].percent = t.amountShare;
      }
      // Links already opened are drawn in the opened-link colour.
      if (links && linkOpened && linkOpened(d.label)) row->cells[0].textColour = kOpenedLinkColour;
    }
  }
}

int ReportView::FindNext(const views::SearchQuery& query, int tab, int start) {
  const int report = ReportOfLogTab(tab);
  if (report == 0 || !reports[report].ready) return -1;
  const int found = FindReportRow(reports[report].rows, query.text, start);
  if (found > 0 && engine) {
    // The match becomes the cursor; the page starts one row above it.
    views::TViewMode& m = engine->modes[views::kModeTrafficReports];
    m.currentItem = found;
    // found is 1-based, so found - 2 is the 0-based index of the row above the match: found = 10
    // gives scrollTop 8.
    m.scrollTop = std::max(0, found - 2);
    SetPosition(report, m.scrollTop);
  }
  return found;
}

int ReportView::Filter(const views::SearchQuery& query, int tab) {
  const int report = ReportOfLogTab(tab);
  if (report == 0 || !reports[report].ready) return 0;
  std::vector<TReportData> rows = FilterReport(reports[report].rows, query.text);
  // Report 14 is left unchanged when nothing matches.
  if (rows.empty()) {
    ui_.SetStatus(chooseText(RU("Совпадений не найдено"), "No match found"));
    return 0;
  }
  TReports& f = reports[kReportFilter];
  // Filtering report 14 itself keeps the definition and source from the first filter and replaces
  // only its rows.
  if (report != kReportFilter) {
    const TReports& from = reports[report];
    f.period = from.period;
    f.reportType = from.reportType;
    f.interval = from.interval;
    f.source = report;
  }
  f.rows = std::move(rows);
  // Earlier sort marks no longer describe the rebuilt rows.
  f.sort.fill(views::kSortNone);
  f.ready = true;
  UpdateReportSLength(kReportFilter);
  chosen = kReportFilter;
  const int count = static_cast<int>(f.rows.size());
  if (engine) {
    views::ShowFilterEntry(engine->logStrip);
    // The view switches to report 14's tab and rebuilds the page from its start.
    engine->modes[views::kModeTrafficReports].currentTab = TabOf(kReportFilter);
    engine->CreateDataSBegin(views::kModeTrafficReports);
  }
  // The count includes the kept headings.
  return count;
}

void ReportHeaderInteraction::MouseDownDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers mods,
                                             int x, int y) {
  if (button == views::MouseButton::Left && e.currentMode == views::kModeTrafficReports) {
    const views::RowColumn rc = e.GetXYDataS(x, y);
    // rc.row is 1-based into the page rows. A press on a header row is consumed even when sorting
    // is refused.
    if (rc.row >= 1 && rc.row <= e.page.used && e.page.rows[rc.row - 1].rowKind == views::kRowHeader) {
      view_.HeaderPress(rc.column);
      return;
    }
  }
  inner_.MouseDownDataS(e, button, mods, x, y);
}

}  // namespace vondrel::logs
