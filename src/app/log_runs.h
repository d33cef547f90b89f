// The two log jobs of the main window: processing the current site's logs
// (menu "Process log files") and re-reading its month files ("Read log
// data"), each on a worker thread of its own, at most one of each at a time.
// The jobs are the plain functions of logs/; this only owns the threads,
// the busy flags and the log database the views read. Interface thread only.
#pragma once
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

#include "core/workspace.h"
#include "logs/country.h"
#include "logs/log_data.h"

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

  bool creating() const { return createBusy_; }
  bool reading() const { return startBusy_; }
  // True while the log data must not be read by the views.
  bool loading() const { return startBusy_; }
  const logs::LogDatabase& database() const { return db_; }

  // Window work: the caption and enabling the log actions.
  std::function<void(const std::string& caption)> setCaption;
  std::function<void(bool enabled)> enableLogActions;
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
  std::atomic<bool> cancel_{false};
  bool stopped_ = false;
  std::thread createThread_;
  std::thread startThread_;
};

}  // namespace vondrel::app
