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
    EXPECT_EQ(r.outPath, dir.file("site/") + UnpackedName(packed));
    EXPECT_EQ(UnpackedSourceName(r.outPath.substr(r.outPath.rfind('/') + 1)), "a.log");
    EXPECT_EQ(ReadAll(r.outPath), kText + kText);
    if (c.elsewhere) {
      EXPECT_TRUE(CheckGZip(packed));  // the original stays
    }
  }
}

// The external unpacker decides about a damaged archive itself (gzip fails
// on it); zlib with nothing readable before the damage fails too. Either
// way a good earlier copy stays and no part file is left.
TEST(Unpack, DamagedGzipWithNothingToUseFailsAndLeavesTheOldFile) {
  const std::string packed = GzipBytes(kText + kText + kText);
  const struct {
    UnpackOptions options;
    std::string bytes;
  } cases[] = {
      {External("gzip"), packed.substr(0, packed.size() - 12)},
      {External("true"), packed.substr(0, packed.size() - 12)},
      {{}, packed.substr(0, 10)},                          // the header only
      {{}, packed.substr(0, 30)},                          // no whole line
      {{}, packed.substr(0, 10) + std::string(40, 'x')},   // corrupt from the start
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteAll(dir.file("a.log.gz"), c.bytes);
    const std::string old = dir.file(UnpackedName(dir.file("a.log.gz")));
    WriteAll(old, "old");
    const UnpackResult r = UnPackFile(dir.file("a.log.gz"), dir.path(), c.options);
    EXPECT_EQ(r.result, kUnpackFailed) << c.options.program << " " << c.bytes.size();
    EXPECT_EQ(UnpackMessage(r, dir.file("a.log.gz")), "Unpack Error: " + dir.file("a.log.gz"));
    if (!c.options.external) {
      EXPECT_EQ(ReadAll(old), "old");
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(e.path().filename().string().rfind(".unpack-", 0), 0u) << "part file left";
  }
}

// A .gz cut anywhere, or corrupt from some point on: zlib keeps the whole
// lines that decompress before the damage (never a partial line) and says
// the archive is damaged; when no whole line precedes the damage it fails.
TEST(Unpack, DamagedGzipKeepsTheWholeLinesBeforeTheDamage) {
  std::string text;
  for (int i = 0; i < 400; ++i) {
    text += "10.0.0." + std::to_string(i % 9) + " - - [10/Mar/2024:10:" + std::to_string(10 + i % 50) +
            ":00 +0000] \"GET /p" + std::to_string(i * 7919 % 1000) + ".html HTTP/1.1\" 200 " +
            std::to_string(i * 31) + " \"-\" \"a\"" + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  const std::string whole = GzipBytes(text.substr(0, 3000)) + GzipBytes(text.substr(3000));  // two members
  std::vector<std::string> damaged;  // cut ones first, then corrupt ones
  for (size_t cut = 11; cut < whole.size(); cut += 97) damaged.push_back(whole.substr(0, cut));
  damaged.push_back(whole.substr(0, whole.size() - 8));  // without the trailer
  damaged.push_back(whole.substr(0, whole.size() - 1));
  const size_t cuts = damaged.size();
  for (size_t at : {whole.size() / 3, whole.size() / 2, whole.size() - 20}) {
    std::string corrupt = whole;
    for (size_t i = at; i < at + 8; ++i) corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    damaged.push_back(corrupt);
  }
  size_t used = 0;
  for (size_t k = 0; k < damaged.size(); ++k) {
    const std::string& bytes = damaged[k];
    TempDir dir;
    WriteAll(dir.file("a.log.gz"), bytes);
    const UnpackResult r = UnPackFile(dir.file("a.log.gz"), dir.path(), UnpackOptions{});
    ASSERT_NE(r.result, kUnpacked) << bytes.size();
    if (r.result == kUnpackFailed) {
      EXPECT_FALSE(std::filesystem::exists(dir.file(UnpackedName(dir.file("a.log.gz")))));
      continue;
    }
    ASSERT_EQ(r.result, kUnpackDamaged) << bytes.size();
    ++used;
    EXPECT_EQ(r.outPath, dir.file(UnpackedName(dir.file("a.log.gz"))));
    const std::string got = ReadAll(r.outPath);
    ASSERT_FALSE(got.empty());
    // Corrupt data may inflate to other bytes before zlib sees the damage.
    if (k < cuts) EXPECT_EQ(text.compare(0, got.size(), got), 0) << "a prefix of the log, cut " << bytes.size();
    EXPECT_TRUE(got.back() == '\n' || got.back() == '\r') << "whole lines only, cut " << bytes.size();
    EXPECT_EQ(UnpackMessage(r, dir.file("a.log.gz")),
              "Damaged archive, the readable part was used: " + dir.file("a.log.gz"));
    if (bytes.size() == whole.size() - 8) {
      EXPECT_EQ(got, text) << "all the data precedes the missing trailer";
    }
  }
  EXPECT_GT(used, damaged.size() * 3 / 4);
}

// A gzip bomb stops at the limit with the reason, by zlib and by the
// external gzip (under a file-size limit): the part file is removed and
// nothing is left in the folder but the archive (zlib) or nothing at all
// (gzip has taken its input). The free space less the reserve caps it too.
TEST(Unpack, GzipBombStopsAtTheLimitAndLeavesNoPartFile) {
  const std::string bomb = GzipBytes(std::string(6 << 20, '0'));
  ASSERT_LT(bomb.size(), 64u << 10);
  for (const UnpackOptions& base : {UnpackOptions{}, External("gzip")}) {
    TempDir dir;
    WriteAll(dir.file("bomb.log.gz"), bomb);
    UnpackOptions o = base;
    o.maxBytes = 1 << 20;
    const UnpackResult r = UnPackFile(dir.file("bomb.log.gz"), dir.path(), o);
    EXPECT_EQ(r.result, kUnpackFailed) << o.program;
    EXPECT_EQ(r.reason, "the unpacked log would exceed 1 MB: the limit in the settings") << o.program;
    EXPECT_EQ(UnpackMessage(r, dir.file("bomb.log.gz")),
              "Unpack Error: " + dir.file("bomb.log.gz") +
                  " (the unpacked log would exceed 1 MB: the limit in the settings)");
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_TRUE(e.path().filename().string().ends_with(".gz")) << e.path() << " left by " << o.program;

    o.maxBytes = 6 << 20;  // exactly the size: allowed
    WriteAll(dir.file("bomb.log.gz"), bomb);
    const UnpackResult fits = UnPackFile(dir.file("bomb.log.gz"), dir.path(), o);
    EXPECT_EQ(fits.result, kUnpacked) << o.program;
    EXPECT_EQ(std::filesystem::file_size(fits.outPath), 6u << 20);
  }
  TempDir dir;
  WriteAll(dir.file("bomb.log.gz"), bomb);
  UnpackOptions o;
  o.reserveBytes = INT64_MAX;  // no free space left to unpack into
  const UnpackLimit limit = UnpackLimitFor(o, dir.path());
  EXPECT_EQ(limit.bytes, 0);
  EXPECT_TRUE(limit.byFreeSpace);
  const UnpackResult r = UnPackFile(dir.file("bomb.log.gz"), dir.path(), o);
  EXPECT_EQ(r.result, kUnpackFailed);
  EXPECT_EQ(r.reason, "the unpacked log would exceed 0 bytes: the free space less a reserve for the month files");
  EXPECT_LE(UnpackLimitFor(UnpackOptions{}, dir.path()).bytes, kDefaultUnpackLimit);
}

TEST(Unpack, LimitComesFromTheSettingsAndOldDataMeansTheDefault) {
  store::ProgramData data;
  EXPECT_EQ(UnpackOptionsFromSettings(data).maxBytes, kDefaultUnpackLimit);
  data.settings[store::kSetUnpackLimit].value = 0;  // a Data file from before the setting
  EXPECT_EQ(UnpackOptionsFromSettings(data).maxBytes, kDefaultUnpackLimit);
  data.settings[store::kSetUnpackLimit].value = 5;
  EXPECT_EQ(UnpackOptionsFromSettings(data).maxBytes, 5 << 20);
}

// Same-named logs of different folders unpack to different files, a log
// named like a month file leaves the month file alone, and unpacking one
// source again gives the same name, by zlib and by gzip.
TEST(Unpack, EveryLogKeepsItsOwnName) {
  for (const UnpackOptions& o : {UnpackOptions{}, External("gzip")}) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("site"));
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    const struct {
      std::string path;
      std::string text;
    } logs[] = {
        {dir.file("a/access.log.gz"), kText},
        {dir.file("b/access.log.gz"), kText + kText},
        {dir.file("site/access.log.gz"), kText + kText + kText},
        {dir.file("site/2015-October.dat.gz"), "october\n"},
        {dir.file("2015-October.dat.gz"), "october elsewhere\n"},
    };
    WriteAll(dir.file("site/2015-October.dat"), "month file");
    std::vector<std::string> outs;
    for (const auto& l : logs) {
      WriteAll(l.path, GzipBytes(l.text));
      const std::string name = UnpackedName(l.path);
      const UnpackResult r = UnPackFile(l.path, dir.file("site/"), o);
      ASSERT_EQ(r.result, kUnpacked) << l.path << " " << o.program;
      EXPECT_EQ(r.outPath, dir.file("site/") + name);
      EXPECT_FALSE(r.outPath.ends_with(".dat")) << r.outPath;
      EXPECT_EQ(ReadAll(r.outPath), l.text);
      EXPECT_EQ(UnpackedSourceName(name), l.path.substr(l.path.rfind('/') + 1, l.path.size() - l.path.rfind('/') - 4));
      for (const std::string& other : outs) EXPECT_NE(other, r.outPath);
      outs.push_back(r.outPath);
    }
    EXPECT_EQ(ReadAll(dir.file("site/2015-October.dat")), "month file");
    for (size_t i = 0; i < std::size(logs); ++i) EXPECT_EQ(ReadAll(outs[i]), logs[i].text) << "none overwritten";
    // Again from the same sources (gzip took the packed copies in the site
    // folder: they arrive again, as a download would bring them).
    for (size_t i = 0; i < std::size(logs); ++i) {
      WriteAll(logs[i].path, GzipBytes(logs[i].text + "again\n"));
      const UnpackResult r = UnPackFile(logs[i].path, dir.file("site/"), o);
      EXPECT_EQ(r.outPath, outs[i]) << "stable name";
      EXPECT_EQ(ReadAll(r.outPath), logs[i].text + "again\n");
    }
    EXPECT_EQ(UnpackedName(dir.file("a/../a/access.log.gz")), UnpackedName(dir.file("a/access.log.gz")));
  }
  EXPECT_EQ(UnpackedSourceName("access.log-0123abcd.log"), "access.log");
  EXPECT_EQ(UnpackedSourceName("access.log"), "");
  EXPECT_EQ(UnpackedSourceName("access.log-0123ABCD.log"), "");
  EXPECT_EQ(UnpackedSourceName("-0123abcd.log"), "");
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
      EXPECT_EQ(s.site.logFiles[0].path, s.options.logFolder + "example.com/" + UnpackedName(dir.file("access.log.gz")));
    }
  }
  for (int variant = 1; variant < 3; ++variant) {
    EXPECT_EQ(months[variant][0], months[0][0]);
    EXPECT_EQ(months[variant][1], months[0][1]);
  }
}

// Processing a cut archive uses its readable part: the month files are
// those of the whole lines before the cut.
TEST(Unpack, ProcessingUsesTheReadablePartOfADamagedLog) {
  const std::string log = testutil::GenerateLog(11, 4000, util::EncodeDate(2024, 3, 2), 60);
  const std::string packed = GzipBytes(log);
  std::string months[2];
  std::string readable;
  for (int variant = 0; variant < 2; ++variant) {
    TempDir dir;
    testutil::TestSite s(dir);
    store::ProgramData data;
    data.settings[store::kSetExternalUnpacker].on = 0;
    s.options = LogOptionsFromSettings(data, s.options.logFolder, nullptr);
    if (variant == 0) {
      s.AddLog("access.log.gz", packed.substr(0, packed.size() * 2 / 3));
    } else {
      s.AddLog("access.log", readable);
    }
    std::atomic<bool> cancel{false};
    vondrel::testing::ScriptedUi ui;
    const ProcessResult r = ProcessLogs(s.site, s.options, cancel, ui);
    EXPECT_EQ(r.monthsWritten, 1) << variant;
    ASSERT_EQ(s.site.logFiles.size(), 1u);
    EXPECT_TRUE(s.site.logFiles[0].active);
    if (variant == 0) {
      EXPECT_EQ(r.unpackErrors, "Damaged archive, the readable part was used: " + dir.file("access.log.gz") + "\r");
      readable = ReadAll(s.site.logFiles[0].path);
      ASSERT_GT(readable.size(), log.size() / 3);
      ASSERT_LT(readable.size(), log.size());
      ASSERT_EQ(log.compare(0, readable.size(), readable), 0);
    }
    months[variant] = ReadAll(s.MonthPath(2024, 3));
  }
  EXPECT_FALSE(months[0].empty());
  EXPECT_EQ(months[0], months[1]);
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
