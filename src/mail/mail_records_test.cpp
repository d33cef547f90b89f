// Mail, Link and Attachment records written through the block store, then
// damaged byte by byte: loading keeps every record whose block precedes the
// damage, and no record is ever loaded from a block that does not decode
// whole.
#include <gtest/gtest.h>

#include <cstring>

#include "store/block_store.h"
#include "store/codec.h"
#include "store/kinds.h"
#include "store/record_codec.h"
#include "store/test_records.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"

namespace vondrel::mail {
namespace {

using namespace vondrel::store;
using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

BlockStoreOptions Fast() {
  BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);
  o.sync = false;
  return o;
}

template <class R>
std::string Bytes(const R& r) {
  Writer w;
  EncodeRecord(r, w);
  return std::string(w.bytes().begin(), w.bytes().end());
}

template <class R> struct KindOf;
template <> struct KindOf<TMails> {
  static constexpr int kind = kKindMail;
  static TMails Make(int s) { return store::testing::FullMail(s); }
};
template <> struct KindOf<TLinks> {
  static constexpr int kind = kKindLink;
  static TLinks Make(int s) { return store::testing::FullLink(s); }
};
template <> struct KindOf<TAttachments> {
  static constexpr int kind = kKindAttachment;
  static TAttachments Make(int s) { return store::testing::FullAttachment(s); }
};

template <class R>
class MailRecordDamage : public ::testing::Test {};
using MailRecords = ::testing::Types<TMails, TLinks, TAttachments>;
TYPED_TEST_SUITE(MailRecordDamage, MailRecords);

TYPED_TEST(MailRecordDamage, EveryByteDamagedLoadsOnlyWholeRecords) {
  using R = TypeParam;
  constexpr int kind = KindOf<R>::kind;
  TempDir dir;
  vondrel::testing::ScriptedUi ui;
  std::vector<R> written = {KindOf<R>::Make(1), KindOf<R>::Make(2), KindOf<R>::Make(3)};
  {
    std::vector<R> table = written;
    for (R& r : table) r.filePosition = -1;
    BlockStore s(kind, dir.path(), MakeTable(table), Fast());
    ASSERT_TRUE(s.Open(ui));
    for (int32_t i = 0; i < 3; ++i) s.SaveFileData(i);
    for (int32_t i = 0; i < 3; ++i) written[i].filePosition = table[i].filePosition;
  }
  const std::string path = dir.file(KindName(kind) + ".dat");
  const std::string good = ReadAll(path);
  // Block i spans [ends[i-1], ends[i]).
  std::vector<size_t> ends;
  for (const R& r : written) ends.push_back(static_cast<size_t>(r.filePosition) - 8 + Bytes(r).size() + 12);
  ASSERT_EQ(ends.back(), good.size());

  // Every byte of the middle block: one whole record before it, one after.
  for (size_t p = ends[0]; p < ends[1]; ++p) {
    const unsigned char was = static_cast<unsigned char>(good[p]);
    for (unsigned char to : {static_cast<unsigned char>(was ^ 0xFF), static_cast<unsigned char>(was + 1)}) {
      if (to == was) continue;
      std::string bad = good;
      bad[p] = static_cast<char>(to);
      WriteAll(path, bad);
      std::vector<R> table;
      BlockStore s(kind, dir.path(), MakeTable(table), Fast());
      const bool loaded = s.LoadFileData();
      const std::string where = "byte " + std::to_string(p) + " -> " + std::to_string(to);
      // The records before the damaged block load unchanged.
      size_t damagedBlock = 0;
      while (ends[damagedBlock] <= p) ++damagedBlock;
      ASSERT_TRUE(loaded) << where;
      // (Damage to the damaged block's record index may make it a later
      // version of an earlier record: the last block of an index wins.)
      const size_t blockStart = damagedBlock ? ends[damagedBlock - 1] : 0;
      const bool indexHit = p >= blockStart + 4 && p < blockStart + 8;
      for (size_t i = 0; i < damagedBlock; ++i) {
        ASSERT_LT(i, table.size()) << where;
        if (!indexHit) {
          EXPECT_EQ(Bytes(table[i]), Bytes(written[i])) << where;
        }
      }
      // Whatever else loaded is the whole content of a block in the file.
      for (size_t i = 0; i < table.size(); ++i) {
        if (!table[i].inUse) continue;
        const std::string fields = Bytes(table[i]);
        const int32_t at = table[i].filePosition;
        ASSERT_GE(at, 8) << where;
        int32_t len = 0;
        std::memcpy(&len, bad.data() + at - 8, 4);
        EXPECT_EQ(static_cast<size_t>(len) - 8, fields.size()) << where << " record " << i;
        EXPECT_EQ(bad.substr(static_cast<size_t>(at), fields.size()), fields) << where << " record " << i;
      }
      // The append position never lies inside the blocks kept.
      if (loaded && s.appendPosition() >= 0) {
        size_t kept = 0;
        for (size_t i = 0; i < damagedBlock; ++i) kept = ends[i];
        EXPECT_GE(static_cast<size_t>(s.appendPosition()), kept) << where;
      }
    }
  }
}

}  // namespace
}  // namespace vondrel::mail
