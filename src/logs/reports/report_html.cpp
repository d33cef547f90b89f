/*
 * Renders a report as a standalone UTF-8 HTML page: a heading table, line charts for the Traffic
 * report, then the rows table with inline SVG bars. ReportAsHtml drives the page, taking each
 * row's texts from FormatReportRow with HeadingTracker supplying the heading above it. Every text
 * passes through HtmlText, which converts from windows-1251 and escapes markup. Charts splits the
 * Traffic rows at headings into one chart per period.
 */
#include "logs/reports/report_html.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "logs/reports/report_format.h"
#include "logs/reports/report_text.h"
#include "util/cp1251.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using util::chooseText;

// The tr rules apply to the class that ReportRowKindName gives each row, plus the extra sub class
// for rows under a subgroup.
constexpr char kStyle[] = R"(
body { font: 14px/1.35 "DejaVu Sans", Arial, sans-serif; color: #1d2430; margin: 24px; background: #fff; }
h1 { font-size: 20px; margin: 0 0 12px; }
h1 .site { color: #5a6475; font-weight: normal; }
table.heading { border-collapse: collapse; margin-bottom: 16px; }
table.heading th { text-align: left; font-weight: normal; color: #5a6475; padding: 1px 16px 1px 0; }
table.heading td { font-weight: bold; }
section.charts { display: flex; flex-wrap: wrap; gap: 12px 24px; margin-bottom: 16px; }
figure { margin: 0; }
figcaption { font-weight: bold; margin-bottom: 2px; }
figcaption .key { font-weight: normal; font-size: 12px; margin-left: 12px; }
.visitors { color: #2f6fcf; } .traffic { color: #d9772b; }
table.report { border-collapse: collapse; min-width: 720px; }
table.report th { text-align: left; border-bottom: 2px solid #c8ced8; padding: 3px 6px; }
table.report td { padding: 2px 6px; border-bottom: 1px solid #eceff3; white-space: nowrap; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
td.bar { width: 170px; }
td.bar svg { vertical-align: middle; }
td.bar .share { display: inline-block; width: 40px; text-align: right; font-size: 12px; color: #5a6475; }
td.label { white-space: normal; max-width: 640px; overflow-wrap: anywhere; }
tr.period td { background: #e3e9f3; font-weight: bold; border-bottom: 1px solid #c8ced8; }
tr.subgroup td { background: #f2f4f8; font-style: italic; }
tr.subgroup td.label { padding-left: 20px; }
tr.row td.label { padding-left: 20px; }
tr.row.sub td.label { padding-left: 36px; }
p.made { color: #8a93a3; font-size: 12px; margin-top: 16px; }
)";

// Chart size in SVG units and the plot margins inside it; the bottom margin leaves room for the
// labels drawn at base+16, that is y 166.
constexpr int kChartWidth = 600, kChartHeight = 180;
constexpr int kPlotLeft = 10, kPlotRight = 10, kPlotTop = 10, kPlotBottom = 30;

// One decimal keeps the point lists short; snprintf uses the current C locale's decimal point.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// A bar of `thousandths` of its full width, then the share text.
std::string BarCell(int32_t thousandths, int32_t share, const char* colour) {
  // The viewBox is 1000 wide and preserveAspectRatio none stretches it to 120 pixels, so a
  // thousandths value serves directly as the rect width, and 247 fills about a quarter.
  std::string out = "<td class=\"bar\"><svg width=\"120\" height=\"12\" viewBox=\"0 0 1000 12\" "
                    "preserveAspectRatio=\"none\" aria-hidden=\"true\"><rect width=\"1000\" height=\"12\" "
                    "fill=\"#eef1f5\"/>";
  if (thousandths > 0)
    out += "<rect width=\"" + std::to_string(thousandths) + "\" height=\"12\" fill=\"" + colour + "\"/>";
  out += "</svg><span class=\"share\">";
  // A negative share, meaning no heading total, leaves the span empty.
  if (share >= 0) out += std::to_string(share) + "%";
  return out + "</span></td>";
}

// The polyline of `values` scaled to the plot area against `max`.
std::string Line(const std::vector<double>& values, double max, const char* colour) {
  // The plot area is 580 by 140. Points spread evenly from x 10 to 590, and y rises from the
  // baseline at 150 until the largest value reaches 10. A single value sits at x 300, and a max of
  // zero keeps every point on the baseline.
  const double w = kChartWidth - kPlotLeft - kPlotRight, h = kChartHeight - kPlotTop - kPlotBottom;
  const size_t n = values.size();
  std::string points;
  for (size_t i = 0; i < n; ++i) {
    const double x = kPlotLeft + (n > 1 ? w * static_cast<double>(i) / static_cast<double>(n - 1) : w / 2);
    const double y = kPlotTop + h - (max > 0 ? values[i] / max * h : 0);
    if (i) points += ' ';
    points += Number(x) + "," + Number(y);
  }
  return "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"2\" points=\"" + points +
         "\"/>";
}

// One period of the Traffic report: its rows' visitors and traffic as two
// lines, each against its own largest value, the row labels below.
std::string Chart(const std::string& caption, const std::vector<const views::TReportData*>& rows) {
  std::vector<double> counts, amounts;
  double maxCount = 0, maxAmount = 0;
  for (const views::TReportData* r : rows) {
    counts.push_back(r->kind);
    // Negative amounts are drawn as zero. Visitors and traffic each scale to their own maximum,
    // which the caption key names.
    amounts.push_back(std::max(0.0, r->amount));
    maxCount = std::max(maxCount, counts.back());
    maxAmount = std::max(maxAmount, amounts.back());
  }
  std::string out = "<figure><figcaption>" + HtmlText(caption) + "<span class=\"key visitors\">&#9632; " +
                    HtmlText(chooseText(RU("Посетители"), "Visitors")) + " (max " +
                    std::to_string(static_cast<int64_t>(maxCount)) + ")</span><span class=\"key traffic\">&#9632; " +
                    HtmlText(chooseText(RU("Трафик"), "Traffic")) + " (max " +
                    HtmlText(util::SizeToStr(static_cast<int64_t>(maxAmount))) + ")</span></figcaption>";
  out += "<svg width=\"" + std::to_string(kChartWidth) + "\" height=\"" + std::to_string(kChartHeight) +
         "\" viewBox=\"0 0 " + std::to_string(kChartWidth) + " " + std::to_string(kChartHeight) +
         "\" role=\"img\" font-size=\"10\" font-family=\"DejaVu Sans, Arial, sans-serif\">";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#fbfcfd\" stroke=\"#dde2ea\"/>";
  const int base = kChartHeight - kPlotBottom;
  // Three guide lines at the top, middle and baseline, at y 10, 80 and 150, with the baseline
  // drawn darker.
  for (int k = 0; k <= 2; ++k) {
    const int y = kPlotTop + (base - kPlotTop) * k / 2;
    out += "<line x1=\"" + std::to_string(kPlotLeft) + "\" x2=\"" + std::to_string(kChartWidth - kPlotRight) +
           "\" y1=\"" + std::to_string(y) + "\" y2=\"" + std::to_string(y) + "\" stroke=\"" +
           (k == 2 ? "#9aa3b2" : "#e6e9ef") + "\"/>";
  }
  out += Line(amounts, maxAmount, "#d9772b");
  out += Line(counts, maxCount, "#2f6fcf");
  // At most about eight labels under the axis.
  const size_t n = rows.size();
  // (n+7)/8 is n/8 rounded up, so 31 rows give a step of 4 and labels at rows 0, 4, ..., 28.
  const size_t step = std::max<size_t>(1, (n + 7) / 8);
  const double w = kChartWidth - kPlotLeft - kPlotRight;
  for (size_t i = 0; i < n; i += step) {
    const double x = kPlotLeft + (n > 1 ? w * static_cast<double>(i) / static_cast<double>(n - 1) : w / 2);
    // The first label is anchored at its start and the last at its end so neither runs off the
    // chart; the last row gets a label only when it falls on a step.
    const char* anchor = i == 0 ? "start" : i + step >= n && i == n - 1 ? "end" : "middle";
    out += "<text x=\"" + Number(x) + "\" y=\"" + std::to_string(base + 16) + "\" text-anchor=\"" + anchor +
           "\" fill=\"#5a6475\">" + HtmlText(rows[i]->label) + "</text>";
  }
  return out + "</svg></figure>\n";
}

// The Traffic report's periods, each as one chart (a period of one row makes none).
std::string Charts(const TReports& r, const std::string& reportName) {
  std::string out;
  std::string caption = reportName;
  std::vector<const views::TReportData*> rows;
  // Emits the gathered rows as one chart only when there are at least two, then starts a new
  // group.
  auto close = [&] {
    if (rows.size() >= 2) out += Chart(caption, rows);
    rows.clear();
  };
  for (const views::TReportData& row : r.rows) {
    if (row.IsHeading()) {
      close();
      // Each heading starts a period and its trimmed label becomes that chart's caption; rows
      // before the first heading take the report name.
      caption = row.label;
      // The count suffix "     (n)" of a heading stays in the table.
      const size_t cut = caption.find("     (");
      if (cut != std::string::npos) caption.resize(cut);
    } else {
      rows.push_back(&row);
    }
  }
  close();
  // No section at all when no period had two rows.
  return out.empty() ? out : "<section class=\"charts\">\n" + out + "</section>\n";
}

}  // namespace

std::string HtmlText(const std::string& cp1251) {
  // Escaping happens on the UTF-8 text after conversion, so multi-byte sequences pass through
  // unchanged.
  std::string printable = PrintableLabel(cp1251);
  for (char& c : printable)  // the one byte cp1251 leaves unassigned would be a C1 control
    if (static_cast<unsigned char>(c) == 0x98) c = '?';
  const std::string utf8 = util::Cp1251ToUtf8(printable);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    // Escapes the five characters that are special in element text and in single- or double-quoted
    // attributes, so the result fits either place.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ReportAsHtml(int report, const TReports& r, const std::string& site) {
  const std::string name = ReportName(report);
  std::string title = "Vondrel: ";
  if (!site.empty()) title += site + " - ";
  title += name;

  // The page language follows the interface language: 1 is English, any other value Russian.
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + std::string(util::interfaceLanguage == 1 ? "en" : "ru") +
                    "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"generator\" content=\"Vondrel\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
                    HtmlText(title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";
  out += "<h1>" + HtmlText(name);
  if (!site.empty()) out += " <span class=\"site\">" + HtmlText(site) + "</span>";
  out += "</h1>\n<table class=\"heading\">\n";
  // Each label/value pair from ReportHeading becomes one row of the heading table.
  for (const auto& [label, value] : ReportHeading(report, r))
    out += "<tr><th>" + HtmlText(label) + "</th><td>" + HtmlText(value) + "</td></tr>\n";
  out += "</table>\n";
  if (report == kReportTraffic) out += Charts(r, name);

  // The rows' amounts are in the size unit of the view: the page names it.
  const char* unit = util::sizeUnit == 1048576 ? "MB" : util::sizeUnit == 1024 ? "KB" : "Byte";
  // Any unit size other than 1024 or 1048576 is labelled Byte.
  out += "<table class=\"report\">\n<thead><tr><th></th><th colspan=\"2\">" +
         HtmlText(chooseText(RU("Посетители"), "Visitors")) + "</th><th colspan=\"2\">" +
         HtmlText(chooseText(RU("Трафик"), "Traffic")) + ", " + unit + "</th></tr></thead>\n<tbody>\n";
  // One tracker serves the whole loop and is asked with ascending i, so headings are found in a
  // single pass.
  HeadingTracker headings(r.rows);
  bool underSubGroup = false;
  char numbers[96];
  for (size_t i = 0; i < r.rows.size(); ++i) {
    const views::TReportData& row = r.rows[i];
    const ReportRowText t = FormatReportRow(row, headings.Above(i));
    const char* kind = ReportRowKindName(row);
    // A row of kind -3 sets the subgroup flag and any other heading clears it; while the flag is
    // set, only non-heading rows take the extra sub class.
    if (row.kind == -3) underSubGroup = true;
    else if (row.IsHeading()) underSubGroup = false;
    // This text begins with the quote that closes data-kind. The data attributes carry the raw
    // count (count for headings, kind for data rows) and the amount rounded to whole units, so
    // 1536.6 gives 1537.
    std::snprintf(numbers, sizeof numbers, "\" data-count=\"%d\" data-amount=\"%.0f\">",
                  row.IsHeading() ? row.count : row.kind, std::round(row.amount));
    out += "<tr class=\"" + std::string(kind) + (!row.IsHeading() && underSubGroup ? " sub" : "") +
           "\" data-kind=\"" + kind + numbers;
    out += "<td class=\"label\">" + HtmlText(row.label) + "</td><td class=\"num\">" + HtmlText(t.count) + "</td>";
    // Headings show no bars; the empty cells keep the five-column layout.
    if (row.IsHeading()) {
      out += "<td></td><td class=\"num\">" + HtmlText(t.amount) + "</td><td></td>";
    } else {
      out += BarCell(t.countBar, t.countShare, "#2f6fcf");
      out += "<td class=\"num\">" + HtmlText(t.amount) + "</td>";
      out += BarCell(t.amountBar, t.amountShare, "#d9772b");
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n<p class=\"made\">Vondrel</p>\n</body>\n</html>\n";
  return out;
}

}  // namespace vondrel::logs
