/*
 * Builds a demo data folder in a temporary directory through MakeDemo and checks what a newcomer
 * would see there. A country table is first placed in prog/, which Options names as the program
 * folder, so that MakeDemo can install it. Reports are then computed by month over all time, and
 * their rows, sums and distinct labels are checked. The generated log files are scanned for
 * returning clients, and the mail files are reloaded to check the folders, the mail count and the
 * one attachment.
 */
#include "core/demo_data.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/site_report.h"
#include "mail/attachments.h"
#include "mail/mail_files.h"
#include "logs/classify/country_build.h"
#include "logs/reports/report_names.h"
#include "logs/sites/site_ops.h"
#include "testing/run_program.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/scoped_globals_test.h"

namespace vondrel::core {
namespace {

using testing::TempDir;
using testing::WriteAll;

// The country table the program brings along when it is built beside the
// tests (scripts/country-data); else one of the same ranges for the
// networks the demo draws from, as the public data gives them.
void BringCountryTable(const TempDir& dir) {
  // BesideTests gives an empty path when no built table lies beside the tests; in that case the
  // table is built from the two source files below.
  const std::string real = testing::BesideTests("country.dat");
  if (!real.empty()) {
    std::filesystem::copy_file(real, dir.file("prog/country.dat"));
    return;
  }
  // The names file gives each country its codes under a header row, and the ranges file names each
  // range's country by its two-letter code.
  WriteAll(dir.file("src/country-name.txt"),
           "Number;Name;x;Full name;;;Code;Code3\n"
           "643;Russian Federation;;Russian Federation;;;RU;RUS\n804;Ukraine;;Ukraine;;;UA;UKR\n"
           "112;Belarus;;Belarus;;;BY;BLR\n398;Kazakhstan;;Kazakhstan;;;KZ;KAZ\n"
           "276;Germany;;Germany;;;DE;DEU\n840;United States;;United States;;;US;USA\n"
           "826;United Kingdom;;United Kingdom;;;GB;GBR\n250;France;;France;;;FR;FRA\n"
           "380;Italy;;Italy;;;IT;ITA\n156;China;;China;;;CN;CHN\n");
  // from, to, code, sorted by address: the public ranges around the demo's networks.
  WriteAll(dir.file("src/ip-to-country.csv"),
           "\"42205184\",\"42467327\",\"KZ\"\n"      // 2.132.0.0 - 2.135.255.255
           "\"100662272\",\"100663295\",\"RU\"\n"    // 5.255.252.0 - 5.255.255.255
           "\"624492544\",\"624558079\",\"UA\"\n"    // 37.57.0.0 - 37.57.255.255
           "\"1093992448\",\"1094531071\",\"US\"\n"  // 65.53.0.0 - 65.61.55.255
           "\"1123610112\",\"1123651583\",\"US\"\n"  // 66.248.238.0 - 66.249.143.255
           "\"1224736768\",\"1241642239\",\"US\"\n"  // 73.0.0.0 - 74.1.244.255
           "\"1406926848\",\"1406935039\",\"IT\"\n"  // 83.220.0.0 - 83.220.31.255
           "\"1440088064\",\"1440251903\",\"DE\"\n"  // 85.214.0.0 - 85.216.127.255
           "\"1442840576\",\"1444937727\",\"GB\"\n"  // 86.0.0.0 - 86.31.255.255
           "\"1509949440\",\"1514143743\",\"FR\"\n"  // 90.0.0.0 - 90.63.255.255
           "\"1526726656\",\"1531183103\",\"DE\"\n"  // 91.0.0.0 - 91.67.255.255
           "\"1595408384\",\"1595998207\",\"RU\"\n"  // 95.24.0.0 - 95.32.255.255
           "\"1600946176\",\"1600978943\",\"RU\"\n"  // 95.108.128.0 - 95.108.255.255
           "\"1845231616\",\"1845297151\",\"RU\"\n"  // 109.252.0.0 - 109.252.255.255
           "\"2637630912\",\"2637654783\",\"US\"\n"  // 157.55.13.192 - 157.55.106.255
           "\"2955149312\",\"2955411455\",\"UA\"\n"  // 176.36.0.0 - 176.39.255.255
           "\"2956656640\",\"2956722175\",\"RU\"\n"  // 176.59.0.0 - 176.59.255.255
           "\"2990538752\",\"2991063039\",\"RU\"\n"  // 178.64.0.0 - 178.71.255.255
           "\"2994208768\",\"2994733055\",\"BY\"\n"  // 178.120.0.0 - 178.127.255.255
           "\"3024879616\",\"3025141759\",\"CN\"\n"  // 180.76.0.0 - 180.79.255.255
           "\"3164733440\",\"3164798975\",\"RU\"\n"  // 188.162.0.0 - 188.162.255.255
           "\"3645210624\",\"3645214719\",\"RU\"\n"); // 217.69.128.0 - 217.69.143.255
  // ASSERT only leaves this helper, so the test itself checks afterwards that prog/country.dat
  // exists.
  ASSERT_EQ(logs::BuildCountryDat(dir.file("src/"), dir.file("prog/country.dat")).error, "");
}

// Opened with write and create, as MakeDemo requires. prog/ is the program folder where the demo
// looks for country.dat, and the lock file and temporary folder also stay inside the temporary
// directory.
HeadlessOptions Options(const TempDir& dir) {
  HeadlessOptions o;
  o.dataFolder = dir.file("Data");
  o.write = true;
  o.create = true;
  o.lockPath = dir.file("Vondrel.lock");
  o.env.programFolder = dir.file("prog/");
  o.env.systemTempFolder = dir.file("tmp/");
  return o;
}

// The data rows of a report over all time, by month, no row left out.
std::vector<views::TReportData> Rows(HeadlessData& h, int site, int report, int type, testing::ScriptedUi& ui) {
  logs::TReports r;
  r.period = logs::kByMonth;
  r.reportType = type;
  // Setting all to 1 selects all time instead of a default interval, so every generated month is
  // counted.
  r.interval.all = 1;
  logs::ReportOptions options;
  options.hideSmall = false;
  EXPECT_TRUE(ComputeSiteReport(h, site, report, r, options, ui));
  std::vector<views::TReportData> rows;
  for (const views::TReportData& row : r.rows)
    if (!row.IsHeading()) rows.push_back(row);
  return rows;
}

int64_t CountSum(const std::vector<views::TReportData>& rows) {
  int64_t sum = 0;
  for (const views::TReportData& row : rows) sum += row.count;
  return sum;
}

// A set, so a label that recurs in several months counts once; for example, the same phrase in all
// three months gives one label.
std::set<std::string> Labels(const std::vector<views::TReportData>& rows) {
  std::set<std::string> labels;
  for (const views::TReportData& row : rows) labels.insert(row.label);
  return labels;
}

// What a newcomer sees in the reports of the demo is true to its logs: the
// site's own clicks are no referrers, and every report has something to show.
TEST(DemoData, ReportsOfTheDemoAreTrueAndNotEmpty) {
  // English texts, so the country report names "Russian Federation" as checked below.
  util::ScopedLanguage english(1);
  TempDir dir;
  std::filesystem::create_directories(dir.file("prog"));
  std::filesystem::create_directories(dir.file("src"));
  BringCountryTable(dir);
  ASSERT_TRUE(std::filesystem::exists(dir.file("prog/country.dat")));
  testing::ScriptedUi ui;
  std::atomic<bool> cancel{false};
  HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir)), "");
  ASSERT_EQ(MakeDemo(h, cancel, ui), "");
  const int site = logs::FindSite(h.data, kDemoSite);
  ASSERT_GE(site, 0);

  const auto traffic = Rows(h, site, logs::kReportTraffic, logs::kTrafficVisitors, ui);
  const int64_t visitors = CountSum(traffic);
  // A floor for the visitor total that the referrer sum is compared with.
  ASSERT_GT(visitors, 100);

  const auto referrers = Rows(h, site, logs::kReportReferrers, logs::kReferrersDomains, ui);
  EXPECT_FALSE(referrers.empty());
  EXPECT_LE(CountSum(referrers), visitors);
  // The site's own host must not appear as a referrer domain, because MakeDemo generates the logs
  // so that the site's own clicks name it.
  EXPECT_EQ(Labels(referrers).count(kDemoSite), 0u);

  EXPECT_GE(Labels(Rows(h, site, logs::kReportSearch, logs::kSearchPhrases, ui)).size(), 5u);
  EXPECT_GE(Rows(h, site, logs::kReportSearch, logs::kSearchEngines, ui).size(), 3u);
  EXPECT_GE(Labels(Rows(h, site, logs::kReportAgents, logs::kAgentsBots, ui)).size(), 2u);
  const std::set<std::string> countries = Labels(Rows(h, site, logs::kReportCountries, 0, ui));
  EXPECT_GE(countries.size(), 5u);
  EXPECT_TRUE(countries.count("Russian Federation")) << ::testing::PrintToString(countries);

  // A few clients come back on other days.
  std::map<std::string, std::set<std::string>> days;  // address -> days seen
  for (const auto& f : h.data.sites[static_cast<size_t>(site)].logFiles) {
    std::istringstream in(testing::ReadAll(f.path));
    for (std::string line; std::getline(in, line);) {
      // In each log line the client address runs up to the first space, and the day is the 11
      // characters after '[', for example 10/Oct/2000.
      const size_t space = line.find(' '), open = line.find('[');
      if (space == std::string::npos || open == std::string::npos) continue;
      days[line.substr(0, space)].insert(line.substr(open + 1, 11));
    }
  }
  int returning = 0;
  // A client counts as returning when it is seen on at least three distinct days.
  for (const auto& [address, seen] : days) returning += seen.size() >= 3;
  EXPECT_GE(returning, 5);

  // The mail view of the full edition has a mail in each folder, and the
  // attachment of the demo reads back.
  const auto& folders = h.data.folderLists.mailFolders;
  for (int f : {mail::kFolderReceived, mail::kFolderSent, mail::kFolderCreated, mail::kFolderDeleted})
    EXPECT_FALSE(folders[static_cast<size_t>(f)].empty()) << f;
  mail::MailFiles files(h.dataFolder());
  EXPECT_TRUE(files.Load().empty());
  size_t mails = 0;
  for (const auto& list : folders) mails += list.size();
  // Compares the mail store with the folder lists that MakeDemoMails filled, so that no stored
  // mail is missing from the lists.
  EXPECT_EQ(files.mails.size(), mails);
  ASSERT_EQ(files.attachments.size(), 1u);
  // Writes attachment 0 back out as list.csv. The price list row shows the store kept its bytes
  // after the demo removed the source file.
  ASSERT_TRUE(mail::LoadFile(files.store, dir.file("list.csv"), 0));
  EXPECT_NE(testing::ReadAll(dir.file("list.csv")).find("Widget;1000"), std::string::npos);
}

}  // namespace
}  // namespace vondrel::core
