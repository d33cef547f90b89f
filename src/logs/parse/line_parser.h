// The access-log line parser: a state machine over the chunks of a TLogFile
// that reads the combined log format
//   client ident user [time] "request" status size "referer" "user agent"
// one line per call. Any thread, one TLogFile per thread at a time.
//
// Each line's fields come from that line alone: a line that stops early (the
// common log format stops after the size) leaves the later fields empty or 0,
// and the token it stopped in still fills its own field. A line ends at a
// line feed, a carriage return alone (old Mac files) or CR LF; the line end
// belongs to no field. A quote escaped by a backslash
// ends neither the request nor the referer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "logs/parse/log_file.h"

namespace vondrel::logs {

// Tokens longer than this keep their first kMaxToken-1 bytes and their last one.
inline constexpr size_t kMaxToken = 4096;

// Parses the next line of the file into file.current. Returns true when it
// read a line; current then holds it, even when atEnd is now set (it was the
// file's last line). Returns false when no line was left (only blank lines
// remained, or the reader is not open): current is then empty. Sets
// file.atEnd once the file's last byte has been consumed. Blank lines are
// passed over. Adds the bytes looked at (all but the few passed over between
// fields) to processedBytes. A read error ends the file like its end, with
// file.readFailed set. Allocates nothing once the record's strings and the
// chunk buffer have grown to their sizes.
bool ReadLogLine(TLogFile& file, uint64_t& processedBytes);
// The same into `into` instead of file.current (a caller that keeps the
// lines saves moving each one out of current).
bool ReadLogLine(TLogFile& file, TLoad& into, uint64_t& processedBytes);

}  // namespace vondrel::logs
