/*
 * Checks the attachment store against real files in a temporary folder: appending to containers
 * and reading back, batch filing and syncing, choosing a container at the size limit, container
 * sizes at start, refusal of damaged records, safe and unused save names, extraction into the
 * window folder and its cleanup, and a byte-for-byte round trip of shared fixtures when they
 * exist. Records are written as {inUse, offset, size, container, fileName, -1}.
 */
#include "mail/attachments.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "mail/test_store.h"
#include "store/kinds.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/format.h"

namespace vondrel::mail {
namespace {

namespace fs = std::filesystem;
using testing::TestStore;
using vondrel::testing::ReadAll;
using vondrel::testing::SharedFixtures;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

// A data folder and a temporary folder inside one TempDir.
struct Dirs {
  TempDir dir;
  std::string data = dir.path() + "data/";
  std::string temp = dir.path() + "tmp/";
  Dirs() {
    fs::create_directories(data);
    fs::create_directories(temp);
  }
};

// truncate extends the empty file to the size without writing its bytes, so containers of 100 MB
// cost little to make.
void MakeSparse(const std::string& path, int64_t size) {
  WriteAll(path, "");
  ASSERT_EQ(::truncate(path.c_str(), size), 0);
}

TEST(CreateAttachment, AppendsToTheContainerAndReadsBack) {
  Dirs d;
  TestStore t(d.data, d.temp);
  WriteAll(d.dir.file("one.txt"), "first file");
  WriteAll(d.dir.file("two.bin"), std::string("\0\x01\xff two", 7));
  std::vector<int32_t> list = {5};
  // Slot 0 is in use with an empty name, slot 1 is a free record, so a reuses 1 and b is appended
  // as 2.
  t.attachments = {{1, 0, 0, 0, "kept", -1}, {}};  // slot 1 free
  const int32_t a = CreateAttachment(t.store, "", d.dir.file("one.txt"), list);
  const int32_t b = CreateAttachment(t.store, "shown.bin", d.dir.file("two.bin"), list);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(list, (std::vector<int32_t>{5, 1, 2}));
  EXPECT_EQ(t.attachments[1], (store::TAttachments{1, 0, 10, 0, "one.txt", -1}));
  // b starts at 10, right after a's 10 bytes.
  EXPECT_EQ(t.attachments[2], (store::TAttachments{1, 10, 7, 0, "shown.bin", -1}));
  // One container of 10 + 7 = 17 bytes.
  EXPECT_EQ(t.store.containerSizes, (std::vector<int64_t>{17}));
  EXPECT_TRUE(t.WasSaved(store::kKindAttachment, 1));
  EXPECT_EQ(ReadAll(d.data + "attachment0.dat"), std::string("first file\0\x01\xff two", 17));

  ASSERT_TRUE(LoadFile(t.store, d.dir.file("out"), b));
  EXPECT_EQ(ReadAll(d.dir.file("out")), std::string("\0\x01\xff two", 7));
  // The name part is cleaned: "a:b?" is written as "a_b_".
  ASSERT_TRUE(LoadFile(t.store, d.dir.file("a:b?"), a));
  EXPECT_EQ(ReadAll(d.dir.file("a_b_")), "first file");
}

TEST(CreateAttachment, BatchNotesEachContainerOnceUntilSynced) {
  Dirs d;
  TestStore t(d.data, d.temp);
  std::vector<int32_t> unsynced;
  SetContainerBatch(&unsynced);
  WriteAll(d.dir.file("one.txt"), "first");
  std::vector<int32_t> list;
  // Two appends to container 0 within the batch, noted once.
  CreateAttachment(t.store, "", d.dir.file("one.txt"), list);
  CreateAttachment(t.store, "", d.dir.file("one.txt"), list);
  SetContainerBatch(nullptr);
  // After the batch ends, this one is synced at once and not noted.
  CreateAttachment(t.store, "", d.dir.file("one.txt"), list);  // after the batch: not noted
  EXPECT_EQ(unsynced, std::vector<int32_t>{0});
  EXPECT_TRUE(SyncContainers(t.store, unsynced));
  EXPECT_TRUE(unsynced.empty());
  EXPECT_EQ(ReadAll(d.data + "attachment0.dat"), "firstfirstfirst");
  unsynced = {7};  // its file is gone: kept for the next call
  EXPECT_FALSE(SyncContainers(t.store, unsynced));
  EXPECT_EQ(unsynced, std::vector<int32_t>{7});
}

TEST(CreateAttachment, NoFileNoAttachment) {
  Dirs d;
  TestStore t(d.data, d.temp);
  std::vector<int32_t> list;
  EXPECT_EQ(CreateAttachment(t.store, "x", "", list), -1);
  EXPECT_EQ(CreateAttachment(t.store, "x", d.dir.file("missing"), list), -1);
  EXPECT_EQ(CreateAttachment(t.store, "x", d.data, list), -1);  // a folder
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(t.attachments.empty());
  EXPECT_TRUE(t.saved.empty());
}

TEST(CreateAttachmentFile, ContainersPastTheLimitAreClosed) {
  struct Case { std::vector<int64_t> sizes; int32_t container; };
  // All four over the limit give a new entry 4; 99,999,999 reopens 1; none gives 0; the -1 of a
  // not yet written container counts as open.
  const Case cases[] = {
      {{100000000, 100000000, 100000000, 100000000}, 4},
      {{100000000, 99999999, 100000000, 100000000}, 1},
      {{}, 0},
      {{100000000, -1}, 1},
  };
  for (const Case& c : cases) {
    TestStore t;
    t.store.containerSizes = c.sizes;
    EXPECT_EQ(CreateAttachmentFile(t.store), c.container);
  }
}

TEST(CreateAttachment, FullContainersOnDiskGiveContainerFour) {
  Dirs d;
  TestStore t(d.data, d.temp);
  // Containers 0 to 3 are all past the limit; the record in use names 3, so all four get a size.
  for (int n = 0; n < 4; ++n) MakeSparse(ContainerPath(t.store, n), 100000000 + n);
  t.attachments = {{1, 0, 1, 3, "old", -1}};
  ReadContainerSizes(t.store);
  ASSERT_EQ(t.store.containerSizes, (std::vector<int64_t>{100000000, 100000001, 100000002, 100000003}));
  WriteAll(d.dir.file("a"), "abc");
  std::vector<int32_t> list;
  const int32_t a = CreateAttachment(t.store, "", d.dir.file("a"), list);
  EXPECT_EQ(t.attachments[a].container, 4);
  EXPECT_EQ(t.attachments[a].offset, 0);
  // The new entry 4 holds the 3 bytes of "a".
  EXPECT_EQ(t.store.containerSizes.back(), 3);

  // Exactly 99,999,999 bytes still takes the next attachment.
  MakeSparse(ContainerPath(t.store, 2), 99999999);
  ReadContainerSizes(t.store);
  const int32_t b = CreateAttachment(t.store, "", d.dir.file("a"), list);
  EXPECT_EQ(t.attachments[b].container, 2);
  EXPECT_EQ(t.attachments[b].offset, 99999999);
  ASSERT_TRUE(LoadFile(t.store, d.dir.file("back"), b));
  EXPECT_EQ(ReadAll(d.dir.file("back")), "abc");
}

TEST(ReadContainerSizes, OneEntryUpToTheHighestContainerInUse) {
  Dirs d;
  TestStore t(d.data, d.temp);
  WriteAll(ContainerPath(t.store, 0), "12345");
  WriteAll(ContainerPath(t.store, 2), "12");
  // None of these counts as a container file: a leading zero, a suffix after ".dat", and a folder
  // with the right name.
  WriteAll(d.data + "attachment01.dat", "not container 1");
  WriteAll(d.data + "attachment1.dat.bak", "nor this");
  fs::create_directories(d.data + "attachment3.dat");
  // Container 3 in use sets the highest; 9 is not in use, -5 and 2000000000 are out of range, and
  // 1 has no file.
  t.attachments = {{1, 0, 1, 3, "", -1}, {0, 0, 1, 9, "", -1}, {1, 0, 1, -5, "", -1},
                   {1, 0, 1, 2000000000, "", -1}, {1, 0, 1, 1, "", -1}};
  ReadContainerSizes(t.store);
  EXPECT_EQ(t.store.containerSizes, (std::vector<int64_t>{5, 0, 2, 0}));
  t.attachments.clear();
  ReadContainerSizes(t.store);
  EXPECT_TRUE(t.store.containerSizes.empty());
}

TEST(LoadFile, RecordsFromDiskAreNotTrusted) {
  Dirs d;
  TestStore t(d.data, d.temp);
  WriteAll(ContainerPath(t.store, 0), "0123456789");
  struct Case { const char* what; store::TAttachments a; bool ok; };
  // Each record is checked against a 10-byte container: 10 + 0 = 10 fits, 5 + 6 = 11 does not.
  const Case cases[] = {
      {"whole container", {1, 0, 10, 0, "", -1}, true},
      {"empty", {1, 10, 0, 0, "", -1}, true},
      {"negative offset", {1, -1, 2, 0, "", -1}, false},
      {"negative size", {1, 0, -2, 0, "", -1}, false},
      {"huge size", {1, 0, 0x7FFFFFFF, 0, "", -1}, false},
      {"huge offset", {1, 0x7FFFFFFF, 1, 0, "", -1}, false},
      {"one byte past the end", {1, 5, 6, 0, "", -1}, false},
      {"missing container", {1, 0, 1, 7, "", -1}, false},
      {"negative container", {1, 0, 1, -1, "", -1}, false},
  };
  for (const Case& c : cases) {
    t.attachments = {c.a};
    const std::string out = d.dir.file("out");
    ::unlink(out.c_str());
    const util::Status s = LoadFile(t.store, out, 0);
    EXPECT_EQ(s.ok(), c.ok) << c.what;
    EXPECT_EQ(fs::exists(out), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_FALSE(s.reason().empty()) << c.what;
    }
  }
  // The table now has one record, so 1 and -1 are both outside it.
  EXPECT_FALSE(LoadFile(t.store, d.dir.file("x"), 1));
  EXPECT_FALSE(LoadFile(t.store, d.dir.file("x"), -1));
  // Never into the container itself.
  t.attachments = {{1, 0, 10, 0, "", -1}};
  // Same device and inode as the container, so nothing is written and it keeps its 10 bytes.
  EXPECT_FALSE(LoadFile(t.store, ContainerPath(t.store, 0), 0));
  EXPECT_EQ(ReadAll(ContainerPath(t.store, 0)), "0123456789");
}

TEST(SaveAttachments, HostileNamesStayInTheFolderAndNothingIsOverwritten) {
  Dirs d;
  TestStore t(d.data, d.temp);
  WriteAll(d.dir.file("src"), "payload");
  const std::string folder = d.dir.path() + "save/";
  fs::create_directories(folder);
  WriteAll(folder + "a.txt", "mine");
  const std::string names[] = {"../../x", "/etc/passwd", "a\\b", "evil\r\nname.txt", "", ".", "..",
                               "...", "a.txt", "a.txt", "tab\there", "del\x7f", std::string(300, 'n') + ".txt",
                               "dir/../../up", util::Utf8ToCp1251("Счёт №5.pdf")};
  std::vector<int32_t> list;
  for (const std::string& n : names) ASSERT_GE(CreateAttachment(t.store, n, d.dir.file("src"), list), 0) << n;
  // The extra index must fail on its own while the others are still written.
  list.push_back(999);  // no such record: skipped with a reason
  const SaveResult r = SaveAttachments(t.store, list, folder);
  EXPECT_FALSE(r.status);
  ASSERT_EQ(r.written.size(), std::size(names));
  const fs::path canonical = fs::canonical(folder);
  for (const std::string& p : r.written) {
    EXPECT_EQ(fs::canonical(p).parent_path(), canonical) << p;
    EXPECT_EQ(ReadAll(p), "payload") << p;
    // The long name must end up within 255 bytes of UTF-8.
    EXPECT_LE(fs::path(p).filename().string().size(), 255u) << p;
  }
  EXPECT_EQ(ReadAll(folder + "a.txt"), "mine");
  // "a.txt" is taken by the existing file, so the two attachments of that name get a_0 and a_1.
  EXPECT_TRUE(fs::exists(folder + "a_0.txt"));
  EXPECT_TRUE(fs::exists(folder + "a_1.txt"));
  EXPECT_TRUE(fs::exists(folder + util::Cp1251ToUtf8(util::Utf8ToCp1251("Счёт №5.pdf"))));
  // Only the folder got files: nothing beside it, nothing above it.
  size_t besides = 0;
  for (const auto& e : fs::directory_iterator(d.dir.path())) besides += e.path().filename() != "save";
  // The save folder holds one file per name plus the "a.txt" already there.
  EXPECT_EQ(besides, 3u);  // data/, tmp/, src
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
            static_cast<long>(std::size(names) + 1));
}

TEST(GetSaveFileName, FirstFreeNameWithNumberBeforeTheExtension) {
  TempDir dir;
  EXPECT_EQ(GetSaveFileName("r.tar.gz", dir.path()), dir.file("r.tar.gz"));
  WriteAll(dir.file("r.tar.gz"), "");
  WriteAll(dir.file("r.tar_0.gz"), "");
  EXPECT_EQ(GetSaveFileName("r.tar.gz", dir.path()), dir.file("r.tar_1.gz"));
  ASSERT_EQ(::symlink("/nonexistent/target", dir.file("link").c_str()), 0);
  EXPECT_EQ(GetSaveFileName("link", dir.path()), dir.file("link_0"));
  // ".." cannot be used as a name and becomes "__".
  EXPECT_EQ(GetSaveFileName("..", dir.path()), dir.file("__"));
}

TEST(AttachmentToStr, NameAndSizeOfEachIndexInTheTable) {
  TestStore t;
  t.attachments = {{1, 0, 100, 0, "a.txt", -1}, {0, 0, 2048, 0, "b.pdf", -1}};
  // Index 7 is outside the table and skipped; record 1 is not in use but is still listed.
  EXPECT_EQ(AttachmentToStr(t.store, {0, 7, 1}),
            "<a.txt (" + util::SizeToStr2(100) + ")> <b.pdf (" + util::SizeToStr2(2048) + ")> ");
  EXPECT_EQ(AttachmentToStr(t.store, {}), "");
}

TEST(LoadFileToTMP, ExtractsIntoTheWindowFolderAndDeleteTMPRemovesIt) {
  Dirs d;
  TestStore t(d.data, d.temp);
  WriteAll(d.dir.file("src"), "x");
  std::vector<int32_t> list;
  CreateAttachment(t.store, "a.txt", d.dir.file("src"), list);
  CreateAttachment(t.store, "a.txt", d.dir.file("src"), list);
  list.push_back(40);
  EXPECT_EQ(LoadFileToTMP(t.store, {}, 3), "");
  // Index 40 is skipped; the second "a.txt" gets "a_0.txt", and the paths are joined by CR.
  EXPECT_EQ(LoadFileToTMP(t.store, list, 3), d.temp + "3/a.txt\r" + d.temp + "3/a_0.txt");
  WriteAll(d.temp + "loose", "");
  // ".." is refused, so the window folder survives; "3" removes it, "" empties tempFolder but
  // keeps it.
  DeleteTMP(t.store, "..");
  EXPECT_TRUE(fs::exists(d.temp + "3/a.txt"));
  DeleteTMP(t.store, "3");
  EXPECT_FALSE(fs::exists(d.temp + "3"));
  EXPECT_TRUE(fs::exists(d.temp + "loose"));
  DeleteTMP(t.store, "");
  EXPECT_FALSE(fs::exists(d.temp + "loose"));
  EXPECT_TRUE(fs::exists(d.temp));
}

TEST(CreateAttachment, SharedMailFixturesComeBackByteIdentical) {
  const std::string fixtures = SharedFixtures();
  // Skipped where no shared fixtures are set up.
  if (fixtures.empty() || !fs::is_directory(fixtures + "mail")) GTEST_SKIP() << "no shared mail fixtures";
  Dirs d;
  TestStore t(d.data, d.temp);
  std::vector<int32_t> list;
  std::vector<std::string> sources;
  for (const auto& e : fs::directory_iterator(fixtures + "mail")) {
    if (!e.is_regular_file()) continue;
    sources.push_back(e.path().string());
    ASSERT_GE(CreateAttachment(t.store, "", sources.back(), list), 0) << sources.back();
  }
  ASSERT_FALSE(sources.empty());
  const std::string out = d.dir.path() + "out/";
  fs::create_directories(out);
  const SaveResult r = SaveAttachments(t.store, list, out);
  ASSERT_TRUE(r.status) << r.status.reason();
  ASSERT_EQ(r.written.size(), sources.size());
  for (size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(ReadAll(r.written[i]), ReadAll(sources[i])) << sources[i];
    // With an empty displayName the record keeps the source's own name, which comes back when
    // saved.
    EXPECT_EQ(fs::path(r.written[i]).filename(), fs::path(sources[i]).filename());
  }
}

}  // namespace
}  // namespace vondrel::mail
