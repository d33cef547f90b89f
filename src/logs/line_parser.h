// The access-log line parser: a state machine over the chunks of a TLogFile
// that reads the combined log format
//   client ident user [time] "request" status size "referer" "user agent"
// one line per call. Any thread, one TLogFile per thread at a time.
#pragma once
#include <cstdint>

#include "logs/log_file.h"

namespace vondrel::logs {

// Tokens longer than this keep their first kMaxToken-1 bytes and their last one.
inline constexpr size_t kMaxToken = 4096;

// Parses the next line of the file into file.current; the file must be open.
// Returns false when no line was left (only blank lines remained): current is
// then empty. Sets file.atEnd when the file's last byte has been consumed, so
// the caller takes current once more after seeing atEnd on a true return.
// Blank lines are passed over. Adds the bytes looked at to processedBytes.
// A read error ends the file like its end, with file.readFailed set.
// Allocates nothing once the record's strings have grown to their sizes.
bool ReadLogLine(TLogFile& file, uint64_t& processedBytes);

}  // namespace vondrel::logs
