// Arbitrary bytes as the file of a block-framed kind (the first byte picks
// Mail, Order, Good, Link or Attachment). Loads it, appends a record, reloads, and checks that
// a ".res" export followed by a reload keeps every live record.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "store/block_store.h"
#include "store/codec.h"
#include "store/record_codec.h"
#include "store/file_io.h"
#include "store/kinds.h"
#include "util/ui.h"

using namespace vondrel::store;

namespace {

const std::string& Folder() {
  static const std::string dir = [] {
    std::string t = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + "/store-block-fuzz-XXXXXX";
    char* made = mkdtemp(t.data());
    if (!made) std::abort();
    return std::string(made) + "/";
  }();
  return dir;
}

template <class R>
void Run(int kind, const uint8_t* data, size_t size) {
  vondrel::util::NullUi ui;
  BlockStoreOptions opt;
  opt.startPause = std::chrono::milliseconds(0);
  opt.sync = false;
  // Smaller index room than the program's, so that inputs stay fast.
  opt.indexSlack = 1024;
  opt.indexPerByte = 4;
  std::vector<R> table;
  BlockStore store(kind, Folder(), MakeTable(table), opt);
  RemoveFile(store.ResPath());
  WriteWholeFile(store.DatPath(), std::string(reinterpret_cast<const char*>(data), size), 0600);

  store.Open(ui);
  if (table.empty()) table.resize(1);
  table[0].inUse = 1;
  store.SaveFileData(0);
  store.SaveFileData(static_cast<int32_t>(table.size()) - 1);

  std::vector<R> before = table;
  if (!store.ExportRes(ui)) return;
  for (size_t i = 0; i < before.size(); ++i) {
    if (!before[i].inUse) continue;
    if (i >= table.size()) std::abort();
    // Compared as stored bytes: a NaN field is never == itself.
    Writer a, b;
    EncodeRecord(before[i], a);
    EncodeRecord(table[i], b);
    if (a.bytes() != b.bytes()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 5) {
    case 0: Run<TMails>(kKindMail, data + 1, size - 1); break;
    case 1: Run<TOrders>(kKindOrder, data + 1, size - 1); break;
    case 2: Run<TLinks>(kKindLink, data + 1, size - 1); break;
    case 3: Run<TAttachments>(kKindAttachment, data + 1, size - 1); break;
    default: Run<TGoods>(kKindGood, data + 1, size - 1); break;
  }
  return 0;
}
