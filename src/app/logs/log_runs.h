// The log jobs of the main window: downloading the current site's logs
// ("Download log files"), processing them ("Process log files") and
// re-reading its month files ("Read log data"), each on a worker thread of
// its own, at most one of each at a time.
// The jobs are the plain functions of logs/; this only owns the threads,
// the busy flags and the log database the views read. Interface thread only.
// Each job works on its own copy of the site and of the settings it reads;
// its results (the catalogues it changed) are handed back to the table on the
// interface thread once it has ended, and dropped with a status note when the
// site was renamed or deleted meanwhile; a download also hands each file
// back as it arrives. A download that went wrong ends in a message box that
// says what and for which site. Each job ends with its result on the
// status line (processing: its summary once the re-read after it ended).
// What a job writes:
//   processing: the log-file catalogue;
//   re-read:    the month-file catalogue (and a stale log-view position);
//   download:   the log-file catalogue and the remote list.
#pragma once
#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/site_copy.h"
#include "core/workspace.h"
#include "logs/classify/country.h"
#include "logs/db/log_data.h"
#include "net/load_log.h"

namespace vondrel::app {

class LogRuns : public QObject {
  Q_OBJECT
 public:
  explicit LogRuns(core::Workspace& ws, QObject* parent = nullptr);
  ~LogRuns() override;  // cancels and joins a running job

  // Cancels a running job, waits for it and hands back what it finished;
  // nothing starts afterwards and no window hook runs (close).
  void Stop();
  // Loads the country table from the data folder (after start-up found it).
  void LoadCountries();
  // Processing of the current site, then its re-read.
  void N27Click();
  // Re-read of the current site's month files, then timer step 2.
  void N56Click();
  // Download of the current site's logs, then its processing. With
  // downloadOnly the listing is skipped and the remote list is downloaded.
  void N23Click(bool downloadOnly = false);
  // Ends the FTP session and empties the remote list (not while a download runs).
  void FTPDisconnect();

  bool creating() const { return createBusy_; }
  bool reading() const { return startBusy_; }
  bool downloading() const { return loadBusy_; }
  // The files found on the server, as the last download handed them back;
  // the log-file window draws and marks this list, a download works on its own.
  std::vector<store::TLogFile2>& remoteList() { return remote_; }
  // True while a running job will hand back log-file list `list`
  // (logs::LogFilesList): edits of that list would be overwritten.
  bool Writes(int list) const;
  // True while the log data must not be read by the views.
  bool loading() const { return startBusy_; }
  const logs::LogDatabase& database() const { return db_; }
  const logs::CountryTable& countries() const { return countries_; }

  // Window work: the caption and enabling the log actions.
  std::function<void(const std::string& caption)> setCaption;
  std::function<void(bool enabled)> enableLogActions;
  // Opens the settings on their hosting page (no profile to download with).
  std::function<void()> openHostingSettings;
  // Shows the "Logs" tool button pressed while a remote list exists.
  std::function<void(bool down)> showRemoteList;
  // Called on the interface thread after a listing that found files; true
  // when the log-file window took the list over (the run ends there).
  std::function<bool()> remoteListTaken;
  // Runs before the month files are closed for a run: whatever reads them
  // (the log view's cache, a filter run) lets go of them.
  std::function<void()> beforeFree;
  // The views show "Loading..." in place of the log data while this is on.
  std::function<void(bool reading)> readingChanged;
  // A job handed catalogues or the remote list back: whatever draws them redraws.
  std::function<void()> catalogueChanged;

 private:
  void Join(std::thread& t);
  std::string LogFolder() const;
  // The ends of the jobs: join the worker and hand its results back. They
  // run from the worker's queued call or from Stop, whichever comes first.
  void CreateDone();
  void StartDone();
  void LoadDone();
  // Applies `take` to the table's record of the job's site; false, with a
  // status note, when that site was renamed or deleted meanwhile.
  bool HandBack(const core::SiteCopy& job, const std::function<void(store::TAccounts& to)>& take);

  core::Workspace& ws_;
  logs::LogDatabase db_;
  logs::CountryTable countries_;
  std::atomic<bool> createBusy_{false};
  std::atomic<bool> startBusy_{false};
  std::atomic<bool> loadBusy_{false};
  std::atomic<bool> cancel_{false};
  bool stopped_ = false;
  std::thread createThread_;
  std::thread startThread_;
  std::thread loadThread_;
  // Each worker's site copy: the worker's while its thread runs, read here
  // only after joining it.
  core::SiteCopy createJob_;
  core::SiteCopy startJob_;
  core::SiteCopy loadJob_;
  int32_t startViewPosition_ = 0;  // the re-read site's view position before the run
  // The status lines the jobs end with: the processing worker's summary
  // (read after joining), shown when the re-read that follows it ends; the
  // re-read's own result and start.
  std::string createSummary_;
  std::string pendingSummary_;
  logs::ReadResult readResult_;
  std::chrono::steady_clock::time_point readStart_;
  net::LoadLogResult loadResult_;  // the download worker's, read after joining
  net::DownloadSession session_;   // the worker's while loadBusy_
  std::vector<store::TLogFile2> remote_;  // interface thread
};

}  // namespace vondrel::app
