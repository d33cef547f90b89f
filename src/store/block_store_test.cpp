/*
 * Tests BlockStore against real files in a temporary folder. Most tests build a Kind (a vector
 * table plus a store over it), open or load, save records, then load the same folder through a
 * second store to see what reached the disk. LinkBlock builds Link blocks byte by byte. Tests use
 * it to write exact files, including damaged tails, and to compare a saved file with the expected
 * bytes. A typed suite repeats the save/load round trip for eight record types. Crashes are
 * imitated by copying chosen bytes into a fresh folder.
 */
#include "store/block_store.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "store/kinds.h"
#include "store/test_records.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::store {
namespace {

using vondrel::testing::ReadAll;
using vondrel::testing::ScriptedUi;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;
using namespace vondrel::store::testing;

// No start pause and no fdatasync, so tests run fast. The crash test copies bytes by hand instead
// of relying on lost unsynced writes, so syncing proves nothing here.
BlockStoreOptions Fast() {
  BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);
  o.sync = false;
  return o;
}

// table is declared before store, so it is built before MakeTable(table) runs in store's
// initialiser. Tests then edit table directly, and SaveFileData writes what they put there.
template <class R>
struct Kind {
  std::vector<R> table;
  BlockStore store;
  Kind(int kind, const TempDir& dir, BlockStoreOptions o = Fast())
      : store(kind, dir.path(), MakeTable(table), o) {}
};

// Copies the int's bytes in host order; the files are little-endian, so these expected bytes match
// only on a little-endian host.
std::string I32(int32_t v) { return std::string(reinterpret_cast<char*>(&v), 4); }

// One Link block written by hand: L · index · inUse · name · address · L.
std::string LinkBlock(int32_t index, uint8_t inUse, const std::string& name) {
  // inUse byte, then the name as a u16 length (size byte, then a zero high byte, so names must
  // stay under 256 bytes), the name, and the address text "b" as length 1 plus 'b'.
  std::string fields = std::string(1, static_cast<char>(inUse)) +
                       static_cast<char>(name.size()) + '\0' + name + std::string("\x01\0b", 3);
  // The stored length is the field bytes plus 8. For "a" the fields are 1+2+1+3 = 7 bytes, so len
  // is 15 and the whole block is 4+4+7+4 = 19 bytes. A record's filePosition is where its fields
  // start, block start + 8.
  int32_t len = static_cast<int32_t>(8 + fields.size());
  return I32(len) + I32(index) + fields + I32(len);
}

// ---- round trip of every block-framed kind ----

template <class R>
struct KindCase;
// Maps each record type to its kind number and to a factory that fills every field from a seed, so
// the typed test can cover all block-framed kinds.
#define KIND_CASE(R, K, F) \
  template <> struct KindCase<R> { static constexpr int kind = K; static R Make(int s) { return F(s); } };
KIND_CASE(TMails, kKindMail, FullMail)
KIND_CASE(TUsers, kKindUser, FullUser)
KIND_CASE(TOrders, kKindOrder, FullOrder)
KIND_CASE(TLinks, kKindLink, FullLink)
KIND_CASE(TAttachments, kKindAttachment, FullAttachment)
KIND_CASE(TAffiliates, kKindOffer, FullAffiliate)
KIND_CASE(TGoods2, kKindGood2, FullGood2)
KIND_CASE(TGoods, kKindGood, FullGood)
#undef KIND_CASE

template <class R>
class BlockKindRoundTrip : public ::testing::Test {};
using BlockRecords = ::testing::Types<TMails, TUsers, TOrders, TLinks, TAttachments, TAffiliates,
                                      TGoods2, TGoods>;
TYPED_TEST_SUITE(BlockKindRoundTrip, BlockRecords);

TYPED_TEST(BlockKindRoundTrip, EveryFieldSurvivesSaveAndLoad) {
  using R = TypeParam;
  TempDir dir;
  ScriptedUi ui;
  Kind<R> a(KindCase<R>::kind, dir);
  ASSERT_TRUE(a.store.Open(ui));
  // The middle R{} is a free slot: SaveFileData appends only records in use, so it gets no block
  // and its filePosition stays -1.
  a.table = {KindCase<R>::Make(1), R{}, KindCase<R>::Make(2)};
  for (int i = 0; i < 3; ++i) a.store.SaveFileData(i);
  EXPECT_EQ(a.table[0].filePosition, 8);
  EXPECT_EQ(a.table[1].filePosition, -1);

  Kind<R> b(KindCase<R>::kind, dir);
  ASSERT_TRUE(b.store.LoadFileData());
  EXPECT_EQ(b.table, a.table);
  // No block was ever replaced, so the dead count stays at its starting value of -1.
  EXPECT_EQ(b.store.deadCount(), -1);
  // The whole file was read without damage, so appending continues at its end.
  EXPECT_EQ(b.store.appendPosition(), static_cast<int32_t>(ReadAll(b.store.DatPath()).size()));
}

// ---- framing ----

TEST(BlockStore, BlockBytesAreLengthIndexFieldsLength) {
  TempDir dir;
  ScriptedUi ui;
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.Open(ui));
  k.table.resize(6);
  k.table[5] = TLinks{1, "a", "b"};
  k.store.SaveFileData(5);
  // Proves that the store's encoding of TLinks{1, "a", "b"} is exactly the hand-built framing.
  EXPECT_EQ(ReadAll(dir.file("Link.dat")), LinkBlock(5, 1, "a"));
  EXPECT_EQ(k.table[5].filePosition, 8);
}

TEST(BlockStore, ThreeSavesLeaveTwoDeadBlocksAndTheLastVersion) {
  TempDir dir;
  ScriptedUi ui;
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.Open(ui));
  k.table.resize(1);
  for (const char* name : {"one", "two", "three"}) {
    // Passing the current filePosition keeps the position of the live block. Rebuilding the record
    // without it would lose the block SaveFileData has to kill.
    k.table[0] = TLinks{1, name, "x", k.table[0].filePosition};
    k.store.SaveFileData(0);
  }
  Kind<TLinks> again(kKindLink, dir);
  ASSERT_TRUE(again.store.LoadFileData());
  ASSERT_EQ(again.table.size(), 1u);
  EXPECT_EQ(again.table[0].name, "three");
  EXPECT_EQ(again.store.deadCount(), 1);  // starts at -1, two dead blocks
}

TEST(BlockStore, DeletedRecordLeavesAFreeSlotThatTheNextRecordTakes) {
  TempDir dir;
  ScriptedUi ui;
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.Open(ui));
  k.table = {TLinks{1, "a", "x"}, TLinks{1, "b", "y"}};
  k.store.SaveFileData(0);
  k.store.SaveFileData(1);
  // A record saved while not in use gets no new block and its old one is killed. On reload, index
  // 0 has no live block and stays a free slot, while index 1 still makes the table two long.
  k.table[0].inUse = 0;
  k.store.SaveFileData(0);

  Kind<TLinks> again(kKindLink, dir);
  ASSERT_TRUE(again.store.Open(ui));
  ASSERT_EQ(again.table.size(), 2u);
  EXPECT_EQ(again.table[0].inUse, 0);
  EXPECT_EQ(again.table[1].name, "b");
  // AllocateSlot is expected to reuse free slot 0 instead of appending at index 2.
  const int32_t slot = AllocateSlot(again.table, TLinks{0, "c", "z"});
  EXPECT_EQ(slot, 0);
  again.store.SaveFileData(slot);

  Kind<TLinks> third(kKindLink, dir);
  ASSERT_TRUE(third.store.LoadFileData());
  EXPECT_EQ(third.table[0].name, "c");
  EXPECT_EQ(third.table[0].inUse, 1);
}

TEST(BlockStore, CutLastBlockKeepsEarlierRecordsAndNextSaveOverwritesIt) {
  TempDir dir;
  ScriptedUi ui;
  const std::string good = LinkBlock(0, 1, "a") + LinkBlock(1, 1, "b");
  // The third block is cut after 12 bytes (length, index and 4 field bytes), so loading must stop
  // after "b" and place the append position at the cut.
  WriteAll(dir.file("Link.dat"), good + LinkBlock(2, 1, "c").substr(0, 12));
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.Open(ui));
  ASSERT_EQ(k.table.size(), 2u);
  EXPECT_EQ(k.store.appendPosition(), static_cast<int32_t>(good.size()));
  k.table.push_back(TLinks{1, "d", "b"});
  k.store.SaveFileData(2);
  // The new block overwrites the cut bytes, leaving no stray bytes between "b" and "d".
  EXPECT_EQ(ReadAll(dir.file("Link.dat")), good + LinkBlock(2, 1, "d"));
}

TEST(BlockStore, OfTwoLiveBlocksOfOneIndexTheLaterWins) {
  TempDir dir;
  // Two live blocks for one index, as batch mode can leave behind.
  WriteAll(dir.file("Link.dat"), LinkBlock(0, 1, "old") + LinkBlock(0, 1, "new"));
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.LoadFileData());
  ASSERT_EQ(k.table.size(), 1u);
  EXPECT_EQ(k.table[0].name, "new");
  // The old block is 21 bytes (fields 1+2+3+3 = 9, plus 12 framing), so the winning record's
  // fields start at 21 + 8 = 29.
  EXPECT_EQ(k.table[0].filePosition, static_cast<int32_t>(LinkBlock(0, 1, "old").size()) + 8);
}

// Each case writes its dead blocks of index 0 followed by one live block; 100 dead blocks must not
// trigger compaction, 101 must.
TEST(BlockStore, CompactsFromOneHundredAndOneDeadBlocks) {
  struct Case { int dead; bool compacts; };
  for (Case c : {Case{100, false}, Case{101, true}}) {
    TempDir dir;
    ScriptedUi ui;
    std::string file;
    for (int i = 0; i < c.dead; ++i) file += LinkBlock(0, 0, "x");
    const std::string live = LinkBlock(0, 1, "live");
    WriteAll(dir.file("Link.dat"), file + live);

    Kind<TLinks> k(kKindLink, dir);
    ASSERT_TRUE(k.store.Open(ui));
    // Compaction is the only thing here that shows a message.
    EXPECT_EQ(ui.shown.size(), c.compacts ? 1u : 0u) << c.dead;
    if (c.compacts) {
      EXPECT_EQ(ui.shown[0], "OK: " + RU("Упаковка данных ") + "Link");
      // The compacted file holds only the live block, byte for byte as LinkBlock builds it.
      EXPECT_EQ(ReadAll(dir.file("Link.dat")), live);
      EXPECT_FALSE(FileExists(dir.file("Link.res")));
      // In the old file the live block sat at the end, so position 8 shows the table was reloaded
      // from the new file.
      EXPECT_EQ(k.table[0].filePosition, 8);  // loaded again after compaction
      k.table[0].name = "moved";
      k.store.SaveFileData(0);
      Kind<TLinks> again(kKindLink, dir);
      ASSERT_TRUE(again.store.LoadFileData());
      EXPECT_EQ(again.table[0].name, "moved");
      // The one save after compaction leaves one dead block: -1 + 1 = 0.
      EXPECT_EQ(again.store.deadCount(), 0);
    } else {
      EXPECT_EQ(ReadAll(dir.file("Link.dat")).size(), file.size() + live.size());
    }
  }
}

TEST(BlockStore, ResFileBesideDatWins) {
  TempDir dir;
  WriteAll(dir.file("Link.dat"), LinkBlock(0, 1, "dat"));
  WriteAll(dir.file("Link.res"), LinkBlock(0, 1, "res"));
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.LoadFileData());
  EXPECT_EQ(k.table[0].name, "res");
  // Loading adopts the ".res" as the ".dat" and removes it.
  EXPECT_FALSE(FileExists(dir.file("Link.res")));
  EXPECT_EQ(ReadAll(dir.file("Link.dat")), LinkBlock(0, 1, "res"));
}

TEST(BlockStore, MissingTinyAndAllDeadFiles) {
  TempDir dir;
  ScriptedUi ui;
  Kind<TLinks> k(kKindLink, dir);
  k.table = {TLinks{1, "keep", ""}};
  EXPECT_FALSE(k.store.LoadFileData());  // no file: first start
  // Any 8 bytes: a file this short is not parsed, so neither the table nor the result changes.
  WriteAll(dir.file("Link.dat"), std::string(8, '\x7F'));
  EXPECT_TRUE(k.store.LoadFileData());   // 8 bytes or fewer: nothing to read
  EXPECT_EQ(k.table.size(), 1u);
  WriteAll(dir.file("Link.dat"), LinkBlock(3, 0, "gone"));
  EXPECT_FALSE(k.store.LoadFileData());  // no live block
  // A file with no live block leaves nothing to append after, so the append position stays -1.
  EXPECT_EQ(k.store.appendPosition(), -1);
  EXPECT_TRUE(k.store.StartFileData());  // starts a new, empty file
  // StartFileData starts over with an empty file, discarding the dead block.
  EXPECT_EQ(ReadAll(dir.file("Link.dat")), "");
  EXPECT_EQ(k.store.appendPosition(), 0);
}

// Each tail follows one good block; the load must still succeed with record 0 intact. The last
// case has whole framing (14 = 8 + 6), but its name length 0x40 exceeds the 3 bytes present, so
// the Reader fails rather than the framing.
TEST(BlockStore, HostileFilesLoadWhatPrecedesTheDamage) {
  const std::string good = LinkBlock(0, 1, "a");
  struct Case { const char* what; std::string tail; };
  const Case cases[] = {
      {"length past the end", I32(1000) + I32(1) + std::string(20, '\x01')},
      {"length too small", I32(8) + I32(1) + std::string(8, '\x01')},
      {"negative length", I32(-50) + I32(1) + std::string(60, '\x01')},
      {"trailing copy differs", LinkBlock(1, 1, "b").substr(0, 15) + I32(99)},
      {"huge record index", LinkBlock(0x7FFFFFFF, 1, "b")},
      {"negative record index", LinkBlock(-3, 1, "b")},
      {"list count past the block",  // framing whole, fields inconsistent
       I32(14) + I32(1) + std::string("\x01\x40\x00" "abc", 6) + I32(14)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteAll(dir.file("Link.dat"), good + c.tail);
    Kind<TLinks> k(kKindLink, dir);
    EXPECT_TRUE(k.store.LoadFileData()) << c.what;
    ASSERT_GE(k.table.size(), 1u) << c.what;
    EXPECT_EQ(k.table[0].name, "a") << c.what;
  }
  // Random bytes never crash, whatever kind reads them.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    TempDir dir;
    std::string junk(1 + rng() % 400, '\0');
    for (char& ch : junk) ch = static_cast<char>(rng());
    // Odd rounds put the junk after a valid block, so damage is also met mid-file.
    if (round % 2) junk = good + junk;
    // The same junk goes into every kind's file. Only three kinds are loaded, and their results
    // are ignored: the test checks only that loading survives.
    for (int kind = 0; kind < kBlockKinds; ++kind) WriteAll(dir.file(KindName(kind) + ".dat"), junk);
    Kind<TMails> m(kKindMail, dir);
    Kind<TOrders> o(kKindOrder, dir);
    Kind<TUsers> u(kKindUser, dir);
    m.store.LoadFileData();
    o.store.LoadFileData();
    u.store.LoadFileData();
  }
}

TEST(BlockStore, RecordIndexBeyondTheFilesRoomIsDamage) {
  TempDir dir;
  BlockStoreOptions o = Fast();
  // With no per-byte allowance, the highest index any file may hold is 10.
  o.indexSlack = 10;
  o.indexPerByte = 0;
  WriteAll(dir.file("Link.dat"), LinkBlock(10, 1, "a") + LinkBlock(11, 1, "b") + LinkBlock(2, 1, "c"));
  Kind<TLinks> k(kKindLink, dir, o);
  ASSERT_TRUE(k.store.LoadFileData());
  // Index 11 is damage, so loading stops there and the table holds indices 0 to 10.
  ASSERT_EQ(k.table.size(), 11u);
  EXPECT_EQ(k.table[10].name, "a");
  // The block for index 2 lies after the damage, so it is never read.
  EXPECT_EQ(k.table[2].inUse, 0);  // after the damage
  // Appending resumes right after the last good block, over the damage.
  EXPECT_EQ(k.store.appendPosition(), static_cast<int32_t>(LinkBlock(10, 1, "a").size()));
}

TEST(BlockStore, ResExportRewritesWithoutOldDeadBlocksAndKeepsLaterSaves) {
  TempDir dir;
  ScriptedUi ui;
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.Open(ui));
  k.table = {TLinks{1, "a", "x"}, TLinks{}, TLinks{1, "c", "z"}};
  for (int i = 0; i < 3; ++i) k.store.SaveFileData(i);
  // The second save of record 0 kills its first block.
  k.store.SaveFileData(0);  // one dead block
  ASSERT_TRUE(k.store.ExportRes(ui));
  // The status line names the kind and its last index, 2.
  EXPECT_EQ(ui.status, "Link: 2");
  EXPECT_FALSE(FileExists(dir.file("Link.res")));
  EXPECT_EQ(k.store.deadCount(), 0);  // only the free slot's block is dead
  k.table[2].name = "later";
  // This save goes into the exported file, which shows that ExportRes reloaded and reopened the
  // kind.
  k.store.SaveFileData(2);

  Kind<TAffiliates> offers(kKindOffer, dir);
  offers.table = {FullAffiliate(1)};
  // The null entry must be skipped. The offers store was never opened, yet its table is still
  // exported.
  BlockStore* both[] = {&k.store, nullptr, &offers.store};
  EXPECT_TRUE(ExportAllRes(both, ui));
  EXPECT_EQ(offers.table[0].filePosition, 8);
  // The status line is left by the last kind exported.
  EXPECT_EQ(ui.status, "Offer: 0");

  Kind<TLinks> again(kKindLink, dir);
  ASSERT_TRUE(again.store.LoadFileData());
  ASSERT_EQ(again.table.size(), 3u);
  EXPECT_EQ(again.table[0].name, "a");
  EXPECT_EQ(again.table[1].inUse, 0);
  EXPECT_EQ(again.table[2].name, "later");
}

TEST(BlockStore, SavesOfOneKindFromSeveralThreadsDoNotInterleave) {
  TempDir dir;
  ScriptedUi ui;
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.Open(ui));
  k.table.resize(8);
  for (int i = 0; i < 8; ++i) k.table[i] = TLinks{1, std::string(50 + i, 'n'), "a"};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Thread t alternates between its own records 2t and 2t+1, so no two threads save the same
      // record.
      for (int n = 0; n < 50; ++n) k.store.SaveFileData(2 * t + n % 2);
    });
  for (auto& th : threads) th.join();
  Kind<TLinks> again(kKindLink, dir);
  ASSERT_TRUE(again.store.LoadFileData());
  // 4 × 50 = 200 blocks, 8 of them live: 192 dead, counted from -1, gives 191. The names are 50 to
  // 57 bytes long, so interleaved writes would break the framing and stop the load early.
  EXPECT_EQ(again.store.deadCount(), 200 - 8 - 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(again.table[i].name, k.table[i].name);
}

// A batch appends without waiting for the disk and leaves the replaced
// blocks alive until Flush: a crash that loses every block of the batch
// (the file cut back to its size before the batch) still holds the version
// saved before it.
TEST(BlockStore, BatchKeepsReplacedBlocksAliveUntilFlush) {
  TempDir dir;
  ScriptedUi ui;
  Kind<TLinks> k(kKindLink, dir);
  ASSERT_TRUE(k.store.Open(ui));
  k.table = {TLinks{1, "before", "x"}};
  k.store.SaveFileData(0);
  // The file as it stood before the batch: only the "before" block.
  const std::string onDisk = ReadAll(dir.file("Link.dat"));

  k.store.SetBatch(true);
  k.table[0].name = "during";
  k.store.SaveFileData(0);
  k.table.push_back(TLinks{1, "added", "y"});
  k.store.SaveFileData(1);
  const std::string beforeFlush = ReadAll(dir.file("Link.dat"));
  // Batch saves only append; the bytes already on disk are unchanged.
  ASSERT_EQ(beforeFlush.substr(0, onDisk.size()), onDisk) << "nothing written over the blocks of before";

  TempDir crash;
  // Imitates a crash that lost every batched block.
  WriteAll(crash.file("Link.dat"), onDisk);
  Kind<TLinks> lost(kKindLink, crash);
  ASSERT_TRUE(lost.store.LoadFileData());
  ASSERT_EQ(lost.table.size(), 1u);
  EXPECT_EQ(lost.table[0].name, "before");

  // Imitates a crash just before Flush: both blocks of index 0 are live.
  WriteAll(crash.file("Link.dat"), beforeFlush);
  Kind<TLinks> kept(kKindLink, crash);
  ASSERT_TRUE(kept.store.LoadFileData());
  ASSERT_EQ(kept.table.size(), 2u);
  EXPECT_EQ(kept.table[0].name, "during") << "the later block wins";

  ASSERT_TRUE(k.store.Flush());
  k.store.SetBatch(false);
  Kind<TLinks> again(kKindLink, dir);
  ASSERT_TRUE(again.store.LoadFileData());
  EXPECT_EQ(again.table[0].name, "during");
  EXPECT_EQ(again.table[1].name, "added");
  // -1 + 1: Flush killed the "before" block.
  EXPECT_EQ(again.store.deadCount(), 0) << "the replaced block was killed by the flush";
}

}  // namespace
}  // namespace vondrel::store
