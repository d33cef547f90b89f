/*
 * Checks the read-interval caption in both languages and N64Click's accept, cancel and no-site
 * paths, over a three-slot table whose middle slot has no name.
 */
#include "logs/reports/interval_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

using util::BigTime;
using util::EncodeDate;

// Index 3 lies past the end of this table, so -1, 1 and 3 cover the three ways of having no
// current site.
std::vector<store::TAccounts> Sites() {
  std::vector<store::TAccounts> sites(3);
  sites[0].name = "shop.example";
  sites[0].readInterval = BigTime{0, EncodeDate(2008, 12, 1), EncodeDate(2009, 3, 1), 1, 90};
  sites[2].name = "soft.example";  // slot 1 is deleted; site 2 reads all months
  return sites;
}

TEST(ReadIntervalCaption, ShowsTheCurrentSitesInterval) {
  const auto sites = Sites();
  util::ScopedLanguage lang(1);
  EXPECT_EQ(ReadIntervalCaption(sites, 0), "Read interval (12.2008 - 03.2009)");
  EXPECT_EQ(ReadIntervalCaption(sites, 2), "Read interval (All time)");
  for (int none : {-1, 1, 3}) EXPECT_EQ(ReadIntervalCaption(sites, none), "Read interval");
  util::ScopedLanguage ru(0);
  EXPECT_EQ(util::Cp1251ToUtf8(ReadIntervalCaption(sites, 2)), "Интервал чтения (Весь диапазон)");
}

TEST(N64Click, OkRoundsToWholeMonthsAndAsksForARereading) {
  auto sites = Sites();
  BigTime shown;
  const bool reread = N64Click(
      sites, 2,
      [&](BigTime& t) {
        shown = t;
        t = BigTime{0, 0, 0, 1, 90};  // the user picks "90 days"
        return true;
      },
      EncodeDate(2009, 3, 15));
  EXPECT_TRUE(reread);
  EXPECT_EQ(shown.all, 1);
  // The stored result is slot 0's interval: 90 days back from 15 Mar 2009, rounded to whole
  // months, gives 1 Dec 2008 to 1 Mar 2009.
  EXPECT_EQ(sites[2].readInterval, (BigTime{0, EncodeDate(2008, 12, 1), EncodeDate(2009, 3, 1), 1, 90}));
  EXPECT_EQ(sites[0], Sites()[0]);
}

TEST(N64Click, CancelOrNoSiteChangesNothing) {
  auto sites = Sites();
  // The callback changes its argument before refusing, which shows that the refused edit never
  // reaches the table.
  auto cancel = [](BigTime& t) {
    t.all = 0;
    t.mode = 3;
    return false;
  };
  EXPECT_FALSE(N64Click(sites, 0, cancel, EncodeDate(2009, 3, 15)));
  int shown = 0;
  // Counts calls; a count of zero shows the dialog is never opened without a current site.
  auto ok = [&](BigTime&) { return ++shown > 0; };
  for (int none : {-1, 1, 3}) EXPECT_FALSE(N64Click(sites, none, ok, EncodeDate(2009, 3, 15)));
  EXPECT_EQ(shown, 0);
  // A null callback is refused in the same way as a cancel.
  EXPECT_FALSE(N64Click(sites, 0, nullptr, EncodeDate(2009, 3, 15)));
  EXPECT_EQ(sites, Sites());
}

}  // namespace
}  // namespace vondrel::logs
