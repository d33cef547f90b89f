// The status line a finished log job leaves: what the run said, with the
// counts that tell the user what came of it. Interface language, cp1251.
// Pure functions; any thread.
#pragma once
#include <cstdint>
#include <string>

#include "logs/db/log_process.h"

namespace vondrel::logs {

// A processing run: its own status ("Process is complete (…)" …) followed
// by " - N lines, M visitors" when it went through; the bare status of a
// run that stopped (folder error, cancelled, a month too large).
std::string ProcessSummary(const ProcessResult& result);

// A re-read of the month files: "Log data read: months K, visitors M (T)".
std::string ReadSummary(int64_t months, int64_t visitors, double milliseconds);

}  // namespace vondrel::logs
