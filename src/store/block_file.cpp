/*
 * Reads and writes the length-framed blocks of a record file using positioned reads and writes
 * only, with no state kept between calls. CheckFile walks the framing without decoding,
 * ReadFileData also decodes a block into a table slot, and BuildBlock with WriteFileData produce a
 * block at a given position.
 */
#include "store/block_file.h"

#include <unistd.h>

#include <cstring>
#include <limits>

#include "store/file_io.h"

namespace vondrel::store {
namespace {
constexpr int64_t kMaxOffset = std::numeric_limits<int32_t>::max();
}

int32_t CheckFile(BlockCursor& c, int64_t fileSize, bool skipFields) {
  const int64_t p = c.pos;
  if (fileSize > kMaxOffset) fileSize = kMaxOffset;
  if (p < 0 || p + 4 > fileSize) return kDamagedBlock;
  int32_t len;
  if (!ReadAt(c.fd, p, &len, 4)) return kDamagedBlock;
  // A length of 8 or less leaves no room for the inUse byte, and the trailing copy at p + len must
  // match. For example, 3 field bytes give L = 11, the tail at p + 11, and the next block at p +
  // 15.
  if (len <= 8 || p + len + 4 > fileSize) return kDamagedBlock;
  unsigned char head[5];
  int32_t tail;
  if (!ReadAt(c.fd, p + len, &tail, 4) || tail != len) return kDamagedBlock;
  if (!ReadAt(c.fd, p + 4, head, 5)) return kDamagedBlock;
  int32_t index;
  std::memcpy(&index, head, 4);
  const bool dead = head[4] == 0;
  // Dead blocks skip the index check, so a dead block with any index still lets the walk go on.
  if (!dead && (index < 0 || index > c.maxIndex || index == INT32_MAX)) return kDamagedBlock;
  c.pos = (dead || skipFields) ? p + len + 4 : p + 8;
  return dead ? kDeadBlock : index;
}

int32_t ReadFileData(BlockCursor& c, int64_t fileSize, RecordTable& table, std::string& buffer) {
  const int64_t start = c.pos;
  int32_t index = CheckFile(c, fileSize, false);
  if (index < 0) return index;
  int32_t len;
  if (!ReadAt(c.fd, start, &len, 4) || index >= table.Size()) {
    c.pos = start;
    return kDamagedBlock;
  }
  buffer.resize(static_cast<size_t>(len) - 8);
  if (!ReadAt(c.fd, start + 8, buffer.data(), buffer.size())) {
    c.pos = start;
    return kDamagedBlock;
  }
  // Fields that do not decode make the block damaged; the record keeps the
  // version it had (a free slot, or an earlier block of the index).
  Writer before;
  // The slot is snapshotted so that a failed decode can be undone, file position included.
  table.Encode(index, before);
  const int32_t beforePosition = table.FilePosition(index);
  Reader r(buffer);
  if (!table.Decode(index, r)) {
    Reader back(before.bytes().data(), before.bytes().size());
    table.Decode(index, back);
    table.SetFilePosition(index, beforePosition);
    c.pos = start;
    return kDamagedBlock;
  }
  c.pos = start + len + 4;
  // start + 8 is the block's inUse byte, the byte BlockStore later zeroes to kill this block.
  table.SetFilePosition(index, static_cast<int32_t>(start + 8));
  return index;
}

void BuildBlock(const RecordTable& table, int32_t index, Writer& block) {
  block.clear();
  block.Int32(0);
  block.Int32(index);
  table.Encode(index, block);
  // The length is patched in after encoding and covers the leading length, the index and the
  // fields. For example, 20 field bytes give 28 and a 32-byte block.
  const int32_t len = static_cast<int32_t>(block.size());
  block.Int32(len);
  block.PatchInt32(0, len);
}

bool WriteFileData(int fd, int64_t position, const RecordTable& table, int32_t index,
                   bool sync, int64_t* end) {
  Writer block;
  BuildBlock(table, index, block);
  const int64_t after = position + static_cast<int64_t>(block.size());
  if (fd < 0 || position < 0 || after > kMaxOffset) return false;
  if (!WriteAt(fd, position, block.bytes().data(), block.size())) return false;
  if (sync && ::fdatasync(fd) != 0) return false;
  *end = after;
  return true;
}

}  // namespace vondrel::store
