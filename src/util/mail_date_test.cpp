/*
 * Checks ParseDate on headers at chosen local offsets, comparing the local wall-clock text and the
 * zone relative to local time. It also checks every name of the abbreviation table, both directly
 * and through ParseDate.
 */
#include "util/mail_date.h"

#include <gtest/gtest.h>

#include <string>

#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

// Formats the parsed day count as local wall-clock text for comparison.
std::string Local(double date) { return FormatDateTime("dd.mm.yyyy hh:nn:ss", date); }

struct DateCase {
  std::string header;
  int localOffset;
  std::string local;  // "" when unreadable
  // The sender's offset minus localOffset, or 1000 when unreadable.
  int zone;
};

// The rows without a weekday show that the prefix is cut only when the text starts with a
// non-digit.
TEST(MailDate, ReadsTheMomentInLocalTime) {
  // For example, +0530 at local 180 gives zone 150, so 09:00 becomes 06:30. -0100 late on 31 Dec
  // crosses into the next year.
  const DateCase cases[] = {
      {"Mon, 3 Jan 2005 09:00:00 GMT", 180, "03.01.2005 12:00:00", -180},
      {"Mon, 3 Jan 2005 09:00:00 EST", 180, "03.01.2005 17:00:00", -300 - 180},
      {"Mon, 3 Jan 2005 09:00:00 +0530", 180, "03.01.2005 06:30:00", 330 - 180},
      {"Mon, 3 Jan 2005 09:00:00 EST", 0, "03.01.2005 14:00:00", -300},
      {"Mon, 3 Jan 2005 09:00:00 +0530", -60, "03.01.2005 02:30:00", 390},
      {"Tue, 14 Dec 2004 10:20:30 +0300", 180, "14.12.2004 10:20:30", 0},
      {"Tue, 14 Dec 2004 10:20:30 -0800", 0, "14.12.2004 18:20:30", -480},
      {"Tue, 14 Dec 2004 10:20:30 -0830", 0, "14.12.2004 18:50:30", -510},
      {"14 Dec 2004 10:20:30 +0300", 0, "14.12.2004 07:20:30", 180},  // no weekday
      {"3 Jan 2005 09:00:00 +0000", 0, "03.01.2005 09:00:00", 0},
      {"Fri, 31 Dec 2004 23:30:00 -0100", 0, "01.01.2005 00:30:00", -60},
      {"Sun, 1 Feb 2004 00:10:00 +0100", 0, "31.01.2004 23:10:00", 60},
      {"Sun, 29 Feb 2004 12:00:00 GMT", 0, "29.02.2004 12:00:00", 0},
      {"Tue, 14 Dec 2004 10:20:30 +0300 (MSK)", 0, "14.12.2004 07:20:30", 180},
      // Unknown, missing or lower-case zone names count as UTC.
      {"Mon, 3 Jan 2005 09:00:00 XYZ", 120, "03.01.2005 11:00:00", -120},
      {"Mon, 3 Jan 2005 09:00:00", 120, "03.01.2005 11:00:00", -120},
      {"Mon, 3 Jan 2005 09:00:00 ", 0, "03.01.2005 09:00:00", 0},
      {"Mon, 3 Jan 2005 09:00:00 gmt", 60, "03.01.2005 10:00:00", -60},
      {"Mon, 3 Jan 2005 09:00:00 GMT+1", 0, "03.01.2005 09:00:00", 0},
      // Too short after the weekday is removed.
      {"", 0, "", 1000},
      {"Mon, ", 0, "", 1000},
      {"Mon, 3 Jan 2005", 0, "", 1000},
      {"Mon, 3 Jan 2005 09:00", 0, "", 1000},
      {"3 Jan 2005 09:00", 0, "", 1000},
      // Long enough but not a date.
      {"Mon, 3 jan 2005 09:00:00 GMT", 0, "", 1000},  // month names are case-sensitive
      {"Mon, 3 Foo 2005 09:00:00 GMT", 0, "", 1000},
      {"Mon, 32 Jan 2005 09:00:00 GMT", 0, "", 1000},
      {"Mon, 30 Feb 2004 09:00:00 GMT", 0, "", 1000},
      {"Mon, 3 Jan 20x5 09:00:00 GMT", 0, "", 1000},
      {"Mon, 3 Jan 2005 25:00:00 GMT", 0, "", 1000},
      {"Mon, 3 Jan 2005 09-00-00 GMT", 0, "", 1000},
      {"Mon, 3 Jan 2005 09:60:00 GMT", 0, "", 1000},
      {"Mon, xx Jan 2005 09:00:00 GMT", 0, "", 1000},
      {"Monday, 3 January 2005 09:00:00", 0, "", 1000},
  };
  for (const auto& c : cases) {
    // Each row sets its own localUtcOffset, restored when the iteration ends.
    ScopedLocalUtcOffset offset(c.localOffset);
    MailDate d = ParseDate(c.header);
    // For unreadable rows only the zero date is checked here; the zone of 1000 is checked below
    // for every row.
    if (c.local.empty()) {
      EXPECT_EQ(d.date, 0) << c.header;
    } else {
      EXPECT_EQ(Local(d.date), c.local) << c.header;
    }
    EXPECT_EQ(d.zone, c.zone) << c.header;
  }
}

TEST(MailDate, EveryZoneAbbreviation) {
  const struct {
    const char* name;
    int hours;
  } cases[] = {
      {"UT", 0},   {"GMT", 0},  {"Z", 0},    {"AST", -4}, {"EDT", -4},  {"EST", -5},
      {"CDT", -5}, {"CST", -6}, {"MDT", -6}, {"MST", -7}, {"PDT", -7},  {"PST", -8},
      {"YDT", -8}, {"YST", -9}, {"HDT", -9}, {"HST", -10}, {"BDT", -10}, {"BST", -11},
      {"MSK", 3},
  };
  // Offset 0 makes the zone from ParseDate equal the table's hours x 60.
  ScopedLocalUtcOffset offset(0);
  for (const auto& c : cases) {
    // No entry gives this value, so a success that left it unwritten would show.
    int minutes = 12345;
    EXPECT_TRUE(ZoneAbbreviationMinutes(c.name, minutes)) << c.name;
    EXPECT_EQ(minutes, c.hours * 60) << c.name;
    // Once the weekday is cut, the header puts the name at column 21, where ParseDate reads the
    // zone.
    EXPECT_EQ(ParseDate(std::string("Wed, 15 Jun 2005 12:00:00 ") + c.name).zone, c.hours * 60) << c.name;
  }
  int minutes = 0;
  EXPECT_FALSE(ZoneAbbreviationMinutes("", minutes));
  // Partial names, and texts holding the separator, must not match a piece of an entry.
  EXPECT_FALSE(ZoneAbbreviationMinutes("G", minutes));   // whole names only
  EXPECT_FALSE(ZoneAbbreviationMinutes("T|G", minutes));
}

}  // namespace
}  // namespace vondrel::util
