/*
 * The constructor switches the stores and the attachment containers into batch mode. Filed counts
 * messages toward the next checkpoint, AfterDisk queues work for it, and the destructor
 * checkpoints once more before switching batch mode off.
 */
#include "core/mail/filing_batch.h"

#include <algorithm>

#include "core/workspace.h"
#include "mail/attachments.h"
#include "store/kinds.h"

namespace vondrel::core {

FilingBatch::FilingBatch(mail::MailStore& mail, std::vector<store::BlockStore*> stores, int every)
    : mail_(mail), stores_(std::move(stores)), every_(std::max(every, 1)) {
  std::erase(stores_, nullptr);
  mail::SetContainerBatch(&unsyncedContainers_);
  for (store::BlockStore* s : stores_) s->SetBatch(true);
}

FilingBatch::FilingBatch(Workspace& ws, int every)
    : FilingBatch(ws.mailStore,
                  {ws.blockStore(store::kKindMail), ws.blockStore(store::kKindLink),
                   ws.blockStore(store::kKindAttachment), ws.blockStore(store::kKindUser),
                   ws.blockStore(store::kKindOrder)},
                  every) {}

FilingBatch::~FilingBatch() {
  Checkpoint();
  mail::SetContainerBatch(nullptr);
  for (store::BlockStore* s : stores_) s->SetBatch(false);
}

bool FilingBatch::Filed() {
  if (++waiting_ < every_) return true;
  return Checkpoint();
}

void FilingBatch::AfterDisk(std::function<void()> work) { after_.push_back(std::move(work)); }

bool FilingBatch::Checkpoint() {
  waiting_ = 0;
  // The bytes an attachment record points at go first.
  bool ok = mail::SyncContainers(mail_, unsyncedContainers_);
  // Flush stays left of &&, so every store is flushed even after one has failed.
  for (store::BlockStore* s : stores_) ok = s->Flush() && ok;
  if (!ok) return false;
  std::vector<std::function<void()>> work;
  // The queue is swapped out first, so work queued while these run waits for the next checkpoint;
  // on failure the queue stays whole.
  work.swap(after_);
  for (const auto& w : work) w();
  return true;
}

}  // namespace vondrel::core
