// The log jobs of the main window: downloading the current site's logs
// ("Download log files"), processing them ("Process log files") and
// re-reading its month files ("Read log data"), each on a worker thread of
// its own, at most one of each at a time.
// The jobs are the plain functions of logs/; this only owns the threads,
// the busy flags and the log database the views read. Interface thread only.
#pragma once
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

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

  // Cancels a running job and waits for it; nothing starts afterwards (close).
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
  // The files found on the server; interface thread, not while downloading.
  std::vector<store::TLogFile2>& remoteList() { return session_.remote; }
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

 private:
  void Join(std::thread& t);
  std::string LogFolder() const;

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
  net::DownloadSession session_;  // the worker's while loadBusy_
};

}  // namespace vondrel::app
