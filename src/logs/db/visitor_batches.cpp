/*
 * Runs a fixed set of batches between one producer and one consumer: every batch starts free,
 * TakeFree and TakeFilled wait on one condition variable until their queue has an entry, and Pass,
 * Finish and GiveBack change the queues under the mutex, then wake all waiters.
 */
#include "logs/db/visitor_batches.h"

namespace vondrel::logs {

void VisitorBatch::Empty() {
  count = 0;
  if (packed.capacity() > kKeepBytes)
    std::string().swap(packed);
  else
    packed.clear();
}

BatchQueue::BatchQueue(size_t batches) : batches_(batches) {
  for (VisitorBatch& b : batches_) free_.push_back(&b);
}

VisitorBatch& BatchQueue::TakeFree() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !free_.empty(); });
  VisitorBatch* b = free_.front();
  free_.pop_front();
  return *b;
}

void BatchQueue::Pass(VisitorBatch& batch) {
  {
    std::lock_guard lock(mutex_);
    filled_.push_back(&batch);
  }
  changed_.notify_all();
}

void BatchQueue::Finish() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

VisitorBatch* BatchQueue::TakeFilled() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !filled_.empty() || finished_; });
  // Filled batches are still handed out after Finish; null comes only once none is left.
  if (filled_.empty()) return nullptr;
  VisitorBatch* b = filled_.front();
  filled_.pop_front();
  return b;
}

void BatchQueue::GiveBack(VisitorBatch& batch) {
  {
    std::lock_guard lock(mutex_);
    batch.Empty();
    free_.push_back(&batch);
  }
  changed_.notify_all();
}

}  // namespace vondrel::logs
