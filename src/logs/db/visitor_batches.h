// Batches of built visitors handed from the thread that merges and groups the
// log lines to the thread that writes the month files. A fixed set of batches
// goes round: the merging side takes a free one, fills it and passes it on;
// the writing side empties it and gives it back. A batch holds its visitors
// packed (visitor_pack.h) and keeps its buffer from round to round, so steady
// state allocates nothing. One producer and one consumer thread.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vondrel::logs {

struct VisitorBatch {
  std::string packed;  // count visitors, one after another
  size_t count = 0;

  // Empties the batch for its next round. A buffer that a rare batch of long
  // lines grew past kKeepBytes is given up, so that it is not kept to the end
  // of the run; a usual batch packs well under a megabyte.
  void Empty();
  static constexpr size_t kKeepBytes = size_t{4} << 20;
};

class BatchQueue {
 public:
  explicit BatchQueue(size_t batches);
  BatchQueue(const BatchQueue&) = delete;
  BatchQueue& operator=(const BatchQueue&) = delete;

  // Producer: a free batch, waiting for the consumer to give one back.
  VisitorBatch& TakeFree();
  // Producer: hands a filled batch on, in order.
  void Pass(VisitorBatch& batch);
  // Producer: no more batches follow.
  void Finish();

  // Consumer: the next filled batch, waiting for it; null once the producer
  // has finished and every batch passed has been taken.
  VisitorBatch* TakeFilled();
  // Consumer: returns an emptied batch.
  void GiveBack(VisitorBatch& batch);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<VisitorBatch> batches_;
  std::deque<VisitorBatch*> free_, filled_;
  bool finished_ = false;
};

}  // namespace vondrel::logs
