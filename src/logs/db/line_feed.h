// The lines of a processing run's log files, parsed on a thread of its own
// ahead of the merge. Each reader's lines come in blocks, two per reader
// going round: the parsing thread fills a free block with the reader's next
// lines (ReadLogLine, in file order), the merging thread takes them one by
// one and gives the block back. The merge sees each reader's lines exactly
// as it would reading them itself, so the month files are the same.
//
// Once started, the feed's thread owns the reading state of the readers
// (chunks, positions, atEnd, readFailed, current); the merging thread keeps
// only their done/contributed flags until Stop. Start, Current, Advance,
// processed and Stop are for the merging thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "logs/parse/log_file.h"

namespace vondrel::logs {

class LineFeed {
 public:
  LineFeed() = default;
  ~LineFeed();  // stops the thread
  LineFeed(const LineFeed&) = delete;
  LineFeed& operator=(const LineFeed&) = delete;

  // Feeds every reader that is not done; each one's current line (read
  // before) becomes its first Current. The readers must stay in place until
  // Stop. Returns false, and leaves the readers as they were, when no thread
  // can be started.
  bool Start(std::vector<TLogFile>& readers);
  // Reader k's current line; the merge may swap it away.
  TLoad& Current(size_t k);
  // Moves reader k on to its next line, waiting for it to be parsed. False
  // when the reader has no line left (its file is at its end).
  bool Advance(size_t k);
  // Bytes the parser looked at (processedBytes) for the lines taken so far.
  uint64_t processed() const { return processed_; }
  // Ends the thread, also in the middle of the logs (cancellation); the
  // readers' reading state belongs to the caller again.
  void Stop();

 private:
  struct Block {
    std::vector<TLoad> lines;
    size_t count = 0;
    uint64_t processed = 0;  // bytes looked at for these lines
    bool last = false;       // the reader has no lines after these
  };
  struct Lane {
    TLogFile* reader = nullptr;
    Block blocks[2];
    std::deque<Block*> free, full;  // under mutex_
    Block* taking = nullptr;        // merging thread: the block being taken
    size_t pos = 0;
    TLoad first;                    // the line read before the feed started
    bool onFirst = true;
    bool finished = false;          // parsing thread: the reader's last block is full
  };
  void Parse();
  bool FillOne(Lane& lane, Block& block);

  std::vector<std::unique_ptr<Lane>> lanes_;  // by reader index; null for readers not fed
  size_t blockLines_ = 0;
  uint64_t blockBytes_ = 0;  // a block takes no more lines once its lines hold this many bytes
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;  // under mutex_
  std::thread thread_;
  uint64_t processed_ = 0;
};

}  // namespace vondrel::logs
