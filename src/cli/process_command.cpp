// vondrel-cli process SITE | months SITE
#include <cstdio>

#include "cli/command.h"
#include "cli/interrupt.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"

namespace vondrel::cli {
namespace {

constexpr char kProcessUsage[] =
    "Usage: vondrel-cli [--data DIR] process SITE\n"
    "\n"
    "  Processes the active log files of SITE into its month files, with the\n"
    "  site's settings, as \"Process log files\" does in the program; then shows\n"
    "  the visitors, lines, traffic and the time it took. Ctrl+C cancels and\n"
    "  leaves the month files as they were. Exits with 1 when an active log\n"
    "  file is missing or unreadable, a month file could not be written or\n"
    "  would pass 4 GB.\n";

constexpr char kMonthsUsage[] =
    "Usage: vondrel-cli [--data DIR] months SITE\n"
    "\n"
    "  Lists the month files of SITE inside its read interval, oldest first:\n"
    "  month, visitor records, rows, counted visitors, traffic, file. Damaged\n"
    "  month files are named on stderr (exit code 1) and left as they are.\n";

// Status and size texts are built in CP1251, and this converts them for printing.
std::string Utf8(const std::string& cp1251) { return util::Cp1251ToUtf8(cp1251); }

}  // namespace

// Exactly one argument, the site name, is allowed. OpenSite gives the site's index, or a negative
// value after it has reported the problem.
int ProcessCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kProcessUsage, stdout);
    return kDone;
  }
  if (c.args.size() != 1) return UsageError("process needs one SITE", kProcessUsage);
  core::HeadlessData h(ui);
  const int index = OpenSite(h, c, c.args[0], true);
  if (index < 0) return kFailed;

  // RunInterruptible hands ProcessSite a cancel flag, which Ctrl+C sets per the usage text.
  const core::SiteRun run =
      RunInterruptible([&](std::atomic<bool>& cancel) { return core::ProcessSite(h, index, cancel, ui); });
  // A folder error and a cancellation return before SaveData, so in those cases nothing is saved.
  if (run.process.folderError) return Fail("cannot create the site's folder under " + h.LogFolder());
  if (run.process.cancelled) return Fail("cancelled; the month files are as they were");
  // The catalogues changed even when a month file failed; keep them.
  if (!SaveData(h)) return kFailed;
  // Unpack errors go to a message box and do not change the exit code.
  if (!run.process.unpackErrors.empty()) ui.MessageBoxOK(run.process.unpackErrors);

  std::printf("log files:  %d (%d skipped: closed months)\n", run.process.readers, run.process.skipped);
  // Counts are digit-grouped in CP1251 and converted, e.g. 1234567 printed with group separators.
  std::printf("lines:      %s\n", Utf8(util::GroupDigits(run.process.lines)).c_str());
  if (run.process.skippedLines > 0)
    std::printf("left out:   %s lines of closed months\n", Utf8(util::GroupDigits(run.process.skippedLines)).c_str());
  // Visitors built by this processing run are shown beside those counted over `run.months` month
  // files.
  std::printf("visitors:   %s built, %s counted in %d months\n", Utf8(util::GroupDigits(run.process.visitors)).c_str(),
              Utf8(util::GroupDigits(run.visitors)).c_str(), run.months);
  std::printf("traffic:    %s\n", Utf8(util::SizeToStr2(run.traffic)).c_str());
  // Seconds with a unit, whatever the interface language of the status texts.
  std::printf("elapsed:    %.2f s\n", run.process.elapsedMs / 1000.0);
  // Statistics are printed before any problem. Each problem calls Fail and overwrites `code`, so
  // every problem is printed and any one of them makes the exit code a failure.
  int code = kDone;
  for (const std::string& path : run.process.unreadableLogs)
    code = Fail("log file missing or unreadable: " + path);
  if (!run.process.monthTooLarge.empty())
    code = Fail("processing stopped: the month file would pass 4 GB: " + run.process.monthTooLarge);
  if (run.process.writeFailed) code = Fail("a month file could not be written");
  return code;
}

// ListMonths fills `damaged` while it lists; the damaged files are named only after all good
// months have been printed.
int MonthsCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kMonthsUsage, stdout);
    return kDone;
  }
  if (c.args.size() != 1) return UsageError("months needs one SITE", kMonthsUsage);
  core::HeadlessData h(ui);
  const int index = OpenSite(h, c, c.args[0], false);
  if (index < 0) return kFailed;
  std::vector<std::string> damaged;
  for (const core::MonthLine& m : core::ListMonths(h, index, ui, &damaged)) {
    // The month value is decoded into date parts, and only its year and month are printed, as
    // YYYY-MM.
    const util::DateParts p = util::DecodeDateTime(m.month);
    // `counted` is cast to long long so that it matches %lld whatever its own width.
    std::printf("%04d-%02d\t%d visitors\t%d rows\t%lld counted\t%s\t%s\n", p.year, p.month, m.visitors, m.rows,
                static_cast<long long>(m.counted), Utf8(util::SizeToStr2(m.traffic)).c_str(), m.path.c_str());
  }
  for (const std::string& path : damaged) Fail(core::DamagedMonthLine(path));
  // Any damaged month file makes the exit code kFailed.
  return damaged.empty() ? kDone : kFailed;
}

}  // namespace vondrel::cli
