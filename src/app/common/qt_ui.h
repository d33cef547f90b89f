// The Ui port on Qt Widgets. Message boxes carry the caption "Vondrel"; texts
// arrive as cp1251 and are converted here. Every method may be called from any
// thread: calls from other threads are carried to the interface thread
// (questions wait for the answer, status and progress do not).
#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "util/ui.h"

class QProgressBar;
class QStatusBar;
class QWidget;

namespace vondrel::app {

class QtUi : public QObject, public util::Ui {
  Q_OBJECT
 public:
  QtUi();

  // The window that owns the message boxes and the status and progress bars
  // to write; each may be null. Interface thread.
  void Attach(QWidget* owner, QStatusBar* status, QProgressBar* bar);
  // Receives RunCommand(n) on the interface thread (directly there, queued
  // from other threads). Interface thread.
  void SetCommandHandler(std::function<void(int)> handler);

  void MessageBoxOK(const std::string& text) override;
  bool MessageBoxYN(const std::string& text) override;
  util::Answer MessageBoxYNC(const std::string& text) override;
  void MessageBoxError(const std::string& text) override;
  void SetStatus(const std::string& text) override;
  void StartBar(int64_t max) override;
  void AdvanceBar(int64_t step) override;
  void SetBar(int64_t position) override;
  void EndBar() override;
  void RunCommand(int n) override;

 private:
  // Runs f on the interface thread; waits for it when `wait` is set.
  void OnUiThread(std::function<void()> f, bool wait);
  void ShowBar();
  int Ask(const std::string& text, int buttons, int icon);

  QPointer<QWidget> owner_;
  QPointer<QStatusBar> status_;
  QPointer<QProgressBar> bar_;
  std::function<void(int)> commandHandler_;
  int64_t barMax_ = 0, barPos_ = 0;  // touched on the interface thread only
};

}  // namespace vondrel::app
