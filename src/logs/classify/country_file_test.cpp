/*
 * Tests for country_file: byte-exact layout, save and load round trips, the full-name setting, and
 * truncated or inconsistent files that must never be trusted beyond their bytes. It also covers
 * installing from the program folder and the country6.dat table beside country.dat. Small helpers
 * build file bytes by hand, so the expected layout is spelled out independently of
 * EncodeCountryDat.
 */
#include "logs/classify/country_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace vondrel::logs {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

CountryTable Sample() {
  CountryTable t;
  t.countries = {{"NL", "NLD", "Kingdom of the Netherlands", "Netherlands"},
                 {"RU", "RUS", "Russian Federation", "Russia"}};
  // The third range uses 255, a number past the two-country list, which still reads back as 255
  // and so round-trips unchanged.
  t.ranges = {{0x01000000, 0x010000FF, 0}, {0x02000000, 0x02FFFFFF, 1}, {0x03000000, 0x03000000, 255}};
  return t;
}

// Little-endian 16-bit length, as the file layout stores text lengths.
std::string U16(size_t n) { return {char(n & 0xFF), char(n >> 8)}; }
// Little-endian 32-bit value, used for range bounds and the highest range index.
std::string U32(uint32_t n) { return {char(n), char(n >> 8), char(n >> 16), char(n >> 24)}; }
std::string Str(const std::string& s) { return U16(s.size()) + s; }
std::string Range(uint32_t from, uint32_t to, uint8_t c) { return U32(from) + U32(to) + char(c); }

// One country "AA" and the given range count and range bytes.
std::string OneCountryFile(uint32_t highRange, const std::string& ranges) {
  // The leading zero byte is the highest country index, i.e. one country.
  return std::string(1, '\0') + Str("AA") + Str("AAA") + Str("Full A") + Str("A") + U32(highRange) + ranges;
}

bool SameCountries(const std::vector<TCountryD>& a, const std::vector<TCountryD>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].code != b[i].code || a[i].code3 != b[i].code3 || a[i].fullName != b[i].fullName ||
        a[i].name != b[i].name)
      return false;
  return true;
}

bool SameRanges(const std::vector<TCountry>& a, const std::vector<TCountry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].from != b[i].from || a[i].to != b[i].to || a[i].country != b[i].country) return false;
  return true;
}

TEST(CountryFile, LayoutIsByteExact) {
  CountryTable t;
  t.countries = {{"AA", "AAA", "Full A", "A"}};
  t.ranges = {{1, 2, 0}};
  EXPECT_EQ(EncodeCountryDat(t), OneCountryFile(0, Range(1, 2, 0)));
  t.ranges.clear();
  // An empty range list is written as highest index 0xFFFFFFFF, i.e. int32 -1.
  EXPECT_EQ(EncodeCountryDat(t), OneCountryFile(0xFFFFFFFF, ""));
  EXPECT_EQ(EncodeCountryDat(CountryTable{}), "");
}

TEST(CountryFile, SaveAndLoadRoundTripWithFullNameSetting) {
  TempDir dir;
  CountryTable t = Sample();
  ASSERT_EQ(SaveCountryDat(dir.file("country.dat"), t), "");
  CountryTable back;
  ASSERT_EQ(LoadCountryDat(dir.file("country.dat"), false, back), CountryFile::Loaded);
  EXPECT_TRUE(SameCountries(back.countries, t.countries));
  EXPECT_TRUE(SameRanges(back.ranges, t.ranges));
  ASSERT_EQ(LoadCountryDat(dir.file("country.dat"), true, back), CountryFile::Loaded);
  // With the setting on, name is replaced by fullName for every country, here for RU at index 1.
  EXPECT_EQ(back.countries[1].name, "Russian Federation");
  EXPECT_EQ(back.countries[1].fullName, "Russian Federation");
}

TEST(CountryFile, MissingFileLeavesTablesEmpty) {
  TempDir dir;
  CountryTable t = Sample();
  EXPECT_EQ(LoadCountryDat(dir.file("country.dat"), false, t), CountryFile::Missing);
  EXPECT_TRUE(t.countries.empty());
  EXPECT_TRUE(t.ranges.empty());
}

TEST(CountryFile, EveryTruncationKeepsWhatWasReadBeforeIt) {
  CountryTable full = Sample();
  std::string bytes = EncodeCountryDat(full);
  // Every prefix shorter than the whole file must be Damaged and keep only a matching prefix of
  // what was written.
  for (size_t len = 0; len < bytes.size(); ++len) {
    CountryTable t;
    ASSERT_EQ(ParseCountryDat(std::string_view(bytes).substr(0, len), false, t), CountryFile::Damaged) << len;
    ASSERT_LE(t.countries.size(), full.countries.size());
    ASSERT_LE(t.ranges.size(), full.ranges.size());
    for (size_t i = 0; i < t.countries.size(); ++i) EXPECT_EQ(t.countries[i].code, full.countries[i].code);
    for (size_t i = 0; i < t.ranges.size(); ++i) EXPECT_EQ(t.ranges[i].to, full.ranges[i].to);
    // Ranges are read only after the whole country list, so any range implies that all countries
    // were read.
    if (!t.ranges.empty()) {
      EXPECT_EQ(t.countries.size(), full.countries.size());
    }
  }
}

TEST(CountryFile, DamagedFilesNeverTrustTheirCounts) {
  struct Case { const char* what; std::string bytes; CountryFile result; size_t countries, ranges; };
  const Case cases[] = {
      {"empty", "", CountryFile::Damaged, 0, 0},
      {"string longer than the file", std::string(1, '\0') + U16(60000) + "AA", CountryFile::Damaged, 0, 0},
      {"256 countries announced, one present", std::string(1, '\xFF') + Str("AA") + Str("") + Str("") + Str(""),
       CountryFile::Damaged, 1, 0},
      {"2^31 ranges announced, two present", OneCountryFile(0x7FFFFFFF, Range(1, 2, 0) + Range(3, 4, 0)),
       CountryFile::Damaged, 1, 2},
      {"2^32-2 ranges announced, none present", OneCountryFile(0xFFFFFFFE, ""), CountryFile::Damaged, 1, 0},
      {"half a range", OneCountryFile(1, Range(1, 2, 0) + "\x05\x00\x00"), CountryFile::Damaged, 1, 1},
      {"no ranges", OneCountryFile(0xFFFFFFFF, ""), CountryFile::Loaded, 1, 0},
      {"bytes after the table are ignored", OneCountryFile(0, Range(1, 2, 0) + "junk"), CountryFile::Loaded, 1, 1},
  };
  for (const Case& c : cases) {
    CountryTable t;
    EXPECT_EQ(ParseCountryDat(c.bytes, false, t), c.result) << c.what;
    EXPECT_EQ(t.countries.size(), c.countries) << c.what;
    EXPECT_EQ(t.ranges.size(), c.ranges) << c.what;
  }
}

TEST(CountryFile, CountryNumberBeyondTheListReadsAsUnknown) {
  CountryTable t;
  // With one country, numbers 1 and 200 are both past the list.
  ASSERT_EQ(ParseCountryDat(OneCountryFile(2, Range(1, 1, 0) + Range(2, 2, 1) + Range(3, 3, 200)), false, t),
            CountryFile::Loaded);
  EXPECT_EQ(t.ranges[0].country, 0);
  EXPECT_EQ(t.ranges[1].country, kUnknownCountry);
  EXPECT_EQ(t.ranges[2].country, kUnknownCountry);
}

TEST(CountryFile, FolderInPlaceOfTheFileLoadsNothing) {
  TempDir dir;
  // A folder at the file's path cannot be read as a file, yet the tables must still be cleared.
  ASSERT_EQ(mkdir(dir.file("country.dat").c_str(), 0700), 0);
  CountryTable t = Sample();
  EXPECT_NE(LoadCountryDat(dir.file("country.dat"), false, t), CountryFile::Loaded);
  EXPECT_TRUE(t.countries.empty());
}

TEST(CountryFile, InstallCopiesOnlyIntoADataFolderWithoutOne) {
  TempDir program, data;
  // The data folder is given without a trailing "/", so InFolder has to add one.
  std::string dataFolder = data.path().substr(0, data.path().size() - 1);  // without the "/"
  EXPECT_EQ(InstallCountryDat(dataFolder, program.path()), CountryInstall::NoSource);
  WriteAll(program.file("country.dat"), "built table");
  EXPECT_EQ(InstallCountryDat(dataFolder, program.path()), CountryInstall::Installed);
  EXPECT_EQ(ReadAll(data.file("country.dat")), "built table");
  WriteAll(data.file("country.dat"), "user's own");
  EXPECT_EQ(InstallCountryDat(data.path(), program.path()), CountryInstall::AlreadyPresent);
  EXPECT_EQ(ReadAll(data.file("country.dat")), "user's own");
  // The source exists, but the target folder does not, so the copy fails.
  EXPECT_EQ(InstallCountryDat(data.file("no/such/folder/"), program.path()), CountryInstall::Failed);
}

// An older data folder with its own country.dat still gets the IPv6 table.
TEST(CountryFile, InstallBringsTheIPv6TableOnItsOwn) {
  TempDir program, data;
  WriteAll(program.file("country.dat"), "built table");
  WriteAll(program.file("country6.dat"), "built ipv6 table");
  WriteAll(data.file("country.dat"), "user's own");
  EXPECT_EQ(InstallCountryDat(data.path(), program.path()), CountryInstall::AlreadyPresent);
  EXPECT_EQ(ReadAll(data.file("country.dat")), "user's own");
  EXPECT_EQ(ReadAll(data.file("country6.dat")), "built ipv6 table");
  WriteAll(data.file("country6.dat"), "user's ipv6");
  InstallCountryDat(data.path(), program.path());
  EXPECT_EQ(ReadAll(data.file("country6.dat")), "user's ipv6");
}

// A damaged IPv6 table beside a good country.dat leaves the IPv4 answers.
TEST(CountryFile, DamagedIPv6TableDoesNotChangeTheLoad) {
  TempDir dir;
  ASSERT_EQ(SaveCountryDat(dir.file("country.dat"), Sample()), "");
  // The first byte announces six countries, and the strings are missing, so the IPv6 parse is
  // Damaged.
  WriteAll(dir.file("country6.dat"), std::string("\x05\x00", 2));
  CountryTable t;
  EXPECT_EQ(LoadCountryDat(dir.file("country.dat"), false, t), CountryFile::Loaded);
  EXPECT_EQ(t.ranges.size(), 3u);
  EXPECT_TRUE(t.ranges6.empty());
  EXPECT_EQ(Country6PathBeside(dir.file("country.dat")), dir.file("country6.dat"));
  // A bare file name has no folder, so the result has none either.
  EXPECT_EQ(Country6PathBeside("country.dat"), "country6.dat");
}

}  // namespace
}  // namespace vondrel::logs
