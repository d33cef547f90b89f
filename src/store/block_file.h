// The block framing of kinds 0-8:
//   int32 L · int32 recordIndex · fields (from the inUse byte) · int32 L
// L = 8 + the fields' length; a block occupies L + 4 bytes. A block whose
// inUse byte is 0 is dead. File offsets are 32-bit: nothing is read or
// written past 2^31 - 1. These functions keep no state; BlockStore calls
// them under its kind's lock.
#pragma once
#include <climits>
#include <cstdint>
#include <string>

#include "store/record_table.h"

namespace vondrel::store {

// Result values of CheckFile / ReadFileData.
constexpr int32_t kDeadBlock = -1;
constexpr int32_t kDamagedBlock = -2;

// Reading position in an open block file. A live block whose record index
// is above maxIndex (or is INT32_MAX) counts as damaged: loading makes the
// table index + 1 long, so the index must be bounded (BlockStoreOptions).
// Loading walks the file front to back, so reads go through a window of
// kReadWindow bytes read ahead at once instead of a system call per field.
struct BlockCursor {
  static constexpr size_t kReadWindow = size_t{1} << 20;
  int fd = -1;
  int64_t pos = 0;
  int64_t maxIndex = INT32_MAX;
  std::string window = {};  // the bytes from windowStart on
  int64_t windowStart = 0;

  // n bytes at file position `at`; false when the file ends before them or
  // a read fails.
  bool Read(int64_t at, void* buf, size_t n);
};

// Checks the block at c.pos. Returns its record index, kDeadBlock, or
// kDamagedBlock (bad length, trailing copy differs, block past the end,
// index out of range, read error). c.pos is left at the next block when the
// block is dead or skipFields is set, at its first field otherwise; on
// damage it is unchanged.
int32_t CheckFile(BlockCursor& c, int64_t fileSize, bool skipFields);

// Reads the block at c.pos into record recordIndex of table (which must be
// long enough; else the block counts as damaged) and sets its filePosition.
// Returns the index, kDeadBlock or kDamagedBlock; c.pos is at the next block
// unless damaged. A block whose framing is whole but whose fields do not
// decode counts as dead: the record keeps what it held before, and the
// blocks after it still load.
// buffer is scratch space reused between calls.
int32_t ReadFileData(BlockCursor& c, int64_t fileSize, RecordTable& table, std::string& buffer);

// Assembles record index's block into block (replacing its content).
void BuildBlock(const RecordTable& table, int32_t index, Writer& block);

// Writes record index as one block at position; on success *end is the
// position after it. When sync is set the block is on disk before this
// returns. False on a write error or when the block would pass 2^31 - 1.
bool WriteFileData(int fd, int64_t position, const RecordTable& table, int32_t index,
                   bool sync, int64_t* end);

}  // namespace vondrel::store
