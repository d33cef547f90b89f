#include "logs/sites/site_edit.h"

#include <gtest/gtest.h>

#include "logs/sites/hosting_ops.h"
#include "logs/sites/site_ops.h"
#include "logs/sites/site_strip.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

store::ProgramData ThreeSites() {
  store::ProgramData d;
  d.hostingProfiles.resize(3);
  d.hostingProfiles[0].name = "gone";  // deleted profile: slot not in use
  d.hostingProfiles[1] = {.inUse = 1, .name = "Host A"};
  d.hostingProfiles[2] = {.inUse = 1, .name = "Host B"};
  for (const char* name : {"Alpha.com", "beta.org", "gamma.net"}) AddSite(d, name);
  return d;
}

TEST(SiteName, CheckTable) {
  const store::ProgramData d = ThreeSites();
  util::ScopedLanguage lang(1);
  struct Case {
    const char* name;
    int self;
    SiteNameCheck want;
  } cases[] = {
      {"delta.com", -1, SiteNameCheck::Ok},
      {"", -1, SiteNameCheck::Empty},
      {"", 0, SiteNameCheck::Empty},
      {"beta.org", -1, SiteNameCheck::Duplicate},  // a new site with another's name
      {"beta.org", 0, SiteNameCheck::Duplicate},   // renaming onto another site
      {"beta.org", 1, SiteNameCheck::Ok},          // keeping its own name
      {"alpha.com", -1, SiteNameCheck::Ok},        // names compare exactly
      {"..", -1, SiteNameCheck::Unsafe},
      {"a/b", -1, SiteNameCheck::Unsafe},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckSiteName(d, c.name, c.self), c.want) << c.name << " " << c.self;
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Duplicate), "Already exists!");
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Empty), "");
}

TEST(SiteForm, NewSiteStartsWithThePlaceholderAndTheFirstProfileInUse) {
  store::ProgramData d = ThreeSites();
  const SiteForm f = LoadSiteForm(d, -1);
  EXPECT_EQ(f.name, kNewSiteName);
  EXPECT_EQ(f.hosting, "Host A");
  EXPECT_FALSE(f.ownFilesOn || f.ownUrlOn);
  EXPECT_EQ(HostNames(d), (std::vector<std::string>{"Host A", "Host B"}));
  EXPECT_EQ(HostNames(d, true), (std::vector<std::string>{"", "Host A", "Host B"}));
  EXPECT_EQ(GetHost(d, "gone"), -1);
}

TEST(SiteForm, OkStoresTheFieldsAndRefusesAnotherSitesName) {
  store::ProgramData d = ThreeSites();
  SiteForm f = LoadSiteForm(d, 1);
  f.name = "Beta.ORG";
  f.hosting = "Host B";
  f.insert1 = "x";
  f.ownUrlOn = true;
  f.ownUrl = "http://b/";
  ASSERT_EQ(StoreSiteForm(d, 1, f), 1);
  EXPECT_EQ(d.sites[1].domain, "beta.org");
  EXPECT_EQ(d.sites[1].hostingIndex, 2);
  EXPECT_EQ(LoadSiteForm(d, 1), f);

  f.name = "gamma.net";
  EXPECT_EQ(StoreSiteForm(d, 1, f), -1);
  EXPECT_EQ(d.sites[1].name, "Beta.ORG");

  SiteForm fresh = LoadSiteForm(d, -1);
  fresh.name = "new.site";
  const int added = StoreSiteForm(d, -1, fresh);
  EXPECT_EQ(added, 3);
  EXPECT_EQ(d.siteOrder.back(), 3);
  EXPECT_TRUE(d.sites[3].readInterval.all);
}

TEST(SiteList, DragMovesAnItemToTheDropPosition) {
  std::vector<int32_t> order = {0, 1, 2, 3};
  MoveItem(order, 0, 2);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 0, 3}));
  MoveItem(order, 3, 0);
  EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 2, 0}));
  MoveItem(order, 1, 9);  // outside the list: nothing
  EXPECT_EQ(order, (std::vector<int32_t>{3, 1, 2, 0}));
}

TEST(SiteList, DeletingKeepsTheSlotAndMakesTheFirstSiteCurrent) {
  store::ProgramData d = ThreeSites();
  d.siteOrder = {2, 0, 1};
  util::ScopedLanguage lang(1);
  EXPECT_EQ(DeleteSiteQuestion(d.sites[2]), "Do you want to delete the account gamma.net?");
  EXPECT_EQ(DeleteSite(d, 2), 0);
  EXPECT_EQ(d.sites.size(), 3u);
  EXPECT_TRUE(d.sites[2].name.empty());
  EXPECT_EQ(d.siteOrder, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(GetAccountNow(d, 2), -1);
  EXPECT_EQ(DeleteSite(d, 0), 1);
  EXPECT_EQ(DeleteSite(d, 1), -1);  // the last one: no current site
  EXPECT_TRUE(SitesInOrder(d).empty());
  // The next new site does not reuse a name-less slot's order entry twice.
  EXPECT_EQ(AddSite(d, "again.com"), 3);
  EXPECT_EQ(SitesInOrder(d), (std::vector<int32_t>{3}));
}

TEST(SiteStrip, ListEntryTakesTheLastPlaceAndNamesAHiddenCurrentSite) {
  store::ProgramData d = ThreeSites();
  views::FontMetrics m;
  m.SetUniform(6);
  views::THeadData strip;
  util::ScopedLanguage lang(1);
  // Room for all three.
  EXPECT_EQ(UpdateAccount(d, 1, 400, m, strip), 1);
  ASSERT_EQ(strip.Visible(), 3);
  EXPECT_EQ(strip.entries[0].value, 0);
  EXPECT_EQ(d.sites[0].domain, "alpha.com");
  // Two places: one site and "List...".
  EXPECT_EQ(UpdateAccount(d, 0, 250, m, strip), 0);
  ASSERT_EQ(strip.Visible(), 2);
  EXPECT_EQ(strip.entries[1].name, "List...");
  EXPECT_EQ(strip.entries[1].value, kSiteListEntry);
  EXPECT_EQ(UpdateAccount(d, 2, 250, m, strip), 1);
  EXPECT_EQ(strip.entries[1].name, "List... (gamma.net)");
  EXPECT_NE(strip.entries[1].displayName, strip.entries[1].name);  // cut to the tab; the hint shows it whole
}

}  // namespace
}  // namespace vondrel::logs
