// "Отправить почту" (menu) and "Отправить" (tool bar) in the main window:
// the sending run TLoadMail on its worker thread, its results carried into
// the workspace's tables on the interface thread as they come, the mail
// lists and the view rebuilt. Sets WorkspaceHooks::sendMail, which the
// compose window calls after storing a mail. Interface thread only.
#pragma once
#include <QObject>

#include <functional>

#include "core/mail/mail_send.h"
#include "core/workspace.h"
#include "views/view_engine.h"

class QAction;

namespace vondrel::app {

class MailSendShell : public QObject {
  Q_OBJECT
 public:
  // Connects `menu` and `button` (either may be null) to SendMailClick.
  MailSendShell(core::Workspace& ws, util::Ui& ui, views::ViewEngine& engine, QAction* menu, QAction* button);
  ~MailSendShell() override;  // Stop()

  // Starts a sending run over the outbox; while one runs it only says
  // "Идет отправка.".
  void SendMailClick();
  bool running() const { return run_.running(); }
  // Ends a run under way (the mail being sent may still go) and applies
  // what it did: before the tables are saved and closed.
  void Stop();
  // The placeholder fill of the bodies; empty sends them as stored.
  core::FillPlaceholders fillPlaceholders;
  // Called when a run has ended and its results are in the tables (tests).
  std::function<void(const core::SendResult&)> finished;

 private:
  // Applies the queued events and rebuilds the lists and the view.
  void Drain();

  core::Workspace& ws_;
  util::Ui& ui_;
  views::ViewEngine& engine_;
  core::TLoadMail run_;
};

}  // namespace vondrel::app
