// A plain byte-by-byte form of the access-log line parser over a whole
// buffer: slow and obviously faithful, kept to check ReadLogLine against
// (tests, fuzzing). Pure function; any thread.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "logs/parse/log_file.h"

namespace vondrel::logs {

// The records ReadLogLine gives for a file holding these bytes, in order, and
// the bytes it looks at.
std::vector<TLoad> ParseLogReference(std::string_view bytes, uint64_t* processedBytes = nullptr);

}  // namespace vondrel::logs
