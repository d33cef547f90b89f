/*
 * Implements util::Ui on Qt widgets. Every public call goes through OnUiThread, which runs the
 * work directly when the caller is on the object's thread and queues it there otherwise. Message
 * boxes block the caller until they are answered, while status, progress and command calls return
 * at once. Progress is kept in barMax_ and barPos_, and ShowBar maps it onto a fixed 0..10000
 * range on the QProgressBar.
 */
#include "app/common/qt_ui.h"

#include <QCoreApplication>
#include <algorithm>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QThread>

#include "app/common/qt_text.h"

namespace vondrel::app {
namespace {

// A fixed bar range lets 64-bit positions fit QProgressBar's int values.
constexpr int kBarScale = 10000;

}  // namespace

QtUi::QtUi() = default;

void QtUi::Attach(QWidget* owner, QStatusBar* status, QProgressBar* bar) {
  owner_ = owner;
  status_ = status;
  bar_ = bar;
  // ShowBar keeps the bar hidden here because barMax_ stays 0 until StartBar.
  if (bar_) bar_->setRange(0, kBarScale);
  ShowBar();
}

void QtUi::SetCommandHandler(std::function<void(int)> handler) { commandHandler_ = std::move(handler); }

void QtUi::OnUiThread(std::function<void()> f, bool wait) {
  // thread() is the thread this object lives in, so calls made there run synchronously.
  if (QThread::currentThread() == thread()) {
    f();
    return;
  }
  // BlockingQueuedConnection makes the caller wait until f has run on the interface thread.
  QMetaObject::invokeMethod(this, std::move(f), wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

int QtUi::Ask(const std::string& text, int buttons, int icon) {
  // The lambda writes result by reference. Ask passes wait=true, so result is filled in before it
  // is returned.
  int result = QMessageBox::NoButton;
  OnUiThread(
      [&] {
        QMessageBox box(static_cast<QMessageBox::Icon>(icon), "Vondrel", ToQt(text),
                        static_cast<QMessageBox::StandardButtons>(buttons), owner_.data());
        result = box.exec();
      },
      true);
  return result;
}

void QtUi::MessageBoxOK(const std::string& text) { Ask(text, QMessageBox::Ok, QMessageBox::NoIcon); }

void QtUi::MessageBoxError(const std::string& text) { Ask(text, QMessageBox::Ok, QMessageBox::Critical); }

bool QtUi::MessageBoxYN(const std::string& text) {
  return Ask(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes;
}

util::Answer QtUi::MessageBoxYNC(const std::string& text) {
  int r = Ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
  if (r == QMessageBox::Yes) return util::Answer::Yes;
  if (r == QMessageBox::No) return util::Answer::No;
  return util::Answer::Cancel;  // Escape or the window's close button
}

void QtUi::SetStatus(const std::string& text) {
  // Converts the text on the calling thread and captures the QString by value, so a queued call
  // does not depend on the caller's string.
  OnUiThread([this, t = ToQt(text)] {
    if (status_) status_->showMessage(t);
  }, false);
}

void QtUi::ShowBar() {
  if (!bar_) return;
  // With barMax_ 200 and barPos_ 50, v is 50*10000/200 = 2500. Positions above the maximum clamp
  // to 10000 and negative ones clamp to 0.
  int64_t v = barMax_ > 0 ? std::clamp<int64_t>(barPos_, 0, barMax_) * kBarScale / barMax_ : 0;
  bar_->setValue(static_cast<int>(v));
  // Shown from StartBar to EndBar only.
  bar_->setVisible(barMax_ > 0);
}

void QtUi::StartBar(int64_t max) {
  OnUiThread([this, max] {
    // A maximum of zero or less becomes 1, so the bar is still shown and the division in ShowBar
    // has a nonzero divisor.
    barMax_ = max > 0 ? max : 1;
    barPos_ = 0;
    ShowBar();
  }, false);
}

void QtUi::AdvanceBar(int64_t step) {
  OnUiThread([this, step] {
    barPos_ += step;
    ShowBar();
  }, false);
}

void QtUi::SetBar(int64_t position) {
  OnUiThread([this, position] {
    barPos_ = position;
    ShowBar();
  }, false);
}

void QtUi::EndBar() {
  OnUiThread([this] {
    // Setting both values to zero makes ShowBar hide the bar.
    barMax_ = barPos_ = 0;
    ShowBar();
  }, false);
}

void QtUi::RunCommand(int n) {
  // The handler only records the step and (re)starts the one-shot timer, so
  // several requests before it fires run the last step once.
  OnUiThread([this, n] {
    // A command sent before SetCommandHandler is dropped.
    if (commandHandler_) commandHandler_(n);
  }, false);
}

}  // namespace vondrel::app
