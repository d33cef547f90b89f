// The document commands of the main window (full edition): the row action
// "Создать документы" (tag 20) on the current order, and the File menu's
// "Открыть документы", a submenu of the current order's kept documents.
// Each file produced or kept is opened with the desktop's program for it.
#include <QAction>
#include <QCursor>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "app/book/client_shell.h"
#include "app/book/order_shell.h"
#include "app/mail/mail_shell.h"
#include "app/shell/main_window.h"
#include "core/folders.h"
#include "documents/document_table.h"
#include "documents/order_documents.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

constexpr int kActCreateDocuments = 20;

void OpenWithDesktop(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace

// The order the document commands work on: the current order of the order
// view, the order of the client's selected history entry in the client
// view, the current mail's order in the mail view; -1 none.
int32_t TForm1::DocumentOrderNow() {
  switch (engine_.currentMode) {
    case views::kModeOrders:
      return orders_ ? orders_->GetOrderNow() : -1;
    case views::kModeClients: {
      const store::TUsers* u = ws_.clientBook.Get(clients_ ? clients_->actions().GetUserNow() : -1);
      if (!u || u->historyIndex < 0 || static_cast<size_t>(u->historyIndex) >= u->history.size()) return -1;
      return u->history[static_cast<size_t>(u->historyIndex)].orderIndex;
    }
    case views::kModeMails: {
      const int32_t mail = mail_ ? mail_->actions().GetMailNow() : -1;
      return mail >= 0 && static_cast<size_t>(mail) < ws_.mails.size() ? ws_.mails[static_cast<size_t>(mail)].order : -1;
    }
    default:
      return -1;
  }
}

void TForm1::WireDocuments() {
  auto templates = [this] {
    const std::string share = core::ProgramFileFolder(ws_.environment(), "doc/README.txt");
    return share.empty() ? std::string() : share + "doc/";
  };
  rows_.actions.Register(kActCreateDocuments, [this, templates](const views::MenuEntry&) {
    const int32_t order = DocumentOrderNow();
    if (!ws_.orderBook.Get(order)) return;
    const std::string root = templates();
    if (root.empty()) {
      ws_.ui().SetStatus(util::chooseText(RU("Шаблоны документов не найдены"), std::string("The document templates are missing")));
      return;
    }
    documents::ProduceDocuments(ws_.orderBook, order, root, ws_.folders[core::tempFolder], ws_.ui(), OpenWithDesktop);
  });

  QAction* open = Action("N42");
  if (!open) return;
  auto* menu = new QMenu(this);
  menu->setObjectName("N42Menu");
  open->setMenu(menu);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] {
    menu->clear();
    const int32_t order = DocumentOrderNow();
    for (documents::DocumentKind kind : documents::ExistingDocuments(ws_.orderBook, order)) {
      const std::string path = documents::StoredDocumentPath(ws_.orderBook, order, kind);
      QAction* item = menu->addAction(QString::fromStdString(util::Cp1251ToUtf8(documents::DocumentName(kind))));
      connect(item, &QAction::triggered, this, [path] { OpenWithDesktop(path); });
    }
    if (menu->isEmpty()) menu->addAction(QString::fromStdString(util::Cp1251ToUtf8(RU("(нет документов)"))))->setEnabled(false);
  });
  // The entry itself (a shortcut, a tool bar) shows the submenu where the pointer is.
  connect(open, &QAction::triggered, this, [menu] { menu->popup(QCursor::pos()); });
}

}  // namespace vondrel::app
