/*
 * Runs logs::FilterLog on one worker thread and posts its result to the interface thread as a
 * queued call; the run counter lets Stop drop a result that is still queued.
 */
#include "app/logs/log_filter_thread.h"

#include <QMetaObject>

#include <memory>

namespace vondrel::app {

TFilterLog::TFilterLog(util::Ui& ui, QObject* parent) : QObject(parent), ui_(ui) {}

TFilterLog::~TFilterLog() { Stop(); }

void TFilterLog::Stop() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
  busy_ = false;
  ++run_;  // a result already on its way is dropped
}

bool TFilterLog::Start(const logs::LogFilterRequest& request, const logs::LogFilterSources& sources) {
  if (busy_) return false;
  if (thread_.joinable()) thread_.join();
  busy_ = true;
  cancel_ = false;
  const int run = ++run_;
  thread_ = std::thread([this, request, sources, run] {
    auto result = std::make_shared<logs::LogFilterResult>(logs::FilterLog(request, sources, cancel_, ui_));
    QMetaObject::invokeMethod(
        this,
        [this, result, run] {
          // Stop bumped run_ after this run started, so its result is dropped and busy_ stays as
          // Stop left it.
          if (run != run_) return;
          if (thread_.joinable()) thread_.join();
          busy_ = false;
          if (!result->cancelled && finished) finished(*result);
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace vondrel::app
