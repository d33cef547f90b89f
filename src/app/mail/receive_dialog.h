// TReceiveMail: the modeless receive dialog and the receiving run behind
// it. The run (core::TLoadMailR) lists the headers of an account on its
// worker, waits here for "Выполнить", then fetches; the filing of each
// message, the list's redraws and the checkpoints of the batch run on the
// interface thread while the worker waits, so the tables are only touched
// there. "Отмена" (or closing the window while a run waits) puts what was
// filed on the disk, releases the worker and abandons the run: it touches
// no table again. Interface thread.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

#include "book/mail_filing.h"
#include "core/mail/filing_batch.h"
#include "core/mail/receive_dialog_model.h"
#include "core/mail_receive.h"
#include "core/workspace.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace vondrel::app {

class TReceiveMail : public QWidget {
  Q_OBJECT
 public:
  explicit TReceiveMail(core::Workspace& ws);
  ~TReceiveMail() override;

  // "Получить почту": "Идет получение." while a run is on; otherwise a new
  // run starts over the accounts with receiving on and the dialog shows.
  void GetMail();
  // "Выполнить" (asks first when a message would be deleted unread).
  void Execute();
  // "Отмена".
  void CancelRun();

  // A run is on and not abandoned.
  bool running() const;
  core::ReceiveDialogModel& model() { return model_; }
  QTableWidget* list() const { return list_; }
  QPushButton* executeButton() const { return execute_; }
  // The last status line of the run (cp1251).
  const std::string& statusText() const { return status_; }
  // After a run ended (not cancelled): rebuild what shows the tables.
  std::function<void()> finished;
  // Tests: the receiving options of the next run (the uid file, a batch size).
  core::ReceiveOptions options;

  class Gate;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Run;
  void Redraw();
  void ShowStatus(const std::string& text);
  void Done(const core::ReceiveResult& result);

  core::Workspace& ws_;
  core::ReceiveDialogModel model_;
  QTableWidget* list_ = nullptr;
  QPushButton* execute_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::string status_;
  std::unique_ptr<Run> run_;
};

}  // namespace vondrel::app
