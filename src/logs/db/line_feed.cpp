/*
 * Parses log lines ahead on one thread for several readers, with two blocks per lane moving
 * between a free queue and a full queue. The parser fills one free block at a time, taking lanes
 * in turn, and parses without holding the lock. Each lane's consumer walks a block through Current
 * and Advance and then hands it back, adding its bytes to processed_. The mutex and one condition
 * variable guard both queues and stop_. Start must precede Current and Advance; Stop, also run by
 * the destructor, joins the thread.
 */
#include "logs/db/line_feed.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "logs/parse/line_parser.h"

namespace vondrel::logs {
namespace {

// Lines and bytes parsed ahead, all blocks together (long lines fill a
// block by bytes first); a block holds between these many lines.
constexpr size_t kFeedLines = 1u << 16;
constexpr uint64_t kFeedBytes = 8u << 20;
constexpr size_t kMinBlockLines = 16;
constexpr size_t kMaxBlockLines = 4096;

}  // namespace

LineFeed::~LineFeed() { Stop(); }

bool LineFeed::Start(std::vector<TLogFile>& readers) {
  Stop();
  lanes_.clear();
  lanes_.resize(readers.size());
  size_t fed = 0;
  for (const TLogFile& f : readers) fed += !f.done;
  if (fed == 0) return false;
  // Each lane has two blocks, so dividing by twice the number of fed lanes keeps all blocks near
  // kFeedLines: with 4 lanes that is 65536 / 8 = 8192, clamped to 4096 lines, and 8 MiB / 8 = 1
  // MiB of bytes.
  blockLines_ = std::clamp(kFeedLines / (2 * fed), kMinBlockLines, kMaxBlockLines);
  blockBytes_ = kFeedBytes / (2 * fed);
  for (size_t k = 0; k < readers.size(); ++k) {
    if (readers[k].done) continue;
    auto lane = std::make_unique<Lane>();
    lane->reader = &readers[k];
    lane->free = {&lane->blocks[0], &lane->blocks[1]};
    // The line the reader already holds moves into the lane, so Current first returns it; if the
    // thread cannot start, the lines are swapped back and the readers are left as they were.
    swap(lane->first, readers[k].current);
    lanes_[k] = std::move(lane);
  }
  stop_ = false;
  processed_ = 0;
  try {
    thread_ = std::thread([this] { Parse(); });
  } catch (const std::system_error&) {
    for (auto& lane : lanes_)
      if (lane) swap(lane->first, lane->reader->current);
    lanes_.clear();
    return false;
  }
  return true;
}

TLoad& LineFeed::Current(size_t k) {
  Lane& l = *lanes_[k];
  return l.onFirst ? l.first : l.taking->lines[l.pos];
}

bool LineFeed::Advance(size_t k) {
  Lane& l = *lanes_[k];
  if (l.onFirst)
    l.onFirst = false;
  else
    ++l.pos;
  for (;;) {
    if (l.taking && l.pos < l.taking->count) return true;
    std::unique_lock lock(mutex_);
    if (l.taking) {
      processed_ += l.taking->processed;
      const bool last = l.taking->last;
      l.free.push_back(l.taking);
      l.taking = nullptr;
      changed_.notify_all();
      // The last block of a lane ends it: Advance reports false once that block's lines are used
      // up.
      if (last) return false;
    }
    // Waits until the parser has filled a block for this lane; a freed block also wakes the parser
    // through the same notify.
    changed_.wait(lock, [&] { return !l.full.empty(); });
    l.taking = l.full.front();
    l.full.pop_front();
    l.pos = 0;
  }
}

void LineFeed::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// Parses the reader's next lines into the block; true when they are its last.
bool LineFeed::FillOne(Lane& lane, Block& block) {
  TLogFile& f = *lane.reader;
  if (block.lines.size() < blockLines_) block.lines.resize(blockLines_);
  block.count = 0;
  block.processed = 0;
  block.last = false;
  // A block always takes at least one line, so a single line larger than blockBytes_ still gets
  // through.
  while (block.count < blockLines_ && (block.count == 0 || block.processed < blockBytes_)) {
    if (f.atEnd || !ReadLogLine(f, block.lines[block.count], block.processed)) {
      block.last = true;
      break;
    }
    ++block.count;
  }
  // A reader that reached its end while lines were being parsed also makes this its last block.
  block.last = block.last || f.atEnd;
  return block.last;
}

void LineFeed::Parse() {
  size_t next = 0;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    // The next reader, round the lanes, with a free block and lines left.
    Lane* lane = nullptr;
    bool open = false;
    for (size_t i = 0; i < lanes_.size() && !lane; ++i) {
      Lane* l = lanes_[(next + i) % lanes_.size()].get();
      if (!l || l->finished) continue;
      open = true;
      if (!l->free.empty()) {
        lane = l;
        next = (next + i + 1) % lanes_.size();
      }
    }
    // Once every lane has had its last block filled, the thread ends by itself.
    if (!open) return;
    if (!lane) {
      // Every open lane has both blocks queued or in use, so the parser sleeps until a consumer
      // frees one or Stop is called.
      changed_.wait(lock);
      continue;
    }
    Block* block = lane->free.front();
    lane->free.pop_front();
    // The lock is released while parsing, so consumers can take and return blocks during that
    // time; the block is owned by the parser until it is queued as full.
    lock.unlock();
    const bool last = FillOne(*lane, *block);
    lock.lock();
    lane->finished = last;
    lane->full.push_back(block);
    changed_.notify_all();
  }
}

}  // namespace vondrel::logs
