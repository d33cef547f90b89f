#include "core/download_site.h"

namespace vondrel::core {

SiteDownload DownloadSite(HeadlessData& h, int index, double today, std::atomic<bool>& cancel, util::Ui& ui) {
  SiteDownload d;
  const store::TDownloads* profile = net::SiteProfile(h.data, index);
  if (!profile) {
    d.noProfile = true;
    return d;
  }
  net::LoadLogOptions options = net::LoadLogOptionsFromSettings(h.data, h.LogFolder());
  options.today = today;
  // Saved as each file arrives: a killed run keeps the catalogue of what it
  // fetched. A failed save is said by Save and retried with the next file.
  options.arrived = [&h](const store::TLogFile2&) { h.Save(); };
  net::DownloadSession session;
  d.load = net::LoadLog(h.data.sites[static_cast<size_t>(index)], *profile, session, options, cancel, ui);
  if (d.load.folderError || cancel) return d;
  d.run = ProcessSite(h, index, cancel, ui);
  d.processed = true;
  return d;
}

}  // namespace vondrel::core
