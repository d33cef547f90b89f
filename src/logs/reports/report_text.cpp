/*
 * Renders a computed report as aligned plain text or as CSV. Labels stay in cp1251 while column
 * widths are measured and padded, and each cell is converted to UTF-8 only as it is written.
 * FormatReportRow with a HeadingTracker supplies each row's formatted count, amount and shares.
 * PrintableLabel cleans every label before output. ReportHeading gives the lines of the heading
 * block above the text table.
 */
#include "logs/reports/report_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "logs/reports/report_format.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using util::chooseText;

std::string Pad(const std::string& cp1251, size_t width, bool right) {
  // The fill is counted in cp1251 bytes, one per character. After conversion a Cyrillic letter
  // takes two UTF-8 bytes, so padding after conversion would misalign the columns.
  const std::string fill(width > cp1251.size() ? width - cp1251.size() : 0, ' ');
  return util::Cp1251ToUtf8(right ? fill + cp1251 : cp1251 + fill);
}

// A negative share means the row has none, and the cell is left empty.
std::string ShareText(int32_t share) { return share < 0 ? std::string() : std::to_string(share) + "%"; }

std::string CsvField(const std::string& cp1251) {
  const std::string s = util::Cp1251ToUtf8(PrintableLabel(cp1251));
  // Fields holding a comma or quote are quoted with inner quotes doubled: a"b,c becomes "a""b,c".
  // Line ends were already turned into '?' by PrintableLabel, so no field spans lines.
  if (s.find_first_of(",\"") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

const char* ReportRowKindName(const views::TReportData& row) {
  // Kind -3 is a sub-group; any other heading is written as a period.
  return row.kind == -3 ? "subgroup" : row.IsHeading() ? "period" : "row";
}

std::string PrintableLabel(const std::string& cp1251) {
  std::string out = cp1251;
  // Bytes below 0x20 and 0x7F become '?'. Bytes from 0x80 up are cp1251 letters and are kept.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

std::vector<std::pair<std::string, std::string>> ReportHeading(int report, const TReports& r) {
  std::vector<std::pair<std::string, std::string>> lines;
  // The sales reports count their periods from the month.
  const int style = IsSalesReport(report) ? r.period + kByMonth : r.period;
  lines.emplace_back(chooseText(RU("Интервал:"), "Interval:"), util::BigTimeToStr(r.interval, style));
  const std::vector<std::string> periods = PeriodNames(report);
  // A period or type index outside the name list leaves that line out. Countries never gets a
  // view-type line.
  if (r.period >= 0 && r.period < static_cast<int>(periods.size()))
    lines.emplace_back(chooseText(RU("Тип отчета:"), "Report type:"), periods[static_cast<size_t>(r.period)]);
  const std::vector<std::string> types = ReportTypeNames(report);
  if (report != kReportCountries && r.reportType >= 0 && r.reportType < static_cast<int>(types.size()))
    lines.emplace_back(chooseText(RU("Тип отображения:"), "View type:"), types[static_cast<size_t>(r.reportType)]);
  return lines;
}

std::string ReportAsText(int report, const TReports& r) {
  std::string out;
  auto line = [&out](const std::string& label, const std::string& value) {
    // Heading labels are padded to 18 cp1251 characters, so the values line up.
    out += Pad(label, 18, false) + util::Cp1251ToUtf8(value) + "\n";
  };
  for (const auto& [label, value] : ReportHeading(report, r)) line(label, value);
  out += "\n";

  struct Cells {
    std::string label, count, countShare, amount, amountShare, second;
  };
  const bool money = IsSalesReport(report);
  // The profit column is filled for sales reports other than kReportMoney.
  const bool profit = money && report != kReportMoney;
  std::vector<Cells> cells;
  cells.reserve(r.rows.size());
  HeadingTracker headings(r.rows);
  bool underSubGroup = false, underHeading = false;
  for (size_t i = 0; i < r.rows.size(); ++i) {
    const views::TReportData& row = r.rows[i];
    const ReportRowText t = FormatReportRow(row, headings.Above(i), money);
    std::string indent;
    // Indentation: a period heading gets none and resets the sub-group state. A sub-group gets 2
    // spaces. A data row gets 4 spaces under a sub-group, 2 under a period heading only, and 0
    // before any heading.
    if (row.kind == -1) {
      underHeading = true;
      underSubGroup = false;
    } else if (row.kind == -3) {
      underSubGroup = true;
      indent = "  ";
    } else {
      indent = std::string(underSubGroup ? 4 : underHeading ? 2 : 0, ' ');
    }
    cells.push_back({indent + PrintableLabel(row.label), t.count, ShareText(t.countShare), t.amount, ShareText(t.amountShare),
                     profit ? t.second : std::string()});
  }
  // Column widths are the longest cp1251 cell per column; the label width includes its indent.
  size_t w[6] = {0, 0, 0, 0, 0, 0};
  for (const Cells& c : cells) {
    w[0] = std::max(w[0], c.label.size());
    w[1] = std::max(w[1], c.count.size());
    w[2] = std::max(w[2], c.countShare.size());
    w[3] = std::max(w[3], c.amount.size());
    w[4] = std::max(w[4], c.amountShare.size());
    w[5] = std::max(w[5], c.second.size());
  }
  for (const Cells& c : cells) {
    std::string l = Pad(c.label, w[0], false) + "  " + Pad(c.count, w[1], true) + " " + Pad(c.countShare, w[2], true) +
                    "  " + Pad(c.amount, w[3], true) + " " + Pad(c.amountShare, w[4], true) +
                    "  " + Pad(c.second, w[5], true);
    while (!l.empty() && l.back() == ' ') l.pop_back();
    out += l + "\n";
  }
  return out;
}

std::string ReportAsCsv(const TReports& r, bool profit) {
  std::string out = profit ? "kind,label,count,amount,count_share,amount_share,period,profit\n"
                           : "kind,label,count,amount,count_share,amount_share,period\n";
  HeadingTracker headings(r.rows);
  char buf[64];
  for (size_t i = 0; i < r.rows.size(); ++i) {
    const views::TReportData& row = r.rows[i];
    const ReportRowText t = FormatReportRow(row, headings.Above(i));
    out += ReportRowKindName(row);
    out += ',' + CsvField(row.label);
    // The amount is rounded to a whole number.
    std::snprintf(buf, sizeof buf, ",%d,%.0f,", row.IsHeading() ? row.count : row.kind, std::round(row.amount));
    out += buf;
    out += (t.countShare < 0 ? std::string() : std::to_string(t.countShare)) + ',';
    out += t.amountShare < 0 ? std::string() : std::to_string(t.amountShare);
    out += ',';
    // A periodDate of 0 means the row has no date, and the field stays empty.
    if (row.periodDate != 0) out += util::FormatDateTime("yyyy-mm-dd", row.periodDate);
    if (profit) {
      // The profit column holds row.second rounded to a whole number.
      std::snprintf(buf, sizeof buf, ",%.0f", std::round(row.second));
      out += buf;
    }
    out += '\n';
  }
  return out;
}

}  // namespace vondrel::logs
