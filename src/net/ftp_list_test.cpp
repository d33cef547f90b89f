/*
 * Tests ParseFtpList, with today fixed at 15 March 2024 so that every expected day is stable. The
 * first test feeds one mixed Unix and DOS listing and checks which lines survive and what they
 * hold. The second feeds one Unix line per case to pin the year given to dates that have none.
 */
#include "net/ftp_list.h"

#include <gtest/gtest.h>

#include "util/dates.h"

namespace vondrel::net {
namespace {

const double kToday = util::EncodeDate(2024, 3, 15);

TEST(FtpList, ReadsUnixAndDosLinesAndSkipsTheRest) {
  const std::string listing =
      "total 12\r\n"
      "-rw-r--r--    1 user     group        1234 Mar 10 10:00 access.log\r\n"
      "-rw-r--r--    1 user     group    99999999 Dec 31  2023 access.log.1.gz\r\n"
      "-rw-r--r-- 1 owner 77 Feb  2 09:30 no group.log\n"
      "drwxr-xr-x    2 user     group        4096 Mar 10 10:00 old\n"
      "lrwxrwxrwx    1 user     group           4 Mar 10 10:00 link -> x\n"
      "-rw-r--r--    1 user     group        1234 Foo 10 10:00 bad-month\n"
      "-rw-r--r--    1 user     group        1234 Feb 30  2024 bad-day\n"
      "-rw-r--r--    1 user     group          -1 Mar 10 10:00 negative\n"
      "03-14-24  10:00AM                 5678 dos.log\n"
      "03-14-2024  10:00AM       <DIR>          dosdir\n"
      "garbage\n"
      "-rw-r--r--    1 user     group        1234 Mar 10 10:00 \n";
  // Of the 13 lines, 4 are kept. The "total" line, the directory, the link, the bad month, 30
  // February, the negative size, the DOS <DIR> entry, the garbage and the line with an empty name
  // are all skipped.
  const std::vector<RemoteFile> files = ParseFtpList(listing, kToday);
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].name, "access.log");
  EXPECT_EQ(files[0].size, 1234);
  EXPECT_EQ(files[0].date, util::EncodeDate(2024, 3, 10));
  EXPECT_EQ(files[1].name, "access.log.1.gz");
  EXPECT_EQ(files[1].size, 99999999);
  EXPECT_EQ(files[1].date, util::EncodeDate(2023, 12, 31));
  // The Unix line with no group column is still read, and the name keeps its inner space.
  EXPECT_EQ(files[2].name, "no group.log");
  EXPECT_EQ(files[2].size, 77);
  EXPECT_EQ(files[3].name, "dos.log");
  // The two-digit DOS year "24" gives 2024.
  EXPECT_EQ(files[3].date, util::EncodeDate(2024, 3, 14));
}

// Today is 15 March 2024, so "Mar 16" (today plus a day) stays in 2024, while April and December
// fall after that and go back to 2023.
TEST(FtpList, DateWithoutAYearIsNeverInTheFuture) {
  const struct {
    const char* when;
    double date;
  } cases[] = {
      {"Mar 15 23:59", util::EncodeDate(2024, 3, 15)},
      {"Mar 16 00:01", util::EncodeDate(2024, 3, 16)},  // a server a zone ahead
      {"Apr  1 10:00", util::EncodeDate(2023, 4, 1)},
      {"Dec 31 10:00", util::EncodeDate(2023, 12, 31)},
  };
  for (const auto& c : cases) {
    const auto files = ParseFtpList(std::string("-rw-r--r-- 1 u g 5 ") + c.when + " a.log\n", kToday);
    ASSERT_EQ(files.size(), 1u) << c.when;
    EXPECT_EQ(files[0].date, c.date) << c.when;
  }
}

}  // namespace
}  // namespace vondrel::net
