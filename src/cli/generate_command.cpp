// vondrel-cli generate-log FILE [LINES] [DAYS]
#include <cstdio>
#include <cstdlib>

#include "cli/command.h"
#include "logs/parse/log_generator.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli generate-log FILE [LINES] [DAYS]\n"
    "\n"
    "  Writes a generated combined-format access log of LINES lines (default\n"
    "  5000000, about 1 GB) spread over about DAYS days (default 120) from\n"
    "  1 March 2015, for benchmarks. The same arguments give the same bytes.\n";

// A positive whole number, or 0 when the text is none.
unsigned long long Positive(const std::string& text) {
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  // The whole text must be digits for strtoull to reach its end: "12" gives 12, while "12x", ""
  // and "-5" give 0. The minus check is needed because strtoull would accept "-5" as a huge value.
  // "0" also gives 0, which the caller refuses.
  return !text.empty() && text[0] != '-' && end && *end == '\0' ? v : 0;
}

}  // namespace

int GenerateLogCommand(const Command& c) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.empty() || c.args.size() > 3) return UsageError("generate-log needs a FILE", kUsage);
  // A missing argument takes its default, but a given one that is not positive becomes 0 and is
  // refused below.
  const unsigned long long lines = c.args.size() > 1 ? Positive(c.args[1]) : 5000000;
  const unsigned long long days = c.args.size() > 2 ? Positive(c.args[2]) : 120;
  if (lines == 0) return UsageError("LINES must be a positive number", kUsage);
  if (days == 0) return UsageError("DAYS must be a positive number", kUsage);
  if (!logs::WriteGeneratedLog(c.args[0], lines, static_cast<double>(days)))
    return Fail("cannot write " + c.args[0]);
  return kDone;
}

}  // namespace vondrel::cli
