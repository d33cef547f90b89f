/*
 * Tests the selection of remote files. It covers which listed names are refused and how the log
 * and month catalogues set the active flag. It also checks order, prefix filtering, the month
 * cut-off for old files, and that a very long listing is handled in linear time with one lean
 * record per file.
 */
#include "net/remote_select.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "util/dates.h"

namespace vondrel::net {
namespace {

// Builds a catalogue entry with path, downloaded size, date and active flag; the month-catalogue
// entries below use active to mark a closed month.
store::TLogFile2 Entry(const std::string& path, int64_t remoteSize, double date = 0, bool active = true) {
  store::TLogFile2 e;
  e.path = path;
  e.remoteSize = remoteSize;
  e.date = date;
  e.active = active;
  return e;
}

TEST(RemoteSelect, NamesThatWouldLeaveOrSpoilTheFolderAreRefused) {
  // "a\nDELE x" carries a line break into what would be an FTP command, and "...gz" is ".." once
  // ".gz" is taken off.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\rb", "a\nDELE x", "2024-March.dat",
                          "x.DAT.gz", "...gz"})
    EXPECT_FALSE(SafeRemoteName(bad)) << bad;
  // "..log" is more than the two dot names and is allowed, and "data.txt" does not end in ".dat".
  for (const char* good : {"access.log", "access.log.1.gz", "a b.log", "..log", "data.txt"})
    EXPECT_TRUE(SafeRemoteName(good)) << good;
  // Longer than a file name may be once unpacked: refused, whatever follows.
  const struct {
    size_t length;
    bool safe;
  } lengths[] = {{kMaxRemoteNameBytes, true}, {kMaxRemoteNameBytes + 1, false}, {255, false}, {256, false},
                 {50u << 20, false}};
  // kMaxRemoteNameBytes is 239; one byte more is refused.
  for (const auto& c : lengths) EXPECT_EQ(SafeRemoteName(std::string(c.length, 'a')), c.safe) << c.length;
}

// A listing of 300,000 names against a catalogue of 300,000 files: the
// selection indexes the catalogue (the run would not end otherwise) and
// keeps one record per listed file.
TEST(RemoteSelect, LongListingAgainstALongCatalogue) {
  // Each even-numbered file is in the catalogue under its unpacked name (no ".gz") at its listed
  // size 1000+i, so it is held and not selected; each odd one is new.
  constexpr int kFiles = 300000;
  std::string listing;
  listing.reserve(kFiles * 64);
  store::TAccounts site;
  site.logFiles.reserve(kFiles);
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "access.log." + std::to_string(i) + ".gz";
    listing += "-rw-r--r-- 1 user group " + std::to_string(1000 + i) + " Mar 10 10:00 " + name + "\r\n";
    if (i % 2 == 0) site.logFiles.push_back(Entry("/l/site/" + name.substr(0, name.size() - 3), 1000 + i));
  }
  // One 50 MiB name that starts with "access" and must be refused for its length.
  listing += "-rw-r--r-- 1 user group 1 Mar 10 10:00 access." + std::string(50u << 20, 'x') + "\r\n";
  const std::vector<RemoteFile> listed = ParseFtpList(listing, util::EncodeDate(2024, 3, 15));
  ASSERT_EQ(listed.size(), kFiles + 1u);
  const std::vector<store::TLogFile2> remote = SelectRemoteFiles(listed, "access", site);
  ASSERT_EQ(remote.size(), static_cast<size_t>(kFiles));  // the long name refused
  size_t selected = 0, nameBytes = 0;
  for (const store::TLogFile2& e : remote) {
    selected += e.active;
    // 15 is taken as the capacity of the short-string buffer; longer names count their heap bytes
    // plus the terminator.
    nameBytes += e.path.capacity() > 15 ? e.path.capacity() + 1 : 0;  // beyond the short-string buffer
    EXPECT_TRUE(e.head.empty());
  }
  EXPECT_EQ(selected, kFiles / 2u);  // the odd ones are new
  // The result vector may hold at most as much spare capacity as it has entries.
  EXPECT_LE(remote.capacity(), 2 * remote.size());
  // One record each: the record and its name, nothing else per file.
  const size_t perFile = (remote.capacity() * sizeof(store::TLogFile2) + nameBytes) / remote.size();
  EXPECT_LE(perFile, sizeof(store::TLogFile2) + 32) << perFile;
  std::printf("listing %zu bytes, parsed %zu bytes of records; remote list of %d files: %zu bytes each (record %zu)\n",
              listing.size(), listed.capacity() * sizeof(RemoteFile), kFiles, perFile, sizeof(store::TLogFile2));
}

TEST(RemoteSelect, SelectionAgainstTheCatalogues) {
  const double mar = util::EncodeDate(2024, 3, 10), feb = util::EncodeDate(2024, 2, 10);
  store::TAccounts site;
  site.logFiles = {Entry("/l/site/access.log", 100), Entry("/l/site/access.log.1", 50),
                   Entry("/l/site/feb-a.log", 70), Entry("/l/site/access.log.3-0123abcd.log", 80)};
  site.logBases = {Entry("/l/site/2024-February.dat", 0, util::EncodeDate(2024, 2, 1), true),
                   Entry("/l/site/2024-March.dat", 0, util::EncodeDate(2024, 3, 1), false)};
  // The catalogue answers to "access.log", "access", "access.log.1", "feb-a.log", "feb-a" and the
  // forms of the unpacked entry. "access.log.2.gz" looks up "access.log.2", which no entry answers
  // to, so it is new. February is closed (its month entry is active) and March is open.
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
    // Each case runs alone against the same catalogues.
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
  // Dates 10, 30 and 20 give the order b, c, a.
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
  // "my-access.log" fails the prefix and ".." is unsafe; with an empty prefix only ".." is
  // dropped.
  EXPECT_EQ(names, (std::vector<std::string>{"access.log", "access_ssl.log"}));
  EXPECT_EQ(SelectRemoteFiles(listed, "", site).size(), 4u);
}

TEST(RemoteSelect, OldFilesByMonth) {
  const double today = util::EncodeDate(2024, 3, 15);
  // With today in March 2024, months 2 puts the limit at January 2024 and months 0 at March 2024;
  // date 0 is never old.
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
