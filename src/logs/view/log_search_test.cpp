/*
 * These tests drive LogSearchTarget over a fixture of three month files with ten one-row visitors
 * each. They cover stepping through text matches, address-prefix matches, the point-in-time jump
 * and its twelve-month window, the hand-off to the filter run, and searching on the filter tab.
 */
#include "logs/view/log_search.h"

#include <gtest/gtest.h>

#include "logs/classify/ip_address.h"
#include "logs/view/log_view_test_util.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

using testutil::MakeVisitor;

// Three months; in each, visitors at 212.107.x.y and others, one a day.
struct LogSearchFixture : ::testing::Test, testutil::LogViewHarness {
  LogSearchFixture() {
    for (int month = 3; month <= 5; ++month) {
      std::vector<TVisitor> vs;
      for (int day = 1; day <= 10; ++day) {
        const auto d = static_cast<uint8_t>(day);
        // Only days 3, 6 and 9 get a 212.107 address. Those are items 3, 6 and 9 in March, and 10
        // and 20 higher in the later months.
        const std::array<uint8_t, 4> ip = day % 3 == 0 ? std::array<uint8_t, 4>{212, 107, static_cast<uint8_t>(month), d}
                                                      : std::array<uint8_t, 4>{212, 108, 1, d};
        // Day 7 alone requests "special". That gives global visitors 6, 16 and 26, which are items
        // 7, 17 and 27.
        vs.push_back(MakeVisitor(ip, util::EncodeDateTime(2015, month, day, 12, 0, 0),
                                 {{day == 7 ? "GET /special.html HTTP/1.1" : "GET /a.html HTTP/1.1", 200, 1000, "", "", 0}}));
      }
      testutil::WriteMonthFile(dir.path(), util::EncodeDate(2015, month, 1), vs);
    }
    Open();
  }
  // A zero value and a zero addressParts make the query a plain text search.
  static views::SearchQuery Text(const std::string& t) { return {t, 0, 0, 0}; }

  LogSearchTarget target{engine, view, cache, db};
};

TEST_F(LogSearchFixture, FindNextStepsThroughTheMatches) {
  // Day 7 of each month: visitors 6, 16 and 26.
  EXPECT_EQ(target.FindNext(Text("special"), 0, 0), 7);
  EXPECT_EQ(engine.modes[views::kModeLog].currentItem, 7);
  // Every visitor has one row, so visitor 6 starts on row 6.
  EXPECT_EQ(engine.modes[views::kModeLog].scrollTop, 6);
  // The start is a global visitor number, so passing the last found item resumes just after that
  // visitor.
  EXPECT_EQ(target.FindNext(Text("special"), 0, 7), 17);
  EXPECT_EQ(target.FindNext(Text("special"), 0, 17), 27);
  EXPECT_EQ(target.FindNext(Text("special"), 0, 27), -1);
  EXPECT_EQ(target.FindNext(Text(""), 0, 0), -1);
}

TEST_F(LogSearchFixture, FindNextByAddressPrefix) {
  const views::SearchQuery q{"212.107", uint32_t{212} << 24 | uint32_t{107} << 16, 2, 0};
  std::vector<int> found;
  // Each found item becomes the next start, so the loop ends at the first -1.
  for (int at = 0, item; (item = target.FindNext(q, 0, at)) > 0; at = item) found.push_back(item);
  EXPECT_EQ(found, (std::vector<int>{3, 6, 9, 13, 16, 19, 23, 26, 29}));
}

TEST_F(LogSearchFixture, PointInTimeReadsOnlyTwelveMonthsFromItsMonth) {
  views::SearchQuery q;
  q.value = util::EncodeDateTime(2015, 4, 4, 13, 0, 0);
  const int64_t before = cache.reads();
  // On 4 April the visitor came at 12:00, before 13:00, so the first match is 5 April. That is
  // global visitor 14, item 15.
  EXPECT_EQ(target.FindNext(q, 0, 0), 15);  // 5 April, the first at or after the time
  EXPECT_LE(cache.reads() - before, 5);     // March is not read
  q.value = util::EncodeDateTime(2015, 5, 10, 13, 0, 0);
  // Every visitor comes at 12:00, so nothing is at or after 10 May 13:00.
  EXPECT_EQ(target.FindNext(q, 0, 0), -1);
  // The window from March 2014 runs through February 2015, and no files exist for that span.
  q.value = util::EncodeDateTime(2014, 3, 15, 0, 0, 0);  // twelve months end before March 2015
  EXPECT_EQ(target.FindNext(q, 0, 0), -1);
  // The window from April 2014 reaches March 2015, so the first March visitor, item 1, is found.
  q.value = util::EncodeDateTime(2014, 4, 2, 0, 0, 0);  // March 2015 is the last of the twelve
  EXPECT_EQ(target.FindNext(q, 0, 0), 1);
}

TEST_F(LogSearchFixture, FilterHandsTheQueryToTheFilterRun) {
  LogFilterRequest got;
  target.startFilter = [&](const LogFilterRequest& r) { got = r; };
  const views::SearchQuery q{"212.107", uint32_t{212} << 24 | uint32_t{107} << 16, 2, 0};
  EXPECT_EQ(target.Filter(q, 0), 0);
  EXPECT_EQ(got.mode, kFilterSearch);
  EXPECT_EQ(got.query.addressParts, 2);
  // The run lists every visitor whose address begins 212.107.
  LogFilterSources s;
  s.visitors.db = &db;
  std::atomic<bool> cancel{false};
  vondrel::testing::ScriptedUi ui;
  // The request is run here directly, which shows the search form really filters by the address
  // prefix.
  const LogFilterResult r = FilterLog(got, s, cancel, ui);
  ASSERT_EQ(r.entries.size(), 9u);
  for (const FilterEntry& e : r.entries) {
    ASSERT_TRUE(cache.LoadIP(e.visitor, kLoadAddress));
    EXPECT_EQ(cache.current().v.ip[1], 107);
  }
}

TEST_F(LogSearchFixture, FindNextOnTheFilterTabStepsThroughItsEntries) {
  // The filter holds visitors 6, 7, 16 and 17 (days 7 and 8 of March and April).
  view.SetFilter({{6, 0}, {7, 1}, {16, 2}, {17, 3}}, 4);
  const int tab = static_cast<int>(engine.logStrip.entries.size()) - 1;
  engine.modes[views::kModeLog].currentTab = tab;
  // Visitors 6 and 16 hold "special". They are entries 1 and 3 of the filter, so the search
  // answers in entry numbers, not visitor numbers.
  EXPECT_EQ(target.FindNext(Text("special"), tab, 0), 1);
  EXPECT_EQ(target.FindNext(Text("special"), tab, 1), 3);
  EXPECT_EQ(engine.modes[views::kModeLog].currentItem, 3);
  // The scroll position becomes entry 3's firstRow, which is 2.
  EXPECT_EQ(engine.modes[views::kModeLog].scrollTop, 2);
  EXPECT_EQ(target.FindNext(Text("special"), tab, 3), -1);
}

}  // namespace
}  // namespace vondrel::logs
