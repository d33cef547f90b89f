// vondrel-cli download SITE
#include <cstdio>

#include "cli/command.h"
#include "cli/interrupt.h"
#include "core/download_site.h"
#include "net/download_problems.h"
#include "net/shown_name.h"
#include "util/cp1251.h"
#include "util/format.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] download SITE\n"
    "\n"
    "  Downloads the logs of SITE from its hosting profile, as \"Download log\n"
    "  files\" does in the program: by FTP the new or changed files of the\n"
    "  profile's folder, and/or the log of the control-panel link; unpacks them\n"
    "  and processes the site's logs into month files. Ctrl+C cancels.\n"
    "  Exits with 1 when the server cannot be reached or refuses the login; what\n"
    "  arrived before is still processed and kept. The Data file is saved after\n"
    "  each file that arrived, so a run that is stopped keeps what it fetched.\n";

}  // namespace

// Opens the data folder and the named site, downloads and processes its logs with Ctrl+C caught,
// saves the Data file and prints counts, and only then picks the exit code, so output and saving
// also happen for a run that ends with 1.
int DownloadCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  if (c.args.size() != 1) return UsageError("download needs one SITE", kUsage);
  core::HeadlessData h(ui);
  const int index = OpenSite(h, c, c.args[0], true);
  if (index < 0) return kFailed;

  const core::SiteDownload d =
      RunInterruptible([&](std::atomic<bool>& cancel) { return core::DownloadSite(h, index, 0, cancel, ui); });
  // These two checks return before the Data file is saved.
  if (d.noProfile) return Fail("the site has no hosting profile; attach one with \"site set SITE --hosting NAME\"");
  if (d.load.folderError) return Fail("cannot create the site's folder under " + net::ShownName(h.LogFolder()));
  // The catalogue holds what arrived, whatever failed afterwards.
  if (!SaveData(h)) return kFailed;
  if (const std::string problems = logs::RunProblems(d.run.process); !problems.empty()) ui.MessageBoxOK(problems);

  std::printf("downloaded: %d files (%d failed), %d deleted on the server%s\n", d.load.downloaded, d.load.failed,
              d.load.deleted, d.load.linkDownloaded ? ", the link's log" : "");
  // The processing line is printed only when processing ran; the download line above is printed on
  // every run that gets this far.
  if (d.processed)
    std::printf("processed:  %s lines, %s visitors in %d months\n",
                util::Cp1251ToUtf8(util::GroupDigits(d.run.process.lines)).c_str(),
                util::Cp1251ToUtf8(util::GroupDigits(d.run.visitors)).c_str(), d.run.months);
  // A cancel returns here, after the counts are printed and the data saved, and without listing
  // the download problems.
  if (InterruptFlag() || d.run.process.cancelled) return Fail("cancelled");
  int code = kDone;
  // Unpack errors are said too; only a server or link failure fails the command.
  for (const std::string& line : net::DownloadProblems(d.load, h.data.sites[static_cast<size_t>(index)].name))
    Fail(line);
  if (!d.load.ftp.ok() || !d.load.link.ok()) code = kFailed;
  // The value Fail returns is used as the code here, while the problem lines in the loop above
  // discard it.
  if (d.run.process.writeFailed) code = Fail("a month file could not be written");
  // Unreadable logs and months that are too large fail the command without a line of their own at
  // this point.
  if (!d.run.process.unreadableLogs.empty() || !d.run.process.monthTooLarge.empty()) code = kFailed;
  return code;
}

}  // namespace vondrel::cli
