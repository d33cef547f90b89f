// Unpacking by zlib and by an external gzip, and a packed log reaching the
// month files through processing.
#include "logs/parse/unpack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "logs/db/log_process.h"
#include "logs/db/log_process_test_util.h"
#include "logs/sites/site_ops.h"
#include "testing/file_fixtures.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

using vondrel::testing::GzipBytes;
using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

const std::string kText = "127.0.0.1 - - [10/Mar/2024:10:00:00 +0000] \"GET / HTTP/1.1\" 200 5 \"-\" \"a\"\n";

UnpackOptions External(const std::string& program) { return {true, program, "-df \"%file%\""}; }

TEST(Unpack, CheckGZipWantsTheMagicAndMoreThanThreeBytes) {
  TempDir dir;
  const struct {
    std::string bytes;
    bool gzip;
  } cases[] = {{"\x1f\x8b\x08", false}, {"\x1f\x8b\x08\x01", true}, {"\x1f\x8a\x08\x01", false}, {"plain text", false}, {"", false}};
  for (const auto& c : cases) {
    WriteAll(dir.file("f"), c.bytes);
    EXPECT_EQ(CheckGZip(dir.file("f")), c.gzip) << c.bytes.size();
  }
  EXPECT_FALSE(CheckGZip(dir.file("missing")));
  EXPECT_FALSE(CheckGZip(dir.path()));
}

TEST(Unpack, ArgumentsSplitOutsideQuotesAndTakeTheFile) {
  EXPECT_EQ(UnpackerArguments("-df \"%file%\"", "/a b/x.gz"), (std::vector<std::string>{"-df", "/a b/x.gz"}));
  EXPECT_EQ(UnpackerArguments("  x  --in=%file%,%file% \"\" ", "f"), (std::vector<std::string>{"x", "--in=f,f", ""}));
  EXPECT_EQ(UnpackerArguments("-c $(rm) ; `x`", "f"), (std::vector<std::string>{"-c", "$(rm)", ";", "`x`"}));
}

TEST(Unpack, PlainFileIsLeftAsItIs) {
  TempDir dir;
  WriteAll(dir.file("a.log"), kText);
  for (const UnpackOptions& o : {UnpackOptions{}, External("gzip")}) {
    const UnpackResult r = UnPackFile(dir.file("a.log"), dir.path(), o);
    EXPECT_EQ(r.result, kNotPacked);
    EXPECT_EQ(ReadAll(dir.file("a.log")), kText);
  }
}

// Every way of unpacking gives the same file: zlib, an external gzip, and a
// configured program that does not exist (zlib takes over); from a file in
// the folder or elsewhere, named with ".gz" or without.
TEST(Unpack, ZlibAndExternalGzipGiveTheSameFile) {
  const struct {
    UnpackOptions options;
    const char* name;
    bool elsewhere;
  } cases[] = {
      {{}, "a.log.gz", false},          {{}, "a.log", false},
      {{}, "a.log.gz", true},           {External("gzip"), "a.log.gz", false},
      {External("gzip"), "a.log", false}, {External("gzip"), "a.log.gz", true},
      {External("/no/such/gzip"), "a.log.gz", false}, {External(std::filesystem::canonical("/bin/gzip")), "a.log", true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("site"));
    const std::string packed = dir.file(c.elsewhere ? "" : "site/") + c.name;
    WriteAll(packed, GzipBytes(kText) + GzipBytes(kText));  // two members
    const UnpackResult r = UnPackFile(packed, dir.file("site/"), c.options);
    ASSERT_EQ(r.result, kUnpacked) << c.name << " " << c.options.program;
    EXPECT_EQ(r.outPath, dir.file("site/a.log"));
    EXPECT_EQ(ReadAll(r.outPath), kText + kText);
    if (c.elsewhere) {
      EXPECT_TRUE(CheckGZip(packed));  // the original stays
    }
  }
}

TEST(Unpack, DamagedGzipFailsAndLeavesTheOldFile) {
  const std::string packed = GzipBytes(kText + kText + kText);
  for (const UnpackOptions& o : {UnpackOptions{}, External("gzip"), External("true")}) {
    TempDir dir;
    WriteAll(dir.file("a.log"), "old");
    WriteAll(dir.file("a.log.gz"), packed.substr(0, packed.size() - 12));
    const UnpackResult r = UnPackFile(dir.file("a.log.gz"), dir.path(), o);
    EXPECT_EQ(r.result, kUnpackFailed) << o.program;
    if (!o.external) {
      EXPECT_EQ(ReadAll(dir.file("a.log")), "old");
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(e.path().filename().string().rfind(".unpack-", 0), 0u) << "temporary file left";
  }
}

TEST(Unpack, ProcessingAPackedLogWritesTheSameMonthsAsThePlainOne) {
  const std::string log = testutil::GenerateLog(7, 3000, util::EncodeDate(2024, 1, 30), 120);
  std::string months[3][2];
  for (int variant = 0; variant < 3; ++variant) {
    TempDir dir;
    testutil::TestSite s(dir);
    store::ProgramData data;
    data.settings[store::kSetExternalUnpacker].on = variant == 2;  // 1: zlib, 2: gzip
    const std::string folder = s.options.logFolder;
    s.options = LogOptionsFromSettings(data, folder, nullptr);
    s.AddLog(variant == 0 ? "access.log" : "access.log.gz", variant == 0 ? log : GzipBytes(log));
    std::atomic<bool> cancel{false};
    vondrel::testing::ScriptedUi ui;
    const ProcessResult r = ProcessLogs(s.site, s.options, cancel, ui);
    EXPECT_EQ(r.unpackErrors, "");
    EXPECT_EQ(r.monthsWritten, 2) << variant;
    months[variant][0] = ReadAll(s.MonthPath(2024, 1));
    months[variant][1] = ReadAll(s.MonthPath(2024, 2));
    ASSERT_FALSE(months[variant][0].empty());
    if (variant > 0) {
      EXPECT_EQ(s.site.logFiles[0].path, s.options.logFolder + "example.com/access.log");
    }
  }
  for (int variant = 1; variant < 3; ++variant) {
    EXPECT_EQ(months[variant][0], months[0][0]);
    EXPECT_EQ(months[variant][1], months[0][1]);
  }
}

TEST(Unpack, ProcessingDeactivatesALogThatFailsToUnpack) {
  TempDir dir;
  testutil::TestSite s(dir);
  store::ProgramData data;
  data.settings[store::kSetExternalUnpacker].on = 0;
  s.options = LogOptionsFromSettings(data, s.options.logFolder, nullptr);
  s.AddLog("bad.gz", GzipBytes(kText).substr(0, 10));
  std::atomic<bool> cancel{false};
  vondrel::testing::ScriptedUi ui;
  const ProcessResult r = ProcessLogs(s.site, s.options, cancel, ui);
  EXPECT_NE(r.unpackErrors.find("Unpack Error: " + dir.file("bad.gz")), std::string::npos);
  ASSERT_EQ(s.site.logFiles.size(), 1u);
  EXPECT_FALSE(s.site.logFiles[0].active);
}

}  // namespace
}  // namespace vondrel::logs
