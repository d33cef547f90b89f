#include "net/remote_select.h"

#include <gtest/gtest.h>

#include "util/dates.h"

namespace vondrel::net {
namespace {

store::TLogFile2 Entry(const std::string& path, int64_t remoteSize, double date = 0, bool active = true) {
  store::TLogFile2 e;
  e.path = path;
  e.remoteSize = remoteSize;
  e.date = date;
  e.active = active;
  return e;
}

TEST(RemoteSelect, NamesThatWouldLeaveOrSpoilTheFolderAreRefused) {
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\rb", "a\nDELE x", "2024-March.dat",
                          "x.DAT.gz", "...gz"})
    EXPECT_FALSE(SafeRemoteName(bad)) << bad;
  for (const char* good : {"access.log", "access.log.1.gz", "a b.log", "..log", "data.txt"})
    EXPECT_TRUE(SafeRemoteName(good)) << good;
}

TEST(RemoteSelect, SelectionAgainstTheCatalogues) {
  const double mar = util::EncodeDate(2024, 3, 10), feb = util::EncodeDate(2024, 2, 10);
  store::TAccounts site;
  site.logFiles = {Entry("/l/site/access.log", 100), Entry("/l/site/access.log.1", 50),
                   Entry("/l/site/feb-a.log", 70), Entry("/l/site/access.log.3-0123abcd.log", 80)};
  site.logBases = {Entry("/l/site/2024-February.dat", 0, util::EncodeDate(2024, 2, 1), true),
                   Entry("/l/site/2024-March.dat", 0, util::EncodeDate(2024, 3, 1), false)};
  const struct {
    const char* name;
    int64_t size;
    double date;
    bool selected;
  } cases[] = {
      {"access.log.gz", 100, mar, false},    // downloaded at this size (unpacked name)
      {"access.log", 100, mar, false},       // the same file unpacked on the server
      {"access.log.gz", 120, mar, true},     // grew since
      {"access.log.1.gz", 50, feb, false},
      {"feb-a.log.gz", 99, feb, false},      // changed, but its month is closed
      {"feb-new.log.gz", 99, feb, true},     // a new name in a closed month
      {"access.log.2.gz", 100, mar, true},
      {"access.log.3.gz", 80, mar, false},   // unpacked under its own name
      {"access.log.3.gz", 81, mar, true},
  };
  for (const auto& c : cases) {
    const std::vector<store::TLogFile2> remote = SelectRemoteFiles({{c.name, c.size, c.date}}, "", site);
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0].path, c.name);
    EXPECT_EQ(remote[0].active != 0, c.selected) << c.name << " " << c.size;
    EXPECT_EQ(remote[0].remoteSize, c.size);
    EXPECT_EQ(remote[0].date, c.date);
  }
}

TEST(RemoteSelect, ListIsNewestFirst) {
  store::TAccounts site;
  const auto remote = SelectRemoteFiles({{"a", 1, 10}, {"b", 1, 30}, {"c", 1, 20}}, "", site);
  ASSERT_EQ(remote.size(), 3u);
  EXPECT_EQ(remote[0].path + remote[1].path + remote[2].path, "bca");
}

TEST(RemoteSelect, PrefixAndUnsafeNamesFilterTheList) {
  store::TAccounts site;
  const std::vector<RemoteFile> listed = {
      {"access.log", 1, 1}, {"access_ssl.log", 1, 1}, {"error.log", 1, 1}, {"my-access.log", 1, 1}, {"..", 1, 1}};
  std::vector<std::string> names;
  for (const store::TLogFile2& e : SelectRemoteFiles(listed, "access", site)) names.push_back(e.path);
  EXPECT_EQ(names, (std::vector<std::string>{"access.log", "access_ssl.log"}));
  EXPECT_EQ(SelectRemoteFiles(listed, "", site).size(), 4u);
}

TEST(RemoteSelect, OldFilesByMonth) {
  const double today = util::EncodeDate(2024, 3, 15);
  const struct {
    double date;
    int months;
    bool old;
  } cases[] = {
      {util::EncodeDate(2023, 12, 31), 2, true},  {util::EncodeDate(2024, 1, 1), 2, false},
      {util::EncodeDate(2024, 2, 28), 2, false},  {util::EncodeDate(2022, 6, 1), 2, true},
      {util::EncodeDate(2024, 2, 28), 0, true},   {util::EncodeDate(2024, 3, 1), 0, false},
      {0, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(OldRemoteFile(c.date, today, c.months), c.old) << c.date << " " << c.months;
}

}  // namespace
}  // namespace vondrel::net
