/*
 * Checks VisitorCache against one month file of 300 visitors built by the fixture: reading a
 * visitor only as far as asked and reusing its slot, the ring of kVisitorSlots slots, the mapping
 * from a row to its visitor, and that damaged index entries fail only the visitors they belong to.
 * Every test calls Write before Open, because Open reads the file that Write leaves in the
 * temporary folder.
 */
#include "logs/view/visitor_cache.h"

#include <gtest/gtest.h>

#include <cstring>

#include "logs/view/log_view_test_util.h"
#include "logs/db/month_file.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

using testutil::MakeVisitor;

struct VisitorCacheTest : ::testing::Test {
  // 300 visitors of one or two rows in one month file.
  void Write() {
    // Odd visitors get a second row, so the file holds 150 + 150 * 2 = 450 rows, and visitor k
    // starts at row k + k / 2.
    std::vector<TVisitor> vs;
    for (int i = 0; i < 300; ++i) {
      std::vector<testutil::HitSpec> hits = {{"GET /a.html HTTP/1.1", 200, 10, "", "", 0}};
      if (i % 2) hits.push_back({"GET /b.html HTTP/1.1", 200, 10, "", "", 5});
      vs.push_back(MakeVisitor({10, 0, static_cast<uint8_t>(i / 256), static_cast<uint8_t>(i)},
                               util::EncodeDateTime(2015, 3, 1, 8, 0, 0) + i / 1440.0, hits));
    }
    testutil::WriteMonthFile(dir.path(), month, vs);
  }
  void Open() { testutil::OpenCache(dir.path(), db, cache); }

  const double month = util::EncodeDate(2015, 3, 1);
  vondrel::testing::TempDir dir;
  LogDatabase db;
  VisitorCache cache;
};

TEST_F(VisitorCacheTest, NothingBeforeTheFirstReRead) {
  Write();
  Open();
  // With started false the cache answers as if nothing were loaded yet: no visitor and row -1.
  cache.started = false;
  EXPECT_FALSE(cache.LoadIP(0));
  EXPECT_EQ(cache.VisitorOfRow(0), -1);
}

TEST_F(VisitorCacheTest, ReadsOnlyWhatIsAskedAndKeepsIt) {
  Write();
  Open();
  // kLoadAddress fills only the address part, which is why requests stay empty below.
  ASSERT_TRUE(cache.LoadIP(7, kLoadAddress));
  EXPECT_EQ(cache.current().v.ip[3], 7);
  EXPECT_TRUE(cache.current().v.requests.empty());
  EXPECT_EQ(cache.current().rows, 2);
  EXPECT_EQ(cache.current().firstRow, 10);  // visitors 0..6 take 1 + 2 + 1 + 2 + 1 + 2 + 1 rows
  ASSERT_TRUE(cache.LoadIP(7));              // more than cached: read again
  EXPECT_EQ(cache.current().v.pages.size(), 2u);
  const int64_t reads = cache.reads();
  // What the slot already holds covers kLoadTimes, so reads() must not move.
  ASSERT_TRUE(cache.LoadIP(7, kLoadTimes));  // less than cached: from the slot
  EXPECT_EQ(cache.reads(), reads);
  // 256 slots in a ring: the 257th visitor read takes visitor 7's slot.
  for (int32_t n = 8; n < 8 + kVisitorSlots; ++n) ASSERT_TRUE(cache.LoadIP(n, kLoadAddress));
  // Loading visitors 8 to 263 fills every slot after visitor 7's, so visitor 7 has to be read once
  // more.
  const int64_t before = cache.reads();
  ASSERT_TRUE(cache.LoadIP(7, kLoadAddress));
  EXPECT_EQ(cache.reads(), before + 1);
  // 299 is the last visitor; 300 and -1 lie outside.
  EXPECT_FALSE(cache.LoadIP(300));
  EXPECT_FALSE(cache.LoadIP(-1));
}

TEST_F(VisitorCacheTest, RowsFindTheirVisitors) {
  Write();
  Open();
  // From first row k + k / 2: row 10 is visitor 7's first, 11 its second, 449 visitor 299's second
  // (448 + 1), 450 is past the end.
  const struct {
    int64_t row;
    int32_t visitor;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {10, 7}, {11, 7}, {449, 299}, {450, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(cache.VisitorOfRow(c.row), c.visitor) << c.row;
}

TEST_F(VisitorCacheTest, DamagedIndexEntriesFailOnlyTheirVisitor) {
  Write();
  std::string bytes = vondrel::testing::ReadAll(dir.path() + MonthFileName(month));
  MonthTrailer t;
  ASSERT_TRUE(ParseMonthTrailer(std::string_view(bytes).substr(bytes.size() - kMonthTrailerSize), bytes.size(), t));
  // The index area follows the visitor and statistics areas; each entry is kIndexEntrySize bytes,
  // the visitor offset in its first 4 and the first row in the next 4.
  const size_t index = t.visitorBytes + t.statisticsBytes;
  const uint32_t outside = t.visitorBytes + 5;
  std::memcpy(&bytes[index + 5 * kIndexEntrySize], &outside, 4);    // visitor 5 beyond the area
  const uint32_t inside = 3;
  std::memcpy(&bytes[index + 9 * kIndexEntrySize], &inside, 4);     // visitor 9 inside visitor 0
  const int32_t row = -40;
  std::memcpy(&bytes[index + 12 * kIndexEntrySize + 4], &row, 4);   // visitor 12 with a bad first row
  vondrel::testing::WriteAll(dir.path() + MonthFileName(month), bytes);
  Open();
  EXPECT_FALSE(cache.LoadIP(5));
  cache.LoadIP(9);  // reads garbage within bounds; either answer will do
  ASSERT_TRUE(cache.LoadIP(12, kLoadAddress));
  // Visitor 12 is even, so it has one row; a negative first row must not come out as one.
  EXPECT_EQ(cache.current().rows, 1);
  EXPECT_GE(cache.current().firstRow, 0);
  for (int32_t n = 0; n < 300; ++n) {
    if (n == 5 || n == 9) continue;
    EXPECT_TRUE(cache.LoadIP(n)) << n;
  }
  // Every row, including those before 0 and after 449, must get an answer without a crash.
  for (int64_t r = -2; r < 460; ++r) cache.VisitorOfRow(r);
}

}  // namespace
}  // namespace vondrel::logs
