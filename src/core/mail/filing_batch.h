// Batch filing: a run that files many messages (receiving, EML import)
// waits for the disk once per batch instead of once per record block and
// attachment. While the batch lasts, record saves append without waiting
// and keep the blocks they replace alive, and attachment bytes are not
// synced one by one; a checkpoint syncs the containers, then the record
// files, and only then kills the replaced blocks and runs the work that
// must wait for the disk (deleting imported files, remembering filed ids).
// A crash therefore loses at most the messages filed since the last
// checkpoint (their mails, links, attachments and client changes), and
// never anything that was on the disk before. Interface thread.
#pragma once
#include <functional>
#include <vector>

#include "mail/mail_store.h"
#include "store/block_store.h"

namespace vondrel::core {

class Workspace;

// Messages per batch of the window's runs.
constexpr int kFilingBatch = 200;

class FilingBatch {
 public:
  // Starts batch mode on `stores` (null entries skipped) and on the
  // attachment containers of `mail`. One batch at a time.
  FilingBatch(mail::MailStore& mail, std::vector<store::BlockStore*> stores, int every = kFilingBatch);
  // The record kinds filing writes, of a workspace whose record files are open.
  explicit FilingBatch(Workspace& ws, int every = kFilingBatch);
  // Checkpoints and ends batch mode.
  ~FilingBatch();
  FilingBatch(const FilingBatch&) = delete;
  FilingBatch& operator=(const FilingBatch&) = delete;

  // One message filed; checkpoints once `every` are waiting. Returns what
  // that checkpoint returned, true when none was due.
  bool Filed();
  // Runs `work` once everything filed so far is on the disk (at the next
  // successful checkpoint).
  void AfterDisk(std::function<void()> work);
  // Syncs what was filed; false (and the deferred work kept) when the disk
  // refused.
  bool Checkpoint();
  int waiting() const { return waiting_; }

 private:
  mail::MailStore& mail_;
  std::vector<store::BlockStore*> stores_;
  int every_;
  int waiting_ = 0;
  std::vector<std::function<void()>> after_;
  std::vector<int32_t> unsyncedContainers_;
};

}  // namespace vondrel::core
