// The main window's compose commands: "Создать новое письмо" / "Письмо",
// "Ответить", "Ответить >", "Послать письмо еще раз" / "Повтор", the row
// action "Изменить письмо", the workspace's openCompose hook that the order
// commands use, and "Шаблоны".
#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "app/common/list_surface.h"
#include "app/book/client_shell.h"
#include "app/book/order_shell.h"
#include "app/common/qt_ui.h"
#include "app/mail/compose_window.h"
#include "app/mail/mail_shell.h"
#include "app/mail/template_window.h"
#include "app/shell/main_window.h"
#include "book/mass/mass_list.h"
#include "documents/document_table.h"
#include "documents/order_documents.h"
#include "mail/mail_row_actions.h"
#include "mail/mail_table.h"
#include "util/cp1251.h"
#include "views/select_item.h"

namespace vondrel::app {

void TForm1::WireCompose() {
  auto hooks = [this] {
    ComposeHooks h;
    h.saved = [this](int32_t) {
      mail_->actions().RebuildLists();
      list_->update();
      // The sending run starts from the "Отправить почту" command once it has one.
      if (QAction* send = Action("SendMail1"); send && send->isEnabled()) send->trigger();
    };
    h.openFile = [](const std::string& path) {
      QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    h.chooseFiles = [this] {
      std::vector<std::string> out;
      for (const QString& f : QFileDialog::getOpenFileNames(this)) out.push_back(f.toStdString());
      return out;
    };
    h.createTemplate = [this](const std::string& text, int kind, const std::string& subject) {
      EditNewTemplate(this, ws_, ui_, text, kind, subject);
    };
    h.chooseTemplate = [this] { return OpenTemplates(this, ws_, ui_, TemplateWindowMode::Choosing, {}); };
    // The order's kept documents (invoice, receipt ...) offered as attachments.
    h.orderDocuments = [this](int32_t order) {
      std::vector<std::pair<std::string, std::string>> out;
      for (documents::DocumentKind k : documents::ExistingDocuments(ws_.orderBook, order))
        out.emplace_back(documents::DocumentName(k), documents::StoredDocumentPath(ws_.orderBook, order, k));
      return out;
    };
    return h;
  };
  auto open = [this, hooks](const mail::ComposeRequest& r) { OpenCompose(ws_, ui_, composeWindows_, r, hooks()); };
  ws_.hooks.openCompose = open;

  auto connectAll = [this](std::initializer_list<const char*> names, std::function<void()> f) {
    for (const char* name : names)
      if (QAction* a = Action(name)) connect(a, &QAction::triggered, this, f);
  };
  connectAll({"NewMail1", "ToolButton9"}, [open] {
    mail::ComposeRequest r;
    r.kind = RU("Письмо");
    open(r);
  });
  // The mail of the current row, with its client and order.
  auto current = [this] { return mail_->actions().GetMailNow(); };
  // "Ответить": to the current row's mail, client or order; with several
  // marked rows a mass mailing to them.
  connectAll({"Reply1"}, [this, open, current] {
    const int mode = engine_.currentMode;
    if (mode == views::kModeMails || mode == views::kModeClients || mode == views::kModeOrders) {
      std::vector<book::MarkedRow> marked;
      views::NextNowS(rows_.state);
      int32_t record = -1;
      while (views::NextNow(engine_, rows_.state, mode, record, rows_.selection)) {
        if (mode == views::kModeClients) {
          marked.push_back({record, -1, -1});
        } else if (mode == views::kModeOrders) {
          marked.push_back({-1, -1, record});
        } else if (record >= 0 && static_cast<size_t>(record) < ws_.mails.size()) {
          const store::TMails& m = ws_.mails[static_cast<size_t>(record)];
          marked.push_back({m.client, record, m.order});
        }
      }
      if (marked.size() > 1) {
        open(book::MarkedRowsRequest(ws_.mailStore, marked));
        return;
      }
    }
    const int32_t m = current();
    const store::TMails* mail = m >= 0 ? &ws_.mails[static_cast<size_t>(m)] : nullptr;
    int32_t client = mail ? mail->client : -1, order = mail ? mail->order : -1;
    if (!mail && engine_.currentMode == views::kModeClients) client = clients_->actions().GetUserNow();
    if (!mail && engine_.currentMode == views::kModeOrders) order = orders_->GetOrderNow();
    mail::ComposeRequest r = mail::AnswerRequest(ws_.mailStore, m, client, order);
    open(r);
  });
  connectAll({"ReplyQuote1", "ToolButton10"}, [this, open, current] {
    const int32_t m = current();
    if (m >= 0) open(mail::AnswerQuoteRequest(ws_.mailStore, m));
  });
  connectAll({"Resend1", "ToolButton11"}, [this, current, hooks] {
    const int32_t m = current();
    if (m < 0) return;
    // The attachments go into the folder of the window about to open.
    OpenCompose(ws_, ui_, composeWindows_, mail::RepeatRequest(ws_.mailStore, m, composeWindows_.NextNumber()),
                hooks());
  });
  rows_.actions.Register(mail::kActEditMail, [this, current, hooks](const views::MenuEntry&) {
    const int32_t m = current();
    if (m < 0) return;
    OpenCompose(ws_, ui_, composeWindows_, mail::EditRequest(ws_.mailStore, m, composeWindows_.NextNumber()), hooks());
  });
  connectAll({"Templates1"}, [this, open] {
    OpenTemplates(this, ws_, ui_, TemplateWindowMode::Managing, open);
    engine_.UpdateSMN();
    list_->update();
  });
}

}  // namespace vondrel::app
