// Sizes beyond 32 bits: the month file stores the largest value its 32-bit
// fields hold, the day statistics carry the true 64-bit sums.
#include "logs/db/month_file.h"

#include <gtest/gtest.h>

#include <atomic>

#include "logs/db/log_process.h"
#include "logs/db/log_process_test_util.h"
#include "testing/file_fixtures.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"

namespace vondrel::logs {
namespace {

// The cases cover negatives, 2^31 just past INT32_MAX, 2^32 - 1 as the largest value kept, 2^32 as
// the first that saturates, and INT64_MAX.
TEST(MonthFile, StoredBytesSaturateAt32Bits) {
  const struct {
    int64_t bytes;
    uint32_t stored;
  } cases[] = {{0, 0},
               {-5, 0},
               {100, 100},
               {2147483648, 2147483648u},
               {4294967295, 4294967295u},
               {4294967296, 4294967295u},
               {8000000000, 4294967295u},
               {INT64_MAX, 4294967295u}};
  // Streaming c.bytes names the failing case in the message.
  for (const auto& c : cases) EXPECT_EQ(StoredBytes(c.bytes), c.stored) << c.bytes;
}

TEST(MonthFile, VisitorRecordKeepsSizesUpTo32BitsAndSaturatesAbove) {
  TVisitor v;
  // A day count; only the stored fields matter to this round trip.
  v.firstTime = 45000;
  v.requests.resize(2);
  v.requests[0].text = "GET /big.iso HTTP/1.1";
  v.requests[0].totalBytes = 8000000000;
  v.requests[1].text = "GET / HTTP/1.1";
  v.requests[1].totalBytes = 4294967295;
  // One size below 2^32 is kept, one above it saturates, and one sits exactly at the limit.
  for (const int64_t size : {int64_t{3000000000}, int64_t{5000000000}, int64_t{4294967295}}) {
    TVisitorHit& h = v.hits.emplace_back();
    // Indices 1 and 2 do not exceed the record's two requests, so the read's bound check passes.
    h.request = size == 4294967295 ? 2 : 1;
    h.size = size;
  }
  std::string bytes;
  AppendVisitorRecord(bytes, v);
  TVisitor back;
  ASSERT_TRUE(ReadVisitorRecord(bytes, true, back));
  ASSERT_EQ(back.hits.size(), 3u);
  EXPECT_EQ(back.hits[0].size, 3000000000) << "above INT32_MAX, below 2^32: kept, read unsigned";
  EXPECT_EQ(back.hits[1].size, 4294967295);
  EXPECT_EQ(back.hits[2].size, 4294967295);
  EXPECT_EQ(back.requests[0].totalBytes, 4294967295);
  EXPECT_EQ(back.requests[1].totalBytes, 4294967295);
  std::string again;
  // Saturated values already fit in 32 bits, so writing the read-back visitor gives the same
  // bytes.
  AppendVisitorRecord(again, back);
  EXPECT_EQ(again, bytes) << "a record read back is written as it was";
}

// One day with a 3 GB and a 5 GB download of one file and a small page: the
// hit fields and the request total saturate in the visitor record, the
// day's traffic, its hour and the page's amount are exact.
TEST(MonthFile, ProcessedDayTrafficIsExactWhileStoredFieldsSaturate) {
  // The three lines share this prefix and differ in the last digit of the seconds: 10:00:00, :01
  // and :02.
  const std::string head = "10.1.1.1 - - [05/Mar/2024:10:00:0";
  const std::string log = head + "0 +0000] \"GET /a.html HTTP/1.1\" 200 100 \"-\" \"Mozilla/5.0\"\n" + head +
                          "1 +0000] \"GET /big.iso HTTP/1.1\" 200 3000000000 \"-\" \"Mozilla/5.0\"\n" + head +
                          "2 +0000] \"GET /big.iso HTTP/1.1\" 200 5000000000 \"-\" \"Mozilla/5.0\"\n";
  testing::TempDir dir;
  testutil::TestSite s(dir);
  s.AddLog("a.log", log);
  std::atomic<bool> cancel{false};
  vondrel::testing::ScriptedUi ui;
  const ProcessResult r = ProcessLogs(s.site, s.options, cancel, ui);
  // All three lines fall on 5 March 2024, so one month file is written.
  ASSERT_EQ(r.monthsWritten, 1);

  const std::string file = vondrel::testing::ReadAll(s.MonthPath(2024, 3));
  MonthTrailer t;
  // The trailer is the file's last 24 bytes; parsing it also checks the file length against A, B
  // and N.
  ASSERT_TRUE(ParseMonthTrailer(std::string_view(file).substr(file.size() - kMonthTrailerSize), file.size(), t));
  ASSERT_EQ(t.visitors, 1u);
  TVisitor v;
  // The visitor area starts at byte 0 and with one visitor it is that visitor's whole record.
  ASSERT_TRUE(ReadVisitorRecord(std::string_view(file).substr(0, t.visitorBytes), true, v));
  ASSERT_EQ(v.hits.size(), 3u);
  EXPECT_EQ(v.hits[0].size, 100);
  EXPECT_EQ(v.hits[1].size, 3000000000);
  EXPECT_EQ(v.hits[2].size, 4294967295) << "5 GB saturates";
  ASSERT_EQ(v.requests.size(), 2u);
  EXPECT_EQ(v.requests[1].text, "GET /big.iso HTTP/1.1");
  // The two downloads of one request add up to 8,000,000,000 bytes, beyond what 32 bits hold.
  EXPECT_EQ(v.requests[1].totalBytes, 4294967295) << "8 GB saturates";

  TMonthDays days;
  // The statistics block starts at A and runs B bytes.
  ASSERT_TRUE(ReadStatistics(std::string_view(file).substr(t.visitorBytes, t.statisticsBytes), days, true));
  const int64_t exact = 100 + 3000000000 + 5000000000;
  // days[4] is the fifth of the month, as day records are indexed by day minus one; 100 + 3e9 +
  // 5e9 = 8,000,000,100.
  EXPECT_EQ(days[4].traffic, exact);
  // All three hits fall in hour 10.
  EXPECT_EQ(days[4].visitorHours[10].amount, exact);
  EXPECT_EQ(days[4].pageHours[10].amount, exact);
  int64_t pages = 0;
  // The two pages' amounts together must give the same exact total.
  for (size_t i = 0; i < days[4].pages.count(); ++i) pages += days[4].pages[i].amount;
  EXPECT_EQ(pages, exact);
  ASSERT_EQ(days[4].countries.count(), 1u);
  // One visitor, so one country entry, which carries that visitor's whole traffic.
  EXPECT_EQ(days[4].countries[0].amount, exact);
}

}  // namespace
}  // namespace vondrel::logs
