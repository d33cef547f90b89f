// The report page: escaping of the texts that come from the logs, and a page
// of hand-made rows (hostile labels, Russian text, sub-groups) read back by
// Python's HTML parser and checked against the CSV of the same report.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "logs/reports/report_html.h"
#include "logs/reports/report_text.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

using views::TReportData;

// The source tree: $VONDREL_SOURCE, else the tree this test was built from.
std::string SourceRoot() {
  if (const char* env = std::getenv("VONDREL_SOURCE"); env && *env) return env;
  return VONDREL_SOURCE_DIR;
}

TReportData Row(const std::string& label, int32_t kind, int32_t count, double amount) {
  TReportData d;
  d.label = label;
  d.kind = kind;
  d.count = count;
  d.amount = amount;
  return d;
}

// Headings carry their rows' sums; data rows the report's bar scales.
TReports Report(std::vector<TReportData> rows) {
  TReports r;
  r.interval.all = 1;
  r.period = kByMonth;
  int32_t maxCount = 0;
  double maxAmount = 0;
  for (const TReportData& d : rows)
    if (!d.IsHeading()) {
      maxCount = std::max(maxCount, d.kind);
      maxAmount = std::max(maxAmount, d.amount);
    }
  for (TReportData& d : rows)
    if (!d.IsHeading()) {
      d.maxCount = maxCount;
      d.maxAmount = maxAmount;
    }
  r.rows = std::move(rows);
  r.ready = true;
  return r;
}

TEST(ReportHtml, EscapesEveryTextFromTheLogs) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a&b \"c\" 'd'", "a&amp;b &quot;c&quot; &#39;d&#39;"},
      {"line\r\nbreak\x1b[31m", "line??break?[31m"},
      {RU("Москва"), "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
      {"&amp;", "&amp;amp;"},
      {"a\x98z", "a?z"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlText(c.in), c.out) << c.in;
}

TEST(ReportHtml, PageHoldsTheCsvRowsForAnIndependentParser) {
  util::interfaceLanguage = 1;
  util::sizeUnit = 1024;
  const std::string hostile = "<img src=http://x/a.png onerror=alert(1)>";
  TReports r = Report({
      Row("January 2024     (3)", -1, 9, 7000),
      Row(RU("Россия") + " & \"friends\"", 5, 0, 4000),
      Row(hostile, 3, 0, 2000),
      Row("</td></tr></table><script>x()</script>", 1, 0, 1000),
      Row("February 2024     (3)", -1, 7, 1112),
      Row("Files", -3, 0, 0),
      Row("only\x07one", 2, 0, 512),
      Row("html, php, ...     (2)", -3, 5, 600),
      Row("/index.php?a=1&b=<2>", 4, 0, 500),
      Row("/", 1, 0, 100),
  });
  const std::string page = ReportAsHtml(kReportFiles, r, "x<y>.com");
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>Vondrel: x&lt;y&gt;.com - Files</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("<th>Interval:</th><td>All time</td>"), std::string::npos) << page;
  EXPECT_NE(page.find("<th colspan=\"2\">Traffic, KB</th>"), std::string::npos) << page;

  const std::string script = SourceRoot() + "/tests/tools/check_report_page.py";
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "needs /usr/bin/python3";
  testing::TempDir dir;
  testing::WriteAll(dir.file("r.html"), page);
  testing::WriteAll(dir.file("r.csv"), ReportAsCsv(r));
  const testing::ProgramRun run = testing::RunProgram("/usr/bin/python3", {script, dir.file("r.html"), dir.file("r.csv")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "rows 10 charts 0\n") << run.err;

  // The checker itself fails a page whose heading total is off.
  r.rows[0].count = 10;
  testing::WriteAll(dir.file("r.html"), ReportAsHtml(kReportFiles, r, ""));
  testing::WriteAll(dir.file("r.csv"), ReportAsCsv(r));
  const testing::ProgramRun bad = testing::RunProgram("/usr/bin/python3", {script, dir.file("r.html"), dir.file("r.csv")});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("heading 'January 2024     (3)' says 10/7000"), std::string::npos) << bad.err;
}

TEST(ReportHtml, TrafficPeriodsBecomeLineCharts) {
  util::interfaceLanguage = 1;
  std::vector<TReportData> rows = {Row("January 2024     (3)", -1, 6, 600)};
  for (int d = 1; d <= 3; ++d) rows.push_back(Row(std::to_string(d) + "  -  Mon", d, 0, d * 100.0));
  rows.push_back(Row("February 2024", -1, 0, 0));  // a period of one row makes no chart
  rows.push_back(Row("1  -  Thu", 4, 0, 50));
  const std::string page = ReportAsHtml(kReportTraffic, Report(rows), "x.com");
  size_t charts = 0, lines = 0;
  for (size_t at = page.find("<figure>"); at != std::string::npos; at = page.find("<figure>", at + 1)) ++charts;
  for (size_t at = page.find("<polyline"); at != std::string::npos; at = page.find("<polyline", at + 1)) ++lines;
  EXPECT_EQ(charts, 1u);
  EXPECT_EQ(lines, 2u);  // visitors and traffic
  // Visitors 1, 2, 3 against their largest over a plot from y 10 to 150:
  // a third, two thirds and the top.
  EXPECT_NE(page.find("points=\"10.0,103.3 300.0,56.7 590.0,10.0\""), std::string::npos) << page;
  EXPECT_NE(page.find("<figcaption>January 2024<span"), std::string::npos);
}

}  // namespace
}  // namespace vondrel::logs
