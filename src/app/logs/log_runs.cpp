/*
 * Runs the main window's three log jobs on worker threads. Each start checks the current site and
 * the busy flags, copies the site, sets its flag and starts a thread. The thread's last act is a
 * queued call to its Done method, which joins the thread and hands the copy's catalogue back to
 * the table. The jobs chain: a download that did not stop at the remote list starts processing,
 * and processing ends by starting the re-read. All jobs share cancel_ and stopped_, and db_ is
 * freed before every processing run and every re-read.
 */
#include "app/logs/log_runs.h"

#include <QMetaObject>

#include "logs/classify/country_file.h"
#include "logs/db/log_process.h"
#include "logs/db/run_summary.h"
#include "logs/sites/log_files_window_model.h"
#include "logs/sites/site_ops.h"
#include "net/download_problems.h"
#include "util/cp1251.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::app {

// ws_.countries points at this object's table until the destructor clears it.
LogRuns::LogRuns(core::Workspace& ws, QObject* parent) : QObject(parent), ws_(ws) { ws_.countries = &countries_; }

LogRuns::~LogRuns() {
  ws_.countries = nullptr;
  Stop();
  // Freed only after Stop has joined every worker, so no re-read still fills db_.
  logs::FreeLogData(db_);
}

void LogRuns::Stop() {
  // stopped_ is set before the Done calls so each one hands its results back but returns before
  // the window hooks and before chaining the next job. cancel_ makes the joins inside them end
  // early.
  stopped_ = true;
  cancel_ = true;
  LoadDone();
  CreateDone();
  StartDone();
}

void LogRuns::Join(std::thread& t) {
  if (t.joinable()) t.join();
}

std::string LogRuns::LogFolder() const { return ws_.folders[core::logFolder]; }

void LogRuns::LoadCountries() {
  const bool fullNames = ws_.data.settings[store::kSetFullCountryName].on != 0;
  logs::LoadCountryDat(ws_.DataPath("country.dat"), fullNames, countries_);
}

// Maps each list to the jobs that overwrite it: month files by the re-read, log files by
// processing or a download, the remote list by a download.
bool LogRuns::Writes(int list) const {
  switch (list) {
    case logs::kBasesList: return startBusy_;
    case logs::kLogsList: return createBusy_ || loadBusy_;
    case logs::kRemoteList: return loadBusy_;
  }
  return false;
}

// SiteOfCopy finds the table's current record for the copied site; when it finds none, the results
// are dropped, with a note only if the copy has a name.
bool LogRuns::HandBack(const core::SiteCopy& job, const std::function<void(store::TAccounts& to)>& take) {
  store::TAccounts* s = core::SiteOfCopy(ws_.data, job);
  if (!s) {
    if (!job.site.name.empty()) ws_.ui().SetStatus(core::DroppedResultsNote(job.site.name));
    return false;
  }
  take(*s);
  return true;
}

void LogRuns::N27Click() {
  const int site = ws_.currentSite;
  if (stopped_ || site < 0 || static_cast<size_t>(site) >= ws_.data.sites.size()) return;
  // Any running job blocks processing: a download writes the same log catalogue, and the re-read
  // fills the db_ this is about to free.
  if (createBusy_ || startBusy_ || loadBusy_) {
    ws_.ui().MessageBoxOK(util::chooseText(RU("Идет загрузка..."), "Loading..."));
    return;
  }
  // Assigning to a joinable std::thread terminates the program, so a finished worker is joined
  // first.
  Join(createThread_);
  if (beforeFree) beforeFree();
  logs::FreeLogData(db_);
  createBusy_ = true;
  cancel_ = false;
  if (enableLogActions) enableLogActions(false);
  createJob_ = core::CopySite(ws_.data, site);
  logs::LogOptions options = logs::LogOptionsFromSettings(ws_.data, LogFolder(), &countries_);
  createThread_ = std::thread([this, options] {
    logs::ProcessResult r = logs::ProcessLogs(createJob_.site, options, cancel_, ws_.ui());
    // The summary waits in createSummary_ for CreateDone. Problems are deferred, and StartDone
    // shows them once the re-read that follows has ended.
    createSummary_ = logs::ProcessSummary(r);
    if (std::string problems = logs::RunProblems(r); !problems.empty()) ws_.SetDeferredMessage(problems);
    QMetaObject::invokeMethod(this, [this] { CreateDone(); }, Qt::QueuedConnection);
  });
}

void LogRuns::CreateDone() {
  // Stop may have run this already; the worker's queued call then finds nothing to join.
  if (!createThread_.joinable()) return;  // handed back already
  createThread_.join();
  HandBack(createJob_, [this](store::TAccounts& to) { to.logFiles = std::move(createJob_.site.logFiles); });
  createJob_ = {};
  createBusy_ = false;
  // Carried to StartDone, which shows it in place of the re-read's own summary.
  pendingSummary_ = std::move(createSummary_);
  createSummary_.clear();
  if (stopped_) return;
  if (enableLogActions) enableLogActions(true);
  if (catalogueChanged) catalogueChanged();
  N56Click();
}

void LogRuns::N56Click() {
  const int site = ws_.currentSite;
  if (stopped_ || site < 0 || static_cast<size_t>(site) >= ws_.data.sites.size()) return;
  if (startBusy_ || createBusy_) {
    ws_.ui().MessageBoxOK(util::chooseText(RU("Идет загрузка..."), "Loading..."));
    return;
  }
  Join(startThread_);
  // Outside a download, a re-read ends the FTP session and empties the remote list.
  if (!loadBusy_) FTPDisconnect();
  if (beforeFree) beforeFree();
  logs::FreeLogData(db_);
  startBusy_ = true;
  cancel_ = false;
  if (readingChanged) readingChanged(true);
  startJob_ = core::CopySite(ws_.data, site);
  const store::TAccounts& s = startJob_.site;
  // Compared in StartDone to tell whether the re-read moved the position.
  startViewPosition_ = s.viewPosition[0];
  // Taken here: the profiles belong to this thread.
  db_.timeCorrection = logs::TimeCorrection(ws_.data.hostingProfiles, s);
  if (setCaption) setCaption("Vondrel: " + s.name);
  const logs::LogOptions options = logs::LogOptionsFromSettings(ws_.data, LogFolder(), &countries_);
  const std::string folder = logs::SiteFolder(s, options);
  readStart_ = std::chrono::steady_clock::now();
  startThread_ = std::thread([this, folder] {
    // Fills db_ directly; readingChanged(true) above keeps the views off it until StartDone.
    readResult_ = logs::ReadLogBases(startJob_.site, folder, db_, cancel_, ws_.ui());
    QMetaObject::invokeMethod(this, [this] { StartDone(); }, Qt::QueuedConnection);
  });
}

void LogRuns::StartDone() {
  if (!startThread_.joinable()) return;
  startThread_.join();
  HandBack(startJob_, [this](store::TAccounts& to) {
    to.logBases = std::move(startJob_.site.logBases);
    // Only a position the re-read found stale; the view may have moved it since.
    if (startJob_.site.viewPosition[0] != startViewPosition_) to.viewPosition[0] = startJob_.site.viewPosition[0];
  });
  startJob_ = {};
  startBusy_ = false;
  if (stopped_) return;
  if (readingChanged) readingChanged(false);
  if (catalogueChanged) catalogueChanged();
  // The run's result, unless the re-read named damaged month files there.
  if (!readResult_.cancelled && readResult_.damaged.empty()) {
    // Time from the N56Click call until this queued end, including the wait in the event queue.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readStart_).count();
    ws_.ui().SetStatus(!pendingSummary_.empty() ? pendingSummary_
                                                : logs::ReadSummary(static_cast<int64_t>(db_.logData.size()),
                                                                    db_.totalVisitors, ms));
  }
  // Cleared even when not shown, so a later re-read never shows an old processing summary.
  pendingSummary_.clear();
  ws_.RunCommand(core::kStepRefreshView);
  if (!ws_.deferredMessage().empty()) {
    ws_.ui().MessageBoxOK(ws_.deferredMessage());
    ws_.SetDeferredMessage({});
  }
}

void LogRuns::N23Click(bool downloadOnly) {
  const int site = ws_.currentSite;
  if (stopped_ || site < 0 || static_cast<size_t>(site) >= ws_.data.sites.size()) return;
  // Hosting settings open when the site has no profile; a Busy answer starts nothing.
  switch (net::N23Click(ws_.data, site, loadBusy_ || createBusy_, ws_.ui())) {
    case net::N23Check::NoHosting:
      if (openHostingSettings) openHostingSettings();
      return;
    case net::N23Check::Busy:
      return;
    case net::N23Check::Start:
      break;
  }
  Join(loadThread_);
  loadBusy_ = true;
  cancel_ = false;
  if (enableLogActions) enableLogActions(false);
  loadJob_ = core::CopySite(ws_.data, site);
  loadResult_ = {};
  // The user's choice in the log-file window goes to the worker's session.
  session_.remote = remote_;
  net::LoadLogOptions options = net::LoadLogOptionsFromSettings(ws_.data, LogFolder());
  options.downloadOnly = downloadOnly;
  // Each arrived file joins the table's catalogue at once, so a run that is
  // stopped or a program that ends early keeps it. A call queued after the
  // run was handed back (Stop) finds the thread joined and does nothing.
  options.arrived = [this](const store::TLogFile2& entry) {
    QMetaObject::invokeMethod(this, [this, entry] {
      if (!loadThread_.joinable()) return;
      // AddArrived adds the entry to the table's current record of the site, not to the worker's
      // copy.
      HandBack(loadJob_, [&entry](store::TAccounts& to) { net::AddArrived(to.logFiles, entry); });
      if (catalogueChanged) catalogueChanged();
    }, Qt::QueuedConnection);
  };
  options.remoteListShown = [this] {
    QMetaObject::invokeMethod(this, [this] {
      if (showRemoteList) showRemoteList(true);
    }, Qt::QueuedConnection);
    // With no taker, the worker is told the list was not taken.
    if (!remoteListTaken) return false;
    // Waits for the interface thread: only the log-file window sets this,
    // and it is closed before the jobs are stopped. The worker stands still
    // meanwhile, so its list can be handed over here.
    bool taken = false;
    QMetaObject::invokeMethod(this, [this, &taken] {
      remote_ = session_.remote;
      taken = remoteListTaken();
    }, Qt::BlockingQueuedConnection);
    return taken;
  };
  // The worker's own copy; its password is wiped when the run ends.
  loadThread_ = std::thread([this, options, profile = *net::SiteProfile(ws_.data, site)]() mutable {
    loadResult_ = net::LoadLog(loadJob_.site, profile, session_, options, cancel_, ws_.ui());
    net::Wipe(profile.password);
    QMetaObject::invokeMethod(this, [this] { LoadDone(); }, Qt::QueuedConnection);
  });
}

void LogRuns::LoadDone() {
  if (!loadThread_.joinable()) return;
  loadThread_.join();
  HandBack(loadJob_, [this](store::TAccounts& to) { to.logFiles = std::move(loadJob_.site.logFiles); });
  const std::string problems = net::JoinProblems(net::DownloadProblems(loadResult_, loadJob_.site.name));
  loadJob_ = {};
  // A list the log-file window took over is already here, maybe marked since.
  if (!loadResult_.stoppedAtList) remote_ = session_.remote;
  loadBusy_ = false;
  if (stopped_) return;
  // The tool button stays pressed while a remote list remains.
  if (showRemoteList) showRemoteList(!remote_.empty());
  if (enableLogActions) enableLogActions(true);
  if (catalogueChanged) catalogueChanged();
  if (!problems.empty()) ws_.ui().MessageBoxError(problems);
  // Chains to processing unless the log-file window took the list or the folder failed.
  if (!loadResult_.stoppedAtList && !loadResult_.folderError) N27Click();
}

void LogRuns::FTPDisconnect() {
  // session_ belongs to the worker while a download runs.
  if (loadBusy_) return;
  net::FTPDisconnect(session_, ws_.ui());
  remote_.clear();
  if (showRemoteList) showRemoteList(false);
  if (enableLogActions && !createBusy_) enableLogActions(true);
}

}  // namespace vondrel::app
