// One block-framed record kind (0-8): its file "<dataFolder><name>.dat",
// the temporary "<name>.res", the append position, the dead-block count of
// the last load and the append stream, over the table the caller owns.
//
// Threads: LoadFileData, DeleteFileData, StartFileData, Open and ExportRes
// run on the interface thread while no worker uses the kind. SaveFileData
// may be called from any thread; saves of one kind are serialised by the
// kind's own lock (the caller still must not change the record meanwhile).
#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "store/block_file.h"
#include "store/file_io.h"
#include "store/record_table.h"
#include "util/ui.h"

namespace vondrel::store {

struct BlockStoreOptions {
  // Pause after StartFileData created a new file (0 in tests).
  std::chrono::milliseconds startPause{1000};
  // fdatasync each appended block before the block it replaces is killed.
  bool sync = true;
  // The highest record index a file of n bytes may hold is indexSlack +
  // indexPerByte * n; a live block beyond it counts as damaged, so that a
  // damaged file cannot make loading allocate without bound. The defaults
  // leave room for tables whose leading records were deleted and compacted.
  int64_t indexSlack = 65536;
  int64_t indexPerByte = 64;
};

class BlockStore {
 public:
  // kind 0..8; dataFolder ends with "/".
  BlockStore(int kind, std::string dataFolder, std::unique_ptr<RecordTable> table,
             BlockStoreOptions options = {});
  BlockStore(const BlockStore&) = delete;
  BlockStore& operator=(const BlockStore&) = delete;

  int kind() const { return kind_; }
  const std::string& name() const { return name_; }
  std::string DatPath() const { return folder_ + name_ + ".dat"; }
  std::string ResPath() const { return folder_ + name_ + ".res"; }
  int32_t appendPosition() const { return appendPosition_; }
  int32_t deadCount() const { return deadCount_; }
  RecordTable& table() { return *table_; }

  // Reads the kind's file into the table (a ".res" left beside it wins).
  // False when there is no file or no live block in it; the table is then
  // unchanged (no file, or 8 bytes or fewer: true, also unchanged).
  bool LoadFileData();
  // Compacts the file when the last load met at least 101 dead blocks,
  // shows "Упаковка данных <name>" and loads the kind again (so every
  // filePosition matches the new file). Closes the append stream: call
  // StartFileData afterwards. True when it compacted.
  bool DeleteFileData(util::Ui& ui);
  // Opens the file for appending; creates a new empty one when there is no
  // file or the last load found nothing to append after. Refuses (false)
  // to replace a file that the last load could not read.
  bool StartFileData();
  // Load, compact when needed, open for appending.
  bool Open(util::Ui& ui);
  // Appends record index (when in use) and kills the block it had before.
  // Errors are not reported: the record stays changed in memory.
  void SaveFileData(int32_t index);
  // Rewrites the whole table (free slots as dead blocks) into a fresh
  // ".res" and takes it as the kind's file at once (reload and reopen), so
  // that later saves are not lost. Shows "<name>: <last index>" in the
  // status line. False when the ".res" could not be written (the ".dat"
  // stays as it was).
  bool ExportRes(util::Ui& ui);
  // Batch mode: while on, saves append without waiting for the disk and
  // the blocks they replace stay alive (on load the later block wins), so a
  // crash loses at most what was saved since the last Flush and never a
  // version that was on disk before. Off flushes first. Any thread.
  void SetBatch(bool on);
  // Puts every block appended since the last flush on the disk, then kills
  // the blocks they replaced. False when the disk refused (the old blocks
  // then stay alive). Any thread.
  bool Flush();
  // Closes the append stream (after a flush).
  void Close();

 private:
  bool LoadLocked();
  bool StartLocked();
  bool FlushLocked();

  int kind_;
  std::string name_;
  std::string folder_;
  std::unique_ptr<RecordTable> table_;
  BlockStoreOptions options_;
  int32_t appendPosition_ = -1;
  int32_t deadCount_ = -1;
  bool unreadable_ = false;  // the last load could not read an existing file
  bool batch_ = false;
  std::vector<int32_t> pendingKills_;  // replaced blocks, killed by Flush
  bool unsynced_ = false;              // appended in batch mode since the last flush
  Fd stream_;
  std::mutex mu_;
};

// The maintenance command "Создать .RES": ExportRes for every given kind, in
// order (null entries skipped). False when any kind failed; the others are
// still exported.
bool ExportAllRes(std::span<BlockStore* const> stores, util::Ui& ui);

}  // namespace vondrel::store
