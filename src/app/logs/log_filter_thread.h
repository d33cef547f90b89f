// TFilterLog: the log filter run on a worker thread, one at a time. The run
// is logs::FilterLog; this owns the thread, the busy flag and the hand-over
// of the result to the interface thread. Interface thread only.
#pragma once
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

#include "logs/view/log_filter.h"
#include "util/ui.h"

namespace vondrel::app {

class TFilterLog : public QObject {
  Q_OBJECT
 public:
  explicit TFilterLog(util::Ui& ui, QObject* parent = nullptr);
  ~TFilterLog() override;  // cancels and joins a running run

  // Starts a run unless one is active (then nothing happens). The sources
  // must stay unchanged until `finished` ran. False when not started.
  bool Start(const logs::LogFilterRequest& request, const logs::LogFilterSources& sources);
  // Cancels a running run and waits for it.
  void Stop();
  bool busy() const { return busy_; }

  // On the interface thread after a run that was not cancelled.
  std::function<void(logs::LogFilterResult& result)> finished;

 private:
  util::Ui& ui_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> cancel_{false};
  std::thread thread_;
  int run_ = 0;  // the run whose end the interface thread waits for
};

}  // namespace vondrel::app
