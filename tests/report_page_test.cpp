// vondrel-cli report --html on the demo data folder: each page, read back by
// Python's own HTML parser (tests/tools/check_report_page.py), holds the rows
// and period totals of the CSV that the same run printed.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

using testing::TempDir;

// Builds the demo data folder, then runs each case with both CSV and HTML output and has the
// Python checker compare the page with the CSV.
TEST(ReportPage, CliPagesHoldTheRowsOfTheirCsv) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "needs /usr/bin/python3";
  const std::string checker = std::string(VONDREL_SOURCE_DIR) + "/tests/tools/check_report_page.py";
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  ASSERT_EQ(testing::RunProgram(cli, {"--data", data, "demo"}).code, 0);

  // charts tells whether the page should hold charts. The checker prints "charts 0" when it finds
  // none.
  const struct {
    std::vector<std::string> args;
    bool charts;
  } cases[] = {
      {{"traffic", "--all", "--period", "day"}, true},
      {{"traffic", "--all", "--period", "month", "--type", "Visitors by Hours"}, true},
      {{"files", "--all", "--period", "month", "--type", "All"}, false},
      {{"referrers", "--all", "--type", "Links", "--show-small"}, false},
      {{"search", "--all", "--type", "Words by Engines", "--show-small"}, false},
      {{"agents", "--all", "--type", "Original", "--period", "year"}, false},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--data", data, "report", "demo.example"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The CSV goes to stdout while the page is written to r.html, so one run gives the checker
    // both.
    args.insert(args.end(), {"--csv", "--html", dir.file("r.html")});
    const testing::ProgramRun run = testing::RunProgram(cli, args);
    ASSERT_EQ(run.code, 0) << c.args[0] << run.err;
    // The same r.csv and r.html are overwritten by each case.
    testing::WriteAll(dir.file("r.csv"), run.out);
    const testing::ProgramRun check =
        testing::RunProgram("/usr/bin/python3", {checker, dir.file("r.html"), dir.file("r.csv")});
    EXPECT_EQ(check.code, 0) << c.args[0] << " " << c.args.back() << "\n" << check.err;
    // Requiring more than two lines keeps a near-empty report from passing the comparison.
    EXPECT_GT(std::count(run.out.begin(), run.out.end(), '\n'), 2) << c.args[0];
    EXPECT_EQ(check.out.find("charts 0\n") == std::string::npos, c.charts) << c.args[0] << check.out;
  }
  // A page that cannot be written fails the command.
  EXPECT_EQ(testing::RunProgram(cli, {"--data", data, "report", "demo.example", "countries", "--html",
                                      dir.file("no/such/r.html")})
                .code,
            1);
  // Unset so that later tests in this process do not inherit these folders.
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vondrel
