// Processing gives an IPv6 client (kept as host text) its country in the
// day statistics, from the IPv6 ranges beside the IPv4 ones.
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "logs/classify/country.h"
#include "logs/db/log_process.h"
#include "logs/db/log_process_test_util.h"
#include "logs/db/month_file.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"

namespace vondrel::logs {
namespace {

TEST(ProcessIPv6, DayStatisticsCountIPv6ClientsUnderTheirCountries) {
  const std::string tail = " +0000] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"\n";
  const std::string log = "2a02:6b8:c0e:500:1:27:0:4a1 - - [05/Mar/2024:10:00:00" + tail +
                          "10.1.1.1 - - [05/Mar/2024:10:00:01" + tail +
                          "2001:db8::1 - - [05/Mar/2024:10:00:02" + tail;
  CountryTable countries;
  // Index 0 is Germany and index 1 is Russia; the ranges refer to countries by these indexes.
  countries.countries = {{"DE", "DEU", "Germany", "Germany"}, {"RU", "RUS", "Russian Federation", "Russia"}};
  countries.ranges = {{0x0A000000u, 0x0AFFFFFFu, 0}};  // 10.0.0.0/8: Germany
  IP6 from, to;
  ASSERT_TRUE(StrToIP6("2a02:6b8::", from));
  ASSERT_TRUE(StrToIP6("2a02:6b8:ffff:ffff:ffff:ffff:ffff:ffff", to));
  countries.ranges6 = {{from, to, 1}};

  testing::TempDir dir;
  testutil::TestSite s(dir);
  s.options.countries = &countries;
  s.AddLog("a.log", log);
  std::atomic<bool> cancel{false};
  vondrel::testing::ScriptedUi ui;
  ASSERT_EQ(ProcessLogs(s.site, s.options, cancel, ui).monthsWritten, 1);

  const std::string file = vondrel::testing::ReadAll(s.MonthPath(2024, 3));
  MonthTrailer t;
  // The fixed-size trailer at the end of the month file gives the sizes that locate the statistics
  // block.
  ASSERT_TRUE(ParseMonthTrailer(std::string_view(file).substr(file.size() - kMonthTrailerSize), file.size(), t));
  TMonthDays days;
  // The statistics block follows the visitor bytes.
  ASSERT_TRUE(ReadStatistics(std::string_view(file).substr(t.visitorBytes, t.statisticsBytes), days, true));
  std::map<int, int> visitsByCountry;
  // days[4] is 5 March, because days count from zero; visits are summed per numeric country key.
  for (size_t i = 0; i < days[4].countries.count(); ++i)
    visitsByCountry[days[4].countries[i].numericKey] += days[4].countries[i].count;
  // One visit each for Germany, Russia, and kUnknownCountry for the address no range covers.
  EXPECT_EQ(visitsByCountry, (std::map<int, int>{{0, 1}, {1, 1}, {kUnknownCountry, 1}}));
}

}  // namespace
}  // namespace vondrel::logs
