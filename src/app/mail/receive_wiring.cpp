// The main window's receiving and import commands (full edition): "Получить
// почту" (menu "Почта" and the tool button "Получить") with the receive
// dialog, "Импорт писем (*.EML)" into received or sent, and the attachment
// line's button that opens the attachments dialog.
#include <QAction>
#include <QFileDialog>
#include <QMenu>

#include "app/common/dialog_parts.h"
#include "app/mail/attachments_dialog.h"
#include "app/mail/mail_shell.h"
#include "app/mail/receive_dialog.h"
#include "app/shell/main_window.h"
#include "book/client_book.h"
#include "core/mail/attachments_dialog_model.h"
#include "core/mail/mail_runs.h"
#include "mail/mail_table.h"
#include "util/cp1251.h"

namespace vondrel::app {
namespace {

// The folder of the last EML import; it lasts for the program run.
std::string& EmlFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void TForm1::WireReceiving() {
  receive_ = std::make_unique<TReceiveMail>(ws_);
  receive_->finished = [this] {
    mail::SortMails(ws_.mailStore);
    engine_.CreateDataS();
    engine_.Repaint();
  };
  for (const char* name : {"GetMail1", "ToolButton5"})
    if (QAction* a = Action(name)) connect(a, &QAction::triggered, this, [this] { receive_->GetMail(); });

  // "Импорт писем (*.EML)" opens its two targets.
  if (QAction* n2 = Action("N2")) {
    auto* targets = new QMenu(this);
    targets->setObjectName("N2Targets");
    auto import = [this](uint8_t folder) {
      QString filter = "Email (*.eml)";
      const QStringList files = QFileDialog::getOpenFileNames(
          this, QString(), QString::fromStdString(EmlFolder()), "All files (*.*);;Email (*.eml)", &filter);
      if (files.isEmpty()) return;
      std::vector<std::string> paths;
      for (const QString& f : files) paths.push_back(f.toStdString());
      const size_t slash = paths.front().rfind('/');
      EmlFolder() = slash == std::string::npos ? std::string() : paths.front().substr(0, slash + 1);
      core::ImportEml(ws_, paths, folder);
      mail::SortMails(ws_.mailStore);
      engine_.CreateDataS();
      engine_.Repaint();
    };
    QAction* received = targets->addAction(ToQt(RU("В папку Полученные")));
    received->setObjectName("N2Received");
    connect(received, &QAction::triggered, this, [import] { import(mail::kFolderReceived); });
    QAction* sent = targets->addAction(ToQt(RU("В папку Отправленные")));
    sent->setObjectName("N2Sent");
    connect(sent, &QAction::triggered, this, [import] { import(mail::kFolderSent); });
    n2->setMenu(targets);
    connect(n2, &QAction::triggered, this, [import] { import(mail::kFolderReceived); });
  }

  // The "..." button of the shown mail's attachment line.
  rows_.hooks.clickKind[views::kClickAttachmentList] = [this](views::ViewEngine&, const views::CellPress& p) {
    const int32_t shown = p.cell ? p.cell->recordLink : -1;
    if (shown < 0 || static_cast<size_t>(shown) >= ws_.mails.size()) return false;
    const store::TMails& m = ws_.mails[static_cast<size_t>(shown)];
    core::AttachmentsDialogModel model(ws_.mailStore, m.attachmentList, book::ClientFolderPath(ws_.clientBook, m.client));
    TAttachment dialog(model, this);
    dialog.open = [this](int32_t a) { mail_->OpenAttachment(a); };
    dialog.save = [this](const std::vector<int32_t>& list, const std::string& folder) {
      // The client's folder is proposed without becoming the remembered one.
      std::string& remembered = mail_->saveFolder();
      const std::string kept = remembered;
      if (!folder.empty()) remembered = folder;
      mail_->SaveAttachments(list);
      if (!folder.empty() && remembered == folder) remembered = kept;
    };
    dialog.exec();
    return true;
  };
}

}  // namespace vondrel::app
