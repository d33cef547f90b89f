/*
 * Tests the site name rules, the form round trip, dragging, deletion and the site strip against a
 * fixture of three sites. ThreeSites makes three profile slots, the first not in use, and adds its
 * sites through AddSite, so they take indices 0, 1 and 2 and the order {0,1,2}. Tests that compare
 * dialog texts set language 1 through ScopedLanguage, and under it they expect the English texts.
 */
#include "logs/sites/site_edit.h"

#include <gtest/gtest.h>

#include "logs/sites/hosting_ops.h"
#include "logs/sites/site_ops.h"
#include "logs/sites/site_strip.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

store::ProgramData ThreeSites() {
  store::ProgramData d;
  d.hostingProfiles.resize(3);
  d.hostingProfiles[0].name = "gone";  // deleted profile: slot not in use
  // Slots 1 and 2 are the only profiles in use, so AddSite gives each fixture site hostingIndex 1
  // and a new form defaults to Host A.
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
  // The streamed name and self identify which table row failed.
  for (const Case& c : cases) EXPECT_EQ(CheckSiteName(d, c.name, c.self), c.want) << c.name << " " << c.self;
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Duplicate), "Already exists!");
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Empty), "");
}

// Names are list lines and folder names: trimmed, no control characters,
// at most 255 bytes once in UTF-8.
TEST(SiteName, TrimmedControlFreeAndFolderSized) {
  const store::ProgramData d = ThreeSites();
  util::ScopedLanguage lang(1);
  // Case arithmetic: 127 of these bytes plus one ASCII letter make 255 UTF-8 bytes and pass; 128
  // of them make 256 bytes and are Unsafe.
  const std::string cyrillic(1, '\xE4');  // one byte in cp1251, two in UTF-8
  struct Case {
    std::string name;
    SiteNameCheck want;
  } cases[] = {
      {"  delta.com  ", SiteNameCheck::Ok},
      {"   ", SiteNameCheck::Empty},
      {" beta.org ", SiteNameCheck::Duplicate},
      {" .. ", SiteNameCheck::Unsafe},
      {"a\nb.com", SiteNameCheck::Unsafe},
      {"a.com\n", SiteNameCheck::Unsafe},
      {"a\tb.com", SiteNameCheck::Unsafe},
      {"a\rb", SiteNameCheck::Unsafe},
      {"a\x01" "b", SiteNameCheck::Unsafe},
      {"a\x7F" "b", SiteNameCheck::Unsafe},
      {std::string("a\0b", 3), SiteNameCheck::Unsafe},
      {std::string(255, 'a'), SiteNameCheck::Ok},
      {std::string(256, 'a'), SiteNameCheck::Unsafe},
      {" " + std::string(255, 'a') + " ", SiteNameCheck::Ok},
      {std::string(127, '\xE4') + "a", SiteNameCheck::Ok},   // 255 bytes as UTF-8
      {std::string(128, '\xE4'), SiteNameCheck::Unsafe},     // 256 bytes as UTF-8
      {"\xE4\xEE\xEC\xE5\xED.\xF0\xF4", SiteNameCheck::Ok},
  };
  // Names are printed as UTF-8 so that a failing cp1251 case is readable.
  for (const Case& c : cases) EXPECT_EQ(CheckSiteName(d, c.name), c.want) << util::Cp1251ToUtf8(c.name);
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Unsafe), "Invalid name!");

  // Stored trimmed, by the dialog's Ok and by `site add`.
  store::ProgramData e = ThreeSites();
  SiteForm f = LoadSiteForm(e, -1);
  f.name = "  new.com ";
  // The form's name is trimmed on store, so FindSite finds the site under its trimmed name.
  const int site = StoreSiteForm(e, -1, f);
  ASSERT_GE(site, 0);
  EXPECT_EQ(e.sites[site].name, "new.com");
  EXPECT_EQ(FindSite(e, "new.com"), site);
  f.name = "new.com\n";
  // A control character refuses the store even for an existing site, and -1 means the table was
  // not touched.
  EXPECT_EQ(StoreSiteForm(e, site, f), -1);
  const int added = AddSite(e, " added.com  ");
  ASSERT_GE(added, 0);
  EXPECT_EQ(e.sites[added].name, "added.com");
  // AddSite applies the same check, so the trimmed duplicate is refused.
  EXPECT_EQ(AddSite(e, "added.com"), -1);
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
  // Renaming site 1 to a case variant of its own name passes because it is the self. UpdateDomains
  // lower-cases the domain, and Host B resolves to profile slot 2.
  ASSERT_EQ(StoreSiteForm(d, 1, f), 1);
  EXPECT_EQ(d.sites[1].domain, "beta.org");
  EXPECT_EQ(d.sites[1].hostingIndex, 2);
  // SiteForm's defaulted operator== checks that every stored field loads back unchanged.
  EXPECT_EQ(LoadSiteForm(d, 1), f);

  f.name = "gamma.net";
  EXPECT_EQ(StoreSiteForm(d, 1, f), -1);
  // A refused name leaves the previous store intact.
  EXPECT_EQ(d.sites[1].name, "Beta.ORG");

  SiteForm fresh = LoadSiteForm(d, -1);
  fresh.name = "new.site";
  const int added = StoreSiteForm(d, -1, fresh);
  // The new site is appended after the three fixture slots, with its order entry last and a read
  // interval covering all months.
  EXPECT_EQ(added, 3);
  EXPECT_EQ(d.siteOrder.back(), 3);
  EXPECT_TRUE(d.sites[3].readInterval.all);
}

TEST(SiteList, DragMovesAnItemToTheDropPosition) {
  std::vector<int32_t> order = {0, 1, 2, 3};
  MoveItem(order, 0, 2);
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 0, 3}));
  // Index 3 moves to the front: the erase gives {1,2,0} and the insert at 0 gives {3,1,2,0}.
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
  // With the order {2,0,1}, deleting 2 leaves {0,1} and makes 0 current, while the table keeps all
  // three slots.
  EXPECT_EQ(DeleteSite(d, 2), 0);
  EXPECT_EQ(d.sites.size(), 3u);
  EXPECT_TRUE(d.sites[2].name.empty());
  EXPECT_EQ(d.siteOrder, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(GetAccountNow(d, 2), -1);
  EXPECT_EQ(DeleteSite(d, 0), 1);
  // Deleting the last ordered site empties the order, so FirstSite has nothing to return.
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
  // Site 2 is hidden, so its name joins the caption and the list entry's position, 1, is returned.
  EXPECT_EQ(UpdateAccount(d, 2, 250, m, strip), 1);
  EXPECT_EQ(strip.entries[1].name, "List... (gamma.net)");
  EXPECT_NE(strip.entries[1].displayName, strip.entries[1].name);  // cut to the tab; the hint shows it whole
}

}  // namespace
}  // namespace vondrel::logs
