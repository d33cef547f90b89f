/*
 * Checks that SiteOfCopy finds a copy's site after harmless changes and refuses it after a rename,
 * a delete or a shrink.
 */
#include "core/site_copy.h"

#include <gtest/gtest.h>

#include "util/scoped_globals_test.h"

namespace vondrel::core {
namespace {

// A copy finds its way back only to the slot it came from while that slot
// still holds a site of the same name.
TEST(SiteCopyTest, ResultsGoBackOnlyToTheSameSite) {
  // Each case changes the table after site 1 ("b.com") was copied, then says whether the copy
  // should still find its record.
  struct Case {
    const char* what;
    void (*change)(store::ProgramData&);
    bool found;
  };
  const Case cases[] = {
      {"unchanged", [](store::ProgramData&) {}, true},
      {"other fields edited", [](store::ProgramData& d) { d.sites[1].insert1 = "x"; }, true},
      {"table moved", [](store::ProgramData& d) { d.sites.resize(100); }, true},
      {"renamed", [](store::ProgramData& d) { d.sites[1].name = "b2.com"; }, false},
      {"deleted", [](store::ProgramData& d) { d.sites[1].name.clear(); }, false},
      {"table shrunk", [](store::ProgramData& d) { d.sites.resize(1); }, false},
  };
  // "table moved" resizes the table to 100, which can move the storage; the copy still finds
  // &data.sites[1] because it looks the record up by index, not by a stored pointer. "table
  // shrunk" leaves index 1 out of range.
  for (const Case& c : cases) {
    store::ProgramData data;
    data.sites.resize(2);
    data.sites[0].name = "a.com";
    data.sites[1].name = "b.com";
    const SiteCopy copy = CopySite(data, 1);
    ASSERT_EQ(copy.index, 1);
    c.change(data);
    store::TAccounts* s = SiteOfCopy(data, copy);
    EXPECT_EQ(s != nullptr, c.found) << c.what;
    if (s) EXPECT_EQ(s, &data.sites[1]) << c.what;
  }
  store::ProgramData data;
  // In an empty table, CopySite gives index -1, and SiteOfCopy of that copy is null.
  EXPECT_EQ(CopySite(data, 0).index, -1);
  EXPECT_EQ(SiteOfCopy(data, CopySite(data, 0)), nullptr);
}

TEST(SiteCopyTest, DroppedResultsNoteNamesTheSite) {
  util::ScopedLanguage lang(1);
  EXPECT_EQ(DroppedResultsNote("a.com"), "Site a.com was renamed or deleted: its results were dropped");
}

}  // namespace
}  // namespace vondrel::core
