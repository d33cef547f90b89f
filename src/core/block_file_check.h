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

// `loaded`: the load read records and stopped at `start` (its append
// position), so a block there that looks whole is one the loader refused.
// Otherwise the blocks are walked from `start` (0) with the loader's index
// bound.
BlockTail InspectBlockTail(const std::string& path, int64_t start, bool loaded,
                           const store::BlockStoreOptions& options);

}  // namespace vondrel::core
