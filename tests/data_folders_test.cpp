// The folders of a data folder through the real vondrel-cli: two data folders
// with the same site never share month files, a copied data folder works on
// its own files, a damaged closed month is named and fails `months` and
// `report`, and the country table is found beside the program or in the
// installed share folder (and its absence said once).
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "logs/classify/country_file.h"
#include "logs/parse/log_generator.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Lines of the last days of January and the first of February 2024.
std::string Log(uint64_t seed) {
  logs::LogGenerator g(seed, util::EncodeDate(2024, 1, 30), 120);
  std::string out;
  while (g.time() < util::EncodeDate(2024, 2, 2)) g.AppendLine(out);
  return out;
}

class DataFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cli = testing::BesideTests("vondrel-cli");
    if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.file("share").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }
  testing::ProgramRun Run(const std::vector<std::string>& args) { return testing::RunProgram(cli, args); }
  // A data folder with the site x.com and one processed log.
  void MakeSite(const std::string& data, uint64_t seed) {
    const std::string log = dir.file("log" + std::to_string(seed) + ".log");
    WriteAll(log, Log(seed));
    ASSERT_EQ(Run({"--data", data, "site", "add", "x.com"}).code, 0);
    ASSERT_EQ(Run({"--data", data, "log", "add", "x.com", log}).code, 0);
    const testing::ProgramRun p = Run({"--data", data, "process", "x.com"});
    ASSERT_EQ(p.code, 0) << p.err;
  }

  TempDir dir;
  std::string cli;
};

TEST_F(DataFoldersTest, TwoDataFoldersWithTheSameSiteKeepTheirOwnMonthFiles) {
  const std::string a = dir.file("A/"), b = dir.file("B/");
  MakeSite(a, 1);
  MakeSite(b, 2);
  const testing::ProgramRun ma = Run({"--data", a, "months", "x.com"});
  const testing::ProgramRun mb = Run({"--data", b, "months", "x.com"});
  ASSERT_EQ(ma.code, 0) << ma.err;
  ASSERT_EQ(mb.code, 0) << mb.err;
  EXPECT_EQ(testing::CountOccurrences(ma.out, a + "Log/x.com/2024-"), 2u) << ma.out;
  EXPECT_EQ(testing::CountOccurrences(mb.out, b + "Log/x.com/2024-"), 2u) << mb.out;
  EXPECT_EQ(ma.out.find(b), std::string::npos);
  EXPECT_NE(ReadAll(a + "Log/x.com/2024-January.dat"), ReadAll(b + "Log/x.com/2024-January.dat"));
  // Owner-only folders; nothing went to the default folders.
  for (const std::string& folder : {a, a + "Log/"})
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
  EXPECT_FALSE(fs::exists(dir.file("share")));
}

TEST_F(DataFoldersTest, CopiedDataFolderWorksOnItsOwnMonthFiles) {
  const std::string a = dir.file("A/"), c = dir.file("C/");
  MakeSite(a, 1);
  fs::copy(a, c, fs::copy_options::recursive);
  const std::string february = a + "Log/x.com/2024-February.dat";
  const std::string original = ReadAll(february);
  ASSERT_FALSE(original.empty());
  // A run in the copy rebuilds its own open month and leaves the original's.
  EXPECT_EQ(Run({"--data", c, "process", "x.com"}).code, 0);
  EXPECT_TRUE(ReadAll(february) == original);
  EXPECT_TRUE(ReadAll(c + "Log/x.com/2024-February.dat") == original);
  fs::remove_all(a);
  const testing::ProgramRun m = Run({"--data", c, "months", "x.com"});
  ASSERT_EQ(m.code, 0) << m.err;
  EXPECT_EQ(testing::CountOccurrences(m.out, c + "Log/x.com/2024-"), 2u) << m.out;
}

TEST_F(DataFoldersTest, DamagedClosedMonthFailsMonthsAndReportAndIsKept) {
  const std::string a = dir.file("A/");
  MakeSite(a, 1);
  const std::string january = a + "Log/x.com/2024-January.dat";
  std::string bytes = ReadAll(january);
  ASSERT_GT(bytes.size(), 100u);
  bytes.pop_back();
  WriteAll(january, bytes);

  const testing::ProgramRun m = Run({"--data", a, "months", "x.com"});
  EXPECT_EQ(m.code, 1);
  EXPECT_NE(m.err.find("damaged month file (left as it is): " + january), std::string::npos) << m.err;
  EXPECT_NE(m.out.find("2024-02"), std::string::npos) << m.out;  // the sound month still listed
  EXPECT_EQ(m.out.find("2024-01"), std::string::npos) << m.out;
  for (const char* kind : {"traffic", "countries"}) {
    const testing::ProgramRun r = Run({"--data", a, "report", "x.com", kind, "--all"});
    EXPECT_EQ(r.code, 1) << kind;
    EXPECT_NE(r.err.find(january), std::string::npos) << r.err;
    EXPECT_FALSE(r.out.empty());
  }
  EXPECT_TRUE(ReadAll(january) == bytes);
}

TEST_F(DataFoldersTest, CountryTableComesFromTheShareFolderOrBesideTheProgramAndItsAbsenceIsSaid) {
  // The program in a folder of its own, without a country table.
  const std::string prog = dir.file("prefix/bin/");
  fs::create_directories(prog);
  std::error_code ec;
  fs::create_hard_link(cli, prog + "vondrel-cli", ec);
  if (ec) fs::copy_file(cli, prog + "vondrel-cli");
  cli = prog + "vondrel-cli";
  const std::string a = dir.file("A/");
  MakeSite(a, 1);
  const std::string none = "No country table (country.dat)";
  testing::ProgramRun r = Run({"--data", a, "report", "x.com", "countries", "--all", "--csv"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(testing::CountOccurrences(r.err, none), 1u) << r.err;
  EXPECT_EQ(Run({"--data", a, "report", "x.com", "traffic", "--all"}).err.find(none), std::string::npos);

  // Every address in one country.
  logs::CountryTable table;
  table.countries.push_back({"ZZ", "ZZZ", "Republic of Testland", "Testland"});
  table.ranges.push_back({0, 0xFFFFFFFFu, 0});
  const std::string installed = dir.file("prefix/share/vondrel/");
  fs::create_directories(installed);
  ASSERT_EQ(logs::SaveCountryDat(installed + "country.dat", table), "");
  ASSERT_EQ(Run({"--data", a, "log", "add", "x.com", dir.file("log1.log")}).code, 0);
  r = Run({"--data", a, "process", "x.com"});
  EXPECT_EQ(r.err.find(none), std::string::npos) << r.err;
  r = Run({"--data", a, "report", "x.com", "countries", "--all", "--csv"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find(none), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Testland"), std::string::npos) << r.out;

  // Beside the program when the share folder has none.
  fs::rename(installed + "country.dat", prog + "country.dat");
  r = Run({"--data", a, "report", "x.com", "countries", "--all", "--csv"});
  EXPECT_EQ(r.err.find(none), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Testland"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vondrel
