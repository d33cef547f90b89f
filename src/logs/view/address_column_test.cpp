/*
 * Checks that FitAddressColumn widens the log mode's first column to the pixel width of a whole
 * IPv6 address while the sum of all column widths stays the same and each column still starts
 * where the previous one ends. It also checks that IPv4 text, long host names, empty text and
 * colon-separated words leave every column as it was. An end-to-end test opens a one-visitor month
 * through the log view harness and reads the built page rows: the address cell must be whole, the
 * country cell must come from the IPv6 ranges, and the column must be wide enough. Each test
 * builds its own Fixture or harness, so column widths never carry over from one test to the next.
 */
#include "logs/view/address_column.h"

#include <gtest/gtest.h>

#include "logs/classify/country.h"
#include "logs/view/log_view_test_util.h"
#include "util/dates.h"
#include "views/column_fit.h"
#include "views/view_mode.h"

namespace vondrel::logs {
namespace {

// The log mode's columns as the program lays them out, every character
// 7 pixels wide.
struct Fixture {
  // Freshly defined view modes. FitColumns lays out the log mode before any test reads a width,
  // and the uniform 7-pixel font makes every expected width a simple product.
  views::ViewModes modes;
  views::FontMetrics metrics;
  views::TViewMode& log() { return modes[views::kModeLog]; }
  Fixture() {
    views::DefineViewModes(modes);
    metrics.SetUniform(7);
    views::FitColumns(log(), 0, 1000);
  }
};

// The sum of all column widths; widening column 0 must take its pixels from the later columns, so
// this sum must not change.
int Total(const views::TViewMode& m) {
  int sum = 0;
  for (int i = 0; i < m.columnCount; ++i) sum += m.columns[i].width;
  return sum;
}

TEST(AddressColumn, WidensForAWholeIPv6AddressAndKeepsTheTotal) {
  Fixture f;
  const int total = Total(f.log());
  const std::string address = "2a02:6b8:c0e:500:1:27:0:4a1";
  // Precondition: the address is 27 characters, so it needs 7 * 27 + 10 = 199 pixels, and the
  // column must start narrower or the test would prove nothing.
  ASSERT_LT(f.log().columns[0].width, 7 * static_cast<int>(address.size()) + 10);
  EXPECT_TRUE(FitAddressColumn(f.log(), f.metrics, address));
  EXPECT_EQ(f.log().columns[0].width, 7 * static_cast<int>(address.size()) + 10);
  EXPECT_EQ(Total(f.log()), total);
  // After the pixels move, the columns must leave no gap and no overlap.
  for (int i = 1; i < f.log().columnCount; ++i)
    EXPECT_EQ(f.log().columns[i].left, f.log().columns[i - 1].left + f.log().columns[i - 1].width);
  // Wide enough now; a shorter address changes nothing.
  EXPECT_FALSE(FitAddressColumn(f.log(), f.metrics, address));
  // "2001:db8::1" needs only 7 * 11 + 10 = 87 pixels, which is well under the 199 already given,
  // so nothing changes.
  EXPECT_FALSE(FitAddressColumn(f.log(), f.metrics, "2001:db8::1"));
}

TEST(AddressColumn, OtherTextsLeaveTheColumns) {
  Fixture f;
  // A full copy of the mode, taken before any call, to compare widths against.
  const views::TViewMode before = f.log();
  // Four texts: an IPv4 address, a host name far wider than the column but with no IPv6 form, an
  // empty string, and colon-separated words that look like groups but are not an address.
  for (const char* text : {"212.107.1.2", "crawl-66-249-66-1.googlebot.com-and-a-very-long-name.example", "",
                           "not:an:address:at:all:really:no:nope"}) {
    EXPECT_FALSE(FitAddressColumn(f.log(), f.metrics, text)) << text;
    EXPECT_EQ(f.log().columns[0].width, before.columns[0].width) << text;
  }
}

// An IPv6 client in the log view: the whole address in the address column,
// its country from the IPv6 ranges.
TEST(AddressColumn, LogViewShowsAnIPv6ClientWholeWithItsCountry) {
  testutil::LogViewHarness h;
  h.engine.metrics.SetUniform(7);
  const std::string address = "2a02:6b8:c0e:500:1:27:0:4a1";
  const double t = util::EncodeDateTime(2024, 3, 1, 10, 0, 0);
  // One month file holding one visitor whose only address is the IPv6 text, with a single 200 hit.
  testutil::WriteMonthFile(h.dir.path(), util::EncodeDate(2024, 3, 1),
                           {testutil::MakeVisitor({}, t, {{"GET /a.html HTTP/1.1", 200, 10, "", ""}}, address)});
  h.Open();
  CountryTable countries;
  countries.countries = {{"RU", "RUS", "Russian Federation", "Russia"}};
  IP6 from, to;
  // The range 2a02:6b8:: through 2a02:6b8:ffff:…:ffff holds the visitor's address. The third field
  // of the range links it to country index 0, "RU".
  ASSERT_TRUE(StrToIP6("2a02:6b8::", from));
  ASSERT_TRUE(StrToIP6("2a02:6b8:ffff:ffff:ffff:ffff:ffff:ffff", to));
  countries.ranges6 = {{from, to, 0}};
  LogViewSources s;
  s.cache = &h.cache;
  s.db = &h.db;
  s.data = &h.data;
  s.countries = &countries;
  h.view.SetSources(s);
  // Builds the log mode's page. The widening is expected to happen here, as a side effect of
  // filling the address cell.
  h.engine.CreateDataSBegin(views::kModeLog);
  const views::TDataS* row = nullptr;
  // Looks for item number 1, the first and only visitor, among the rows that were used.
  for (int i = 0; i < h.engine.page.used && !row; ++i)
    if (h.engine.page.rows[i].itemNumber == 1) row = &h.engine.page.rows[i];
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->cells[0].text, address);
  EXPECT_EQ(row->cells[1].text, "RU");
  EXPECT_EQ(row->cells[1].hint, "Russia");
  EXPECT_GE(h.engine.modes[views::kModeLog].columns[0].width, 7 * static_cast<int>(address.size()) + 10);
}

}  // namespace
}  // namespace vondrel::logs
