/*
 * Runs the outbox sending on a TLoadMail worker and carries its results into the workspace on the
 * interface thread. The worker only queues events and posts wakes here; each wake runs Drain,
 * which applies the events and rebuilds the lists and view. Stop cancels, waits, then drains once
 * more.
 */
#include "app/mail/mail_send_shell.h"

#include <QAction>

#include "mail/mail_table.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {

MailSendShell::MailSendShell(core::Workspace& ws, util::Ui& ui, views::ViewEngine& engine, QAction* menu,
                             QAction* button)
    : ws_(ws), ui_(ui), engine_(engine) {
  for (QAction* a : {menu, button})
    if (a) connect(a, &QAction::triggered, this, [this] { SendMailClick(); });
  // Cleared again in the destructor, so the hook never reaches a destroyed shell.
  ws_.hooks.sendMail = [this] { SendMailClick(); };
}

MailSendShell::~MailSendShell() {
  ws_.hooks.sendMail = nullptr;
  Stop();
}

void MailSendShell::SendMailClick() {
  if (run_.running()) {
    ui_.MessageBoxOK(util::chooseText(RU("Идет отправка."), "Sending is in progress."));
    return;
  }
  Drain();  // what a finished run left, before the outbox is read again
  // The worker wakes this object through the event loop; it never waits for it.
  const auto wake = [this] { QMetaObject::invokeMethod(this, [this] { Drain(); }, Qt::QueuedConnection); };
  const auto done = [this](const core::SendResult& r) {
    // r is captured by value into the queued call, and Drain runs before finished so the callback
    // sees the applied results.
    QMetaObject::invokeMethod(this, [this, r] {
      Drain();
      if (finished) finished(r);
    }, Qt::QueuedConnection);
  };
  run_.Start(core::PlanSending(ws_.mailStore, fillPlaceholders), ui_, wake, done);
}

void MailSendShell::Stop() {
  run_.Cancel();
  // Waiting before the last Drain makes sure events the worker added while stopping are applied
  // too.
  run_.Wait();
  Drain();
}

void MailSendShell::Drain() {
  const std::vector<core::SendEvent> events = run_.TakeEvents();
  // No events means nothing changed, so no rebuild or repaint.
  if (events.empty()) return;
  for (const core::SendEvent& e : events) core::ApplySendEvent(ws_.clientBook, e);
  mail::UpdateMails(ws_.mailStore);
  mail::SortMails(ws_.mailStore);
  ws_.clientBook.UpdateUsers();
  engine_.CreateDataS();
  engine_.Repaint();
}

}  // namespace vondrel::app
