// What start-up finds in a block-framed kind's file beyond the part its
// load could use: nothing, an append cut short by a crash (the documented
// case: the next save writes over it), or a damaged block with bytes after
// it that the next saves would silently write over. Interface thread.
#pragma once
#include <cstdint>
#include <string>

#include "store/block_store.h"

namespace vondrel::core {

enum class BlockTail {
  Whole,     // the blocks run to the end of the file (or there is no file)
  CutShort,  // the last block runs past the end of the file
  Damaged,   // a damaged block that does not reach past the end
};

// Walks the blocks of `path` from `start` (the load's append position, or 0
// when the load found no live block) with the loader's index bound.
BlockTail InspectBlockTail(const std::string& path, int64_t start, const store::BlockStoreOptions& options);

}  // namespace vondrel::core
