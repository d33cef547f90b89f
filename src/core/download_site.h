// "Download log files" without a window (the command-line tool): the
// download run with the site's hosting profile and the settings, then the
// processing and re-read of ProcessSite. Interface (main) thread only. The
// Data file is saved after each file that arrived (h opened for writing);
// the caller saves it once more afterwards.
#pragma once
#include <atomic>

#include "core/headless.h"
#include "net/load_log.h"

namespace vondrel::core {

struct SiteDownload {
  bool noProfile = false;  // nothing done
  net::LoadLogResult load;
  bool processed = false;
  SiteRun run;
};

// today: the day old logs are counted from (0: now). Processing follows
// whatever the download did, so nothing that arrived is left unprocessed.
SiteDownload DownloadSite(HeadlessData& h, int index, double today, std::atomic<bool>& cancel, util::Ui& ui);

}  // namespace vondrel::core
