/*
 * Runs the current site's three log jobs (download, processing and re-read), each on its own
 * std::thread, and chains them. A finished download starts processing unless it stopped at the
 * listing or hit a folder error, and a finished processing starts the re-read. Each worker ends by
 * posting a queued lambda to this object's thread, which joins the thread, clears its busy flag
 * and calls the window hooks again. cancel_ is cleared at each start and set by Stop. stopped_
 * blocks every new start and the chained step that would follow. Every std::function hook is
 * checked before it is called.
 */
#include "app/log_runs.h"

#include <QMetaObject>

#include "logs/classify/country_file.h"
#include "logs/db/log_process.h"
#include "logs/sites/site_ops.h"
#include "util/cp1251.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::app {

LogRuns::LogRuns(core::Workspace& ws, QObject* parent) : QObject(parent), ws_(ws) {}

// Stop joins every worker before FreeLogData runs, so no worker thread is still using db_ when it
// is freed.
LogRuns::~LogRuns() {
  Stop();
  logs::FreeLogData(db_);
}

// cancel_ asks a running worker to end, and the joins then wait for each thread in turn. A
// completion lambda that was already queued finds its thread joined and stopped_ set.
void LogRuns::Stop() {
  stopped_ = true;
  cancel_ = true;
  Join(loadThread_);
  Join(createThread_);
  Join(startThread_);
}

void LogRuns::Join(std::thread& t) {
  if (t.joinable()) t.join();
}

std::string LogRuns::LogFolder() const { return ws_.folders[core::logFolder]; }

void LogRuns::LoadCountries() {
  const bool fullNames = ws_.data.settings[store::kSetFullCountryName].on != 0;
  logs::LoadCountryDat(ws_.DataPath("country.dat"), fullNames, countries_);
}

// Refuses to start when the site index is outside ws_.data.sites or after Stop. While any job runs
// it shows a message instead.
void LogRuns::N27Click() {
  const int site = ws_.currentSite;
  if (stopped_ || site < 0 || static_cast<size_t>(site) >= ws_.data.sites.size()) return;
  if (createBusy_ || startBusy_ || loadBusy_) {
    ws_.ui().MessageBoxOK(util::chooseText(RU("Идет загрузка..."), "Loading..."));
    return;
  }
  // Assigning a std::thread over a joinable one terminates the program, so an earlier thread is
  // joined before createThread_ is reassigned.
  Join(createThread_);
  // The readers let go of the month files before FreeLogData closes them.
  if (beforeFree) beforeFree();
  logs::FreeLogData(db_);
  createBusy_ = true;
  cancel_ = false;
  if (enableLogActions) enableLogActions(false);
  // Options are built here on the interface thread and copied into the worker lambda by value.
  logs::LogOptions options = logs::LogOptionsFromSettings(ws_.data, LogFolder(), &countries_);
  createThread_ = std::thread([this, site, options] {
    logs::ProcessResult r = logs::ProcessLogs(ws_.data.sites[static_cast<size_t>(site)], options, cancel_, ws_.ui());
    // Unpack errors are not shown here. The re-read's completion shows them after RunCommand(2).
    if (!r.unpackErrors.empty()) ws_.SetDeferredMessage(r.unpackErrors);
    QMetaObject::invokeMethod(this, [this] {
      Join(createThread_);
      createBusy_ = false;
      if (enableLogActions) enableLogActions(true);
      // N56Click reads ws_.currentSite again and checks it again.
      N56Click();
    }, Qt::QueuedConnection);
  });
}

// Only processing or another re-read blocks this job. A running download may go on, and then its
// FTP session is kept.
void LogRuns::N56Click() {
  const int site = ws_.currentSite;
  if (stopped_ || site < 0 || static_cast<size_t>(site) >= ws_.data.sites.size()) return;
  if (startBusy_ || createBusy_) {
    ws_.ui().MessageBoxOK(util::chooseText(RU("Идет загрузка..."), "Loading..."));
    return;
  }
  Join(startThread_);
  // The session belongs to the download worker while loadBusy_ is set, so it is only closed when
  // no download runs.
  if (!loadBusy_) FTPDisconnect();
  if (beforeFree) beforeFree();
  logs::FreeLogData(db_);
  startBusy_ = true;
  cancel_ = false;
  if (readingChanged) readingChanged(true);
  store::TAccounts& s = ws_.data.sites[static_cast<size_t>(site)];
  // Taken here: the profiles belong to this thread.
  db_.timeCorrection = logs::TimeCorrection(ws_.data.hostingProfiles, s);
  // For a site named "example.com" the caption becomes "Vondrel: example.com".
  if (setCaption) setCaption("Vondrel: " + s.name);
  const logs::LogOptions options = logs::LogOptionsFromSettings(ws_.data, LogFolder(), &countries_);
  // The folder is worked out on the interface thread, and only the string is passed to the worker.
  const std::string folder = logs::SiteFolder(s, options);
  startThread_ = std::thread([this, site, folder] {
    logs::ReadLogBases(ws_.data.sites[static_cast<size_t>(site)], folder, db_, cancel_, ws_.ui());
    QMetaObject::invokeMethod(this, [this] {
      Join(startThread_);
      startBusy_ = false;
      if (readingChanged) readingChanged(false);
      // After Stop, neither the timer step nor the deferred message runs.
      if (stopped_) return;
      ws_.RunCommand(2);
      // The processing errors saved as the deferred message are shown once and then cleared.
      if (!ws_.deferredMessage().empty()) {
        ws_.ui().MessageBoxOK(ws_.deferredMessage());
        ws_.SetDeferredMessage({});
      }
    }, Qt::QueuedConnection);
  });
}

// net::N23Click decides from the data, the site and whether a download or processing runs.
// NoHosting sends the user to the hosting settings, Busy ends here, and only Start goes on.
void LogRuns::N23Click(bool downloadOnly) {
  const int site = ws_.currentSite;
  if (stopped_ || site < 0 || static_cast<size_t>(site) >= ws_.data.sites.size()) return;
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
  net::LoadLogOptions options = net::LoadLogOptionsFromSettings(ws_.data, LogFolder());
  options.downloadOnly = downloadOnly;
  // Runs on the worker. It posts a request to show the "Logs" button pressed. When remoteListTaken
  // is set, it then blocks until the interface thread answers.
  options.remoteListShown = [this] {
    QMetaObject::invokeMethod(this, [this] {
      if (showRemoteList) showRemoteList(true);
    }, Qt::QueuedConnection);
    if (!remoteListTaken) return false;
    // Waits for the interface thread: only the log-file window sets this,
    // and it is closed before the jobs are stopped.
    bool taken = false;
    // BlockingQueuedConnection returns only after the lambda has run, which is why `taken` can be
    // captured by reference.
    QMetaObject::invokeMethod(this, [this, &taken] { taken = remoteListTaken(); }, Qt::BlockingQueuedConnection);
    return taken;
  };
  // The worker's own copy; its password is wiped when the run ends.
  loadThread_ = std::thread([this, site, options, profile = *net::SiteProfile(ws_.data, site)]() mutable {
    const net::LoadLogResult r =
        net::LoadLog(ws_.data.sites[static_cast<size_t>(site)], profile, session_, options, cancel_, ws_.ui());
    net::Wipe(profile.password);
    // Processing follows only when the run neither stopped at the remote listing nor hit a folder
    // error.
    const bool process = !r.stoppedAtList && !r.folderError;
    QMetaObject::invokeMethod(this, [this, process] {
      Join(loadThread_);
      loadBusy_ = false;
      // The button stays pressed as long as the session still holds a remote list.
      if (showRemoteList) showRemoteList(!session_.remote.empty());
      if (enableLogActions) enableLogActions(true);
      if (process && !stopped_) N27Click();
    }, Qt::QueuedConnection);
  });
}

// Returns while a download runs because session_ is the worker's then. Leaves the log actions
// disabled while processing runs.
void LogRuns::FTPDisconnect() {
  if (loadBusy_) return;
  net::FTPDisconnect(session_, ws_.ui());
  if (showRemoteList) showRemoteList(false);
  if (enableLogActions && !createBusy_) enableLogActions(true);
}

}  // namespace vondrel::app
