/*
 * Tells whether a block file past offset start is whole, cut short or damaged, walking its blocks
 * with store::CheckFile under an index budget that grows with the file size. Files of 8 bytes or
 * less, a start outside the file, and a file that cannot be opened all count as Whole.
 */
#include "core/block_file_check.h"

#include <fcntl.h>

#include "store/block_file.h"
#include "store/file_io.h"

namespace vondrel::core {

BlockTail InspectBlockTail(const std::string& path, int64_t start, bool loaded,
                           const store::BlockStoreOptions& options) {
  const int64_t size = store::FileSize(path);
  if (size <= 8 || start < 0 || start >= size) return BlockTail::Whole;
  store::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) return BlockTail::Whole;  // an unreadable file is the opening's matter
  store::BlockCursor c{fd.get(), start, options.indexSlack + options.indexPerByte * size};
  while (c.pos < size) {
    if (store::CheckFile(c, size, true) != store::kDamagedBlock) {
      if (loaded) return BlockTail::Damaged;
      continue;
    }
    int32_t length = 0;
    if (c.pos + 4 > size || !store::ReadAt(fd.get(), c.pos, &length, sizeof length)) return BlockTail::CutShort;
    // A damaged block whose length runs past the end is taken as cut short: at pos 100 with length
    // 50 in a 120-byte file, 100+50+4 exceeds 120.
    return length > 8 && c.pos + length + 4 > size ? BlockTail::CutShort : BlockTail::Damaged;
  }
  return BlockTail::Whole;
}

}  // namespace vondrel::core
