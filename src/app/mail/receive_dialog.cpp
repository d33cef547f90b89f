/*
 * Shows the receive dialog and drives a core::TLoadMailR worker through a Gate. Listing a header,
 * offering the choices, checkpointing the batch and filing a message are posted to the interface
 * thread with Gate::Call, and the worker blocks until they have run. Status lines and the final
 * result are posted without waiting. GetMail builds a Run holding the gate, filer, batch and
 * thread; Execute hands the user's marks to the waiting worker; CancelRun and the destructor
 * checkpoint the batch, abandon the gate and cancel the thread, which wakes every wait and turns
 * later queued lambdas into no-ops.
 */
#include "app/mail/receive_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "app/common/dialog_parts.h"
#include "app/common/qt_text.h"
#include "core/folders.h"
#include "core/mail/mail_runs.h"
#include "mail/mail_table.h"
#include "mail/mime_message.h"
#include "util/cp1251.h"

namespace vondrel::app {

// Where the worker meets the interface thread: calls it waits for, and the
// wait for "Выполнить". Abandoning releases every wait; a call queued
// before that and run after it does nothing.
class TReceiveMail::Gate {
 public:
  // Worker: runs fn on the interface thread of `context` and waits for it;
  // false when the run was abandoned first (fn then never runs).
  bool Call(QObject* context, std::function<bool()> fn, const std::shared_ptr<Gate>& self) {
    // The state sits behind a shared pointer because the queued lambda keeps a copy: when the run
    // is abandoned, Call returns while that lambda may still be queued.
    struct State {
      bool done = false, result = false;
    };
    auto state = std::make_shared<State>();
    QMetaObject::invokeMethod(
        context,
        [self, state, fn = std::move(fn)] {
          // Checked on the interface thread just before fn would run, so after Abandon no listing,
          // filing or checkpoint touches the model or the tables.
          if (self->abandoned()) return;
          const bool result = fn();  // the worker waits: nothing else changes meanwhile
          std::lock_guard lock(self->mu_);
          state->result = result;
          state->done = true;
          self->cv_.notify_all();
        },
        Qt::QueuedConnection);
    // Wakes either when fn has stored its result or when Abandon fires. If the run is abandoned
    // before fn finished, done stays false and Call returns false whatever fn would have returned.
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return state->done || abandoned_; });
    return state->done && state->result;
  }
  // Worker: waits for "Выполнить"; false when the run was abandoned.
  bool WaitForUser(std::vector<core::MessageChoice>& choices) {
    // The wait ends when Release or Abandon sets its flag under mu_; an abandonment wins even if
    // choices were released too.
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return released_ || abandoned_; });
    if (abandoned_) return false;
    // Cleared so the next account's WaitForUser blocks again until "Выполнить" is pressed once
    // more.
    released_ = false;
    choices = std::move(choices_);
    return true;
  }
  // Interface thread: stores the user's marks and wakes the worker blocked in WaitForUser.
  void Release(std::vector<core::MessageChoice> choices) {
    std::lock_guard lock(mu_);
    choices_ = std::move(choices);
    released_ = true;
    cv_.notify_all();
  }
  // `flushed`: what was filed is on the disk.
  void Abandon(bool flushed) {
    std::lock_guard lock(mu_);
    abandoned_ = true;
    flushed_ = flushed;
    cv_.notify_all();
  }
  bool abandoned() const {
    std::lock_guard lock(mu_);
    return abandoned_;
  }
  bool flushed() const {
    std::lock_guard lock(mu_);
    return flushed_;
  }

 private:
  // Mutable so the const getters abandoned() and flushed() can lock it.
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool abandoned_ = false, flushed_ = false, released_ = false;
  std::vector<core::MessageChoice> choices_;
};

// One receiving run, created by GetMail and destroyed by resetting run_. Members are destroyed in
// reverse order, which is why the thread is declared last.
struct TReceiveMail::Run {
  explicit Run(core::Workspace& ws) : filer(ws.clientBook) {}
  // A shared pointer: the option callbacks and the queued lambdas each hold a copy, so the gate
  // can outlive its Run.
  std::shared_ptr<Gate> gate = std::make_shared<Gate>();
  book::MailFiler filer;
  std::unique_ptr<core::FilingBatch> batch;
  int32_t account = -1;        // whose messages the list shows
  core::TLoadMailR thread;     // last: joined before the rest goes
};

TReceiveMail::TReceiveMail(core::Workspace& ws)
    : QWidget(nullptr, Qt::Window), ws_(ws), model_(ws.mailStore, ws.clientBook) {
  setObjectName("ReceiveMail");
  setWindowTitle(ToQt(RU("Получение почты")));
  resize(900, 400);
  // The default pause after an error; the tests set it to 0 through `options`.
  options.errorPauseMs = 1000;
  auto* layout = new QVBoxLayout(this);
  list_ = Named(new QTableWidget(0, core::kRecvColumns, this), "ReceiveList");
  QStringList titles;
  for (int c = 0; c < core::kRecvColumns; ++c) {
    titles << ToQt(core::ReceiveDialogModel::Title(c));
    list_->setColumnWidth(c, core::ReceiveDialogModel::Width(c));
  }
  list_->setHorizontalHeaderLabels(titles);
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->verticalHeader()->hide();
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(list_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  execute_ = Named(new QPushButton(ToQt(RU("Выполнить"))), "Execute");
  cancel_ = Named(new QPushButton(ToQt(RU("Отмена"))), "Cancel");
  buttons->addWidget(execute_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  // Stays off until the worker's choose callback asks for the marks.
  execute_->setEnabled(false);
  connect(execute_, &QPushButton::clicked, this, &TReceiveMail::Execute);
  connect(cancel_, &QPushButton::clicked, this, &TReceiveMail::CancelRun);
  // The model decides whether the clicked cell toggles a mark; the list is redrawn only when
  // Toggle reports true.
  connect(list_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (row >= 0 && model_.Toggle(static_cast<size_t>(row), column)) Redraw();
  });
}

TReceiveMail::~TReceiveMail() {
  if (run_ && !run_->gate->abandoned()) {
    // Checkpoints the batch before abandoning, so whatever was already filed reaches the disk.
    // With no batch, there is nothing to flush and the run counts as flushed.
    const bool flushed = !run_->batch || run_->batch->Checkpoint();
    run_->gate->Abandon(flushed);
    run_->thread.Cancel();
  }
  run_.reset();  // joins the worker, then ends the batch
}

// An abandoned run whose thread is still winding down counts as not running, so GetMail may
// replace it at once.
bool TReceiveMail::running() const { return run_ && run_->thread.running() && !run_->gate->abandoned(); }

void TReceiveMail::GetMail() {
  if (running()) {
    ws_.ui().MessageBoxOK(RU("Идет получение."));
    return;
  }
  run_.reset();  // a finished or abandoned run
  model_.Clear();
  Redraw();
  execute_->setEnabled(false);
  setWindowTitle(ToQt(RU("Получение почты")));
  run_ = std::make_unique<Run>(ws_);
  Run* run = run_.get();
  core::SetUpFiler(ws_, run->filer);
  run->batch = std::make_unique<core::FilingBatch>(ws_);
  const std::shared_ptr<Gate> gate = run->gate;

  // Works on a copy of `options`. An empty temp folder falls back to the workspace's temp folder,
  // and the value is cleared when that is not an existing directory.
  core::ReceiveOptions o = options;
  if (o.tempFolder.empty()) o.tempFolder = ws_.folders[core::tempFolder];
  if (o.tempFolder.empty() || !std::filesystem::is_directory(o.tempFolder)) o.tempFolder.clear();
  if (o.uidFile.empty()) o.uidFile = ws_.DataPath("MailFiledIds.txt");
  // Runs on the worker for each listed header. The model is cleared when the account changes, so
  // the list only ever shows one account; `m` is captured by reference because Call blocks the
  // worker until the lambda has run.
  o.listed = [this, gate, run](size_t account, const core::ListedMessage& m) {
    gate->Call(this, [this, run, account, &m] {
      if (run->account != static_cast<int32_t>(account)) model_.Clear();
      run->account = static_cast<int32_t>(account);
      model_.Add(static_cast<int32_t>(account), m);
      Redraw();
      return true;
    }, gate);
  };
  // Enables "Выполнить" on the interface thread, then blocks in WaitForUser. False, from
  // abandonment at either step, stops the worker.
  o.choose = [this, gate](size_t, std::vector<core::MessageChoice>& choices) {
    if (!gate->Call(this, [this] {
          execute_->setEnabled(true);
          return true;
        }, gate))
      return false;
    return gate->WaitForUser(choices);
  };
  // When the run was abandoned, Call returns false; the checkpoint then still counts as done if
  // Abandon recorded a flushed batch.
  o.checkpoint = [this, gate, run] {
    if (gate->Call(this, [run] { return !run->batch || run->batch->Checkpoint(); }, gate)) return true;
    return gate->abandoned() && gate->flushed();
  };
  // Reads the fetched file and files it into the received folder. It fails when the file does not
  // parse or the filer returns a negative mail index; otherwise the batch counts the message and a
  // read receipt may be offered.
  const core::FileMessage file = [this, gate, run](const std::string& path) {
    return gate->Call(this, [this, run, &path] {
      mail::MimeMessage message;
      if (!message.ReadFile(path)) return false;
      const book::FilingResult r = run->filer.MessageMail(message, mail::kFolderReceived);
      if (r.mail < 0) return false;
      run->batch->Filed();
      core::OfferReadReceipt(ws_.mailStore, ws_.ui(), r, ws_.hooks.openCompose);
      return true;
    }, gate);
  };
  // Posted without waiting, so the worker is not held up; dropped once the run is abandoned.
  const core::StatusLine status = [this, gate](const std::string& text) {
    QMetaObject::invokeMethod(this, [this, gate, text] {
      if (!gate->abandoned()) ShowStatus(text);
    }, Qt::QueuedConnection);
  };
  auto done = [this, gate](const core::ReceiveResult& result) {
    QMetaObject::invokeMethod(this, [this, gate, result] {
      if (!gate->abandoned()) Done(result);
    }, Qt::QueuedConnection);
  };
  mail::InitMime();
  // All accounts are passed along with the subset chosen by core::ReceivingAccounts.
  run->thread.Start(ws_.data.mailAccounts, core::ReceivingAccounts(ws_.data.mailAccounts), std::move(o), file,
                    status, done);
  show();
  raise();
}

void TReceiveMail::Execute() {
  if (!run_ || run_->gate->abandoned()) return;
  // With a message set to be deleted unread, a "No" answer leaves the worker waiting and the
  // button enabled.
  if (model_.AsksDeleteUnread() && !ws_.ui().MessageBoxYN(core::ReceiveDialogModel::DeleteUnreadQuestion())) return;
  // Disabled before releasing, so a second click cannot hand over another set of marks.
  execute_->setEnabled(false);
  run_->gate->Release(model_.Choices());
}

void TReceiveMail::CancelRun() {
  if (run_ && !run_->gate->abandoned()) {
    // What was filed goes to the disk before the worker may end its session.
    const bool flushed = !run_->batch || run_->batch->Checkpoint();
    run_->gate->Abandon(flushed);
    run_->thread.Cancel();
    // Dropped only after the checkpoint and the abandonment, so its end writes the filed records;
    // the thread itself is joined later, when run_ is reset.
    run_->batch.reset();
  }
  ws_.ui().SetStatus("");
  execute_->setEnabled(false);
  hide();
}

void TReceiveMail::closeEvent(QCloseEvent* event) {
  if (running()) CancelRun();
  QWidget::closeEvent(event);
}

// Reuses the existing cells and creates the missing ones as enabled only, so they can be neither
// edited nor selected. The get and delete columns show check boxes; every other column shows text.
void TReceiveMail::Redraw() {
  const int rows = static_cast<int>(model_.size());
  list_->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < core::kRecvColumns; ++c) {
      QTableWidgetItem* item = list_->item(r, c);
      if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        list_->setItem(r, c, item);
      }
      const size_t row = static_cast<size_t>(r);
      if (c == core::kRecvGet || c == core::kRecvDelete)
        item->setCheckState(model_.Checked(row, c) ? Qt::Checked : Qt::Unchecked);
      else
        item->setText(ToQt(model_.Text(row, c)));
    }
  }
}

// The same text goes to the main status line and the window title; status_ keeps it for
// statusText().
void TReceiveMail::ShowStatus(const std::string& text) {
  status_ = text;
  ws_.ui().SetStatus(text);
  setWindowTitle(ToQt(text));
}

void TReceiveMail::Done(const core::ReceiveResult& result) {
  ShowStatus(result.statusText);
  if (run_) run_->batch.reset();  // the last checkpoint; record saves wait for the disk again
  model_.Clear();
  Redraw();
  execute_->setEnabled(false);
  // Refreshes the client book after the run, which may have filed mails for clients.
  ws_.clientBook.UpdateUsers();
  hide();
  // Called only here, so a cancelled or abandoned run never triggers it.
  if (finished) finished();
}

}  // namespace vondrel::app
