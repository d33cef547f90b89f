#include "logs/parse/log_time.h"

#include <gtest/gtest.h>

#include "util/dates.h"

namespace vondrel::logs {
namespace {

TEST(LogTime, TimeStampsWithZonesAndFaults) {
  const double oct10 = util::EncodeDateTime(2009, 10, 10, 13, 55, 36);
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"10/Oct/2009:13:55:36 +0400", oct10},
      {"10/Oct/2009:13:55:36 -0700", oct10},  // the zone is ignored
      {"10/Oct/2009:13:55:36 +0300", oct10},
      {"10/Oct/2009:13:55:36", oct10},        // exactly 20 characters
      {"10/Oct/2009:13:55:36]garbage", oct10},
      {"10/Oct/2009:13:55:3", 0},             // too short
      {"", 0},
      {"10/Xyz/2009:13:55:36 +0400", util::EncodeDateTime(2009, 1, 10, 13, 55, 36)},  // unknown month: January
      {"10/oct/2009:13:55:36 +0400", util::EncodeDateTime(2009, 1, 10, 13, 55, 36)},  // case-sensitive
      {"01/Jan/2000:00:00:00 +0000", util::EncodeDate(2000, 1, 1)},
      {"29/Feb/2008:23:59:59 +0000", util::EncodeDateTime(2008, 2, 29, 23, 59, 59)},
      {"31/Dec/9999:23:59:59 +0000", util::EncodeDateTime(9999, 12, 31, 23, 59, 59)},
      {" 5/Oct/2009:13:55:36 +0400", util::EncodeDateTime(2009, 10, 5, 13, 55, 36)},  // integer text with a blank
      {"29/Feb/2009:00:00:00 +0000", 0},  // impossible dates and times
      {"31/Apr/2009:00:00:00 +0000", 0},
      {"00/Oct/2009:00:00:00 +0000", 0},
      {"10/Oct/0000:00:00:00 +0000", 0},
      {"10/Oct/2009:24:00:00 +0000", 0},
      {"10/Oct/2009:13:60:00 +0000", 0},
      {"10/Oct/2009:13:55:60 +0000", 0},
      {"1x/Oct/2009:13:55:36 +0400", 0},  // invalid numbers
      {"10/Oct/20x9:13:55:36 +0400", 0},
      {"10/Oct/2009:-1:55:36 +0400", 0},
      {"10/Oct/2009 13:55:36 +0400", util::EncodeDateTime(2009, 10, 10, 13, 55, 36)},  // separators are not checked
  };
  for (const auto& c : cases) EXPECT_EQ(StrToDate2L(c.text), c.expected) << '"' << c.text << '"';
  // The day of the text read before is kept: backwards, every text follows
  // another one, valid or not.
  for (size_t i = std::size(cases); i-- > 0;)
    EXPECT_EQ(StrToDate2L(cases[i].text), cases[i].expected) << '"' << cases[i].text << '"';
  EXPECT_EQ(StrToDate2L("10/Oct/2009:24:00:00 +0000"), 0);  // a kept day, a bad time
  EXPECT_EQ(StrToDate2L("10/Oct/2009:00:00:01 +0000"), util::EncodeDateTime(2009, 10, 10, 0, 0, 1));
}

}  // namespace
}  // namespace vondrel::logs
