/*
 * One store per record kind: it owns the record table, the .dat file of appended blocks, and a
 * .res file used as a finished copy or a backup. Loading fills the table in two passes over .dat.
 * Starting opens an append stream. SaveFileData appends a record's new block and kills its old one
 * by zeroing the inUse byte. Packing copies only live blocks once enough blocks are dead, and
 * ExportRes rewrites the whole table into .res, then reloads. Open runs load, pack and start in
 * that order. mu_ guards all state, and the *Locked functions expect it to be held.
 */
#include "store/block_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <thread>
#include <vector>

#include "store/kinds.h"
#include "util/cp1251.h"

namespace vondrel::store {

BlockStore::BlockStore(int kind, std::string dataFolder, std::unique_ptr<RecordTable> table,
                       BlockStoreOptions options)
    : kind_(kind),
      name_(KindName(kind)),
      folder_(std::move(dataFolder)),
      table_(std::move(table)),
      options_(options) {}

bool BlockStore::LoadFileData() {
  std::lock_guard lock(mu_);
  return LoadLocked();
}

bool BlockStore::LoadLocked() {
  // -1 means no known append end, and StartLocked then truncates the file. It stays -1 when no
  // live block was found.
  appendPosition_ = -1;
  deadCount_ = -1;
  unreadable_ = false;
  const std::string dat = DatPath(), res = ResPath();
  // A .res left by ExportRes or by a failed pack replaces .dat.
  if (FileExists(res)) {
    RemoveFile(dat);
    RenameFile(res, dat);
  }
  if (!FileExists(dat)) return false;
  const int64_t size = FileSize(dat);
  Fd fd(::open(dat.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid() || size < 0) {
    unreadable_ = true;
    return false;
  }
  if (size <= 8) return true;

  // First pass: framing only.
  BlockCursor c{fd.get(), 0, options_.indexSlack + options_.indexPerByte * size};
  int64_t highest = -1;
  while (c.pos < size) {
    int32_t index = CheckFile(c, size, true);
    if (index == kDamagedBlock) break;
    if (index == kDeadBlock) {
      ++deadCount_;
    } else if (index > highest) {
      highest = index;
    }
  }
  if (highest < 0) return false;
  table_->Reset(static_cast<int32_t>(highest + 1));

  // Second pass: decode; the last live block of an index wins.
  std::string buffer;
  c.pos = 0;
  while (c.pos < size) {
    // Set before the read so that, at a damaged block, appending starts there and overwrites it.
    // For example, a 24-byte first block followed by damage gives 24.
    appendPosition_ = static_cast<int32_t>(c.pos);
    if (ReadFileData(c, size, *table_, buffer) == kDamagedBlock) break;
    appendPosition_ = static_cast<int32_t>(c.pos);
  }
  return true;
}

bool BlockStore::DeleteFileData(util::Ui& ui) {
  std::lock_guard lock(mu_);
  // Packing runs only once 100 dead blocks are counted.
  if (deadCount_ < 100) return false;
  FlushLocked();
  stream_.Reset();
  const std::string dat = DatPath(), res = ResPath();
  if (!RemoveFile(res) || !RenameFile(dat, res)) return false;

  Fd in(::open(res.c_str(), O_RDONLY | O_CLOEXEC));
  Fd out(::open(dat.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  const int64_t size = FileSize(res);
  bool ok = in.valid() && out.valid() && size >= 0;
  std::string block;
  BlockCursor c{in.get(), 0, options_.indexSlack + options_.indexPerByte * size};
  int64_t outPos = 0;
  while (ok && c.pos < size) {
    const int64_t start = c.pos;
    int32_t index = CheckFile(c, size, true);
    if (index == kDamagedBlock) break;
    if (index == kDeadBlock) continue;
    // With skipFields set, c.pos ends at the next block, so c.pos - start is the whole live block,
    // which is copied unchanged.
    block.resize(static_cast<size_t>(c.pos - start));
    ok = ReadAt(in.get(), start, block.data(), block.size()) &&
         WriteAt(out.get(), outPos, block.data(), block.size());
    outPos += static_cast<int64_t>(block.size());
  }
  ok = ok && ::fsync(out.get()) == 0;
  out.Reset();
  in.Reset();
  if (ok) {
    RemoveFile(res);
    ui.MessageBoxOK(RU("Упаковка данных ") + name_);
  }
  // On failure the ".res" (the old file) stays and this load takes it back.
  LoadLocked();
  return ok;
}

bool BlockStore::StartFileData() {
  std::lock_guard lock(mu_);
  return StartLocked();
}

bool BlockStore::StartLocked() {
  FlushLocked();
  stream_.Reset();
  const std::string dat = DatPath();
  // With a known end, the file is reopened without truncation and appends continue at
  // appendPosition_. A file that load could not open is refused rather than truncated.
  if (FileExists(dat) && appendPosition_ != -1) {
    stream_.Reset(::open(dat.c_str(), O_WRONLY | O_CLOEXEC));
    return stream_.valid();
  }
  if (unreadable_) return false;
  stream_.Reset(::open(dat.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!stream_.valid()) return false;
  appendPosition_ = 0;
  if (options_.startPause.count() > 0) std::this_thread::sleep_for(options_.startPause);
  return true;
}

bool BlockStore::Open(util::Ui& ui) {
  LoadFileData();
  DeleteFileData(ui);
  return StartFileData();
}

void BlockStore::SaveFileData(int32_t index) {
  std::lock_guard lock(mu_);
  if (index < 0 || index >= table_->Size()) return;
  const int32_t old = table_->FilePosition(index);
  if (table_->InUse(index) != 0) {
    int64_t end;
    if (!stream_.valid() || appendPosition_ < 0 ||
        !WriteFileData(stream_.get(), appendPosition_, *table_, index, options_.sync && !batch_, &end))
      return;
    // filePosition points at the new block's inUse byte. The old block is killed only after the
    // new one is written, and a failed write returns before either changes.
    table_->SetFilePosition(index, appendPosition_ + 8);
    appendPosition_ = static_cast<int32_t>(end);
    unsynced_ = unsynced_ || batch_;
  } else {
    table_->SetFilePosition(index, -1);
  }
  if (old >= 8 && stream_.valid()) {
    // In a batch, the kill waits for Flush, which syncs the appended blocks before zeroing the old
    // inUse bytes.
    if (batch_) {
      pendingKills_.push_back(old);
      return;
    }
    const char zero = 0;
    WriteAt(stream_.get(), old, &zero, 1);
  }
}

void BlockStore::SetBatch(bool on) {
  // Flush takes the lock itself, so it runs before the lock here.
  if (!on) Flush();
  std::lock_guard lock(mu_);
  batch_ = on;
}

bool BlockStore::Flush() {
  std::lock_guard lock(mu_);
  return FlushLocked();
}

bool BlockStore::FlushLocked() {
  if (!stream_.valid()) {
    pendingKills_.clear();
    unsynced_ = false;
    return true;
  }
  // A failed sync returns with the kills still pending.
  if (unsynced_ && options_.sync && ::fdatasync(stream_.get()) != 0) return false;
  unsynced_ = false;
  const char zero = 0;
  for (int32_t at : pendingKills_) WriteAt(stream_.get(), at, &zero, 1);
  pendingKills_.clear();
  return true;
}

bool BlockStore::ExportRes(util::Ui& ui) {
  std::lock_guard lock(mu_);
  FlushLocked();
  const int32_t n = table_->Size();
  ui.SetStatus(name_ + ": " + std::to_string(n - 1));
  const std::string res = ResPath();
  Fd out(::open(res.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  bool ok = out.valid();
  Writer block;
  int64_t pos = 0;
  for (int32_t i = 0; ok && i < n; ++i) {
    BuildBlock(*table_, i, block);
    ok = pos + static_cast<int64_t>(block.size()) <= INT32_MAX &&
         WriteAt(out.get(), pos, block.bytes().data(), block.size());
    pos += static_cast<int64_t>(block.size());
  }
  ok = ok && ::fsync(out.get()) == 0;
  out.Reset();
  // A partial .res is removed so that the next load does not adopt it. On success, LoadLocked
  // renames .res over .dat, and StartLocked reopens the file for appending.
  if (!ok) {
    RemoveFile(res);
    return false;
  }
  stream_.Reset();
  LoadLocked();
  return StartLocked();
}

void BlockStore::Close() {
  std::lock_guard lock(mu_);
  FlushLocked();
  stream_.Reset();
}

bool ExportAllRes(std::span<BlockStore* const> stores, util::Ui& ui) {
  bool ok = true;
  // Every store is tried even after one fails; null entries are skipped.
  for (BlockStore* s : stores)
    if (s && !s->ExportRes(ui)) ok = false;
  return ok;
}

}  // namespace vondrel::store
