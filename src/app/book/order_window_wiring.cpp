// The main window's ways into the order window: "Редактировать Заказ" (N32)
// on the current order, "Тестовый Заказ" (N50), a press on an order cell
// (click kind 22), and the "Создать Заказ" (N21) submenu of companies.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "app/book/client_shell.h"
#include "app/book/order_shell.h"
#include "app/book/order_window.h"
#include "app/common/qt_text.h"
#include "app/mail/mail_shell.h"
#include "app/shell/main_window.h"
#include "util/dates.h"

namespace vondrel::app {

void TForm1::WireOrderWindow() {
  // The client of an order: the one whose history names it, else the
  // client of the current mail.
  auto clientOf = [this](int32_t order) {
    int32_t client = ws_.orderBook.ClientOf(order);
    if (client < 0 && engine_.currentMode == views::kModeMails) {
      const int32_t m = mail_->actions().GetMailNow();
      if (m >= 0 && static_cast<size_t>(m) < ws_.mails.size()) client = ws_.mails[static_cast<size_t>(m)].client;
    }
    return client;
  };
  auto open = [this, clientOf](int32_t order) {
    OpenOrderWindow(this, ws_, order >= 0 ? clientOf(order) : -1, order);
    engine_.CreateDataS();
    engine_.Repaint();
  };
  // GetOrderNow: the order of the current mail in the mail view, of the
  // current row in the order view.
  auto orderNow = [this]() -> int32_t {
    if (engine_.currentMode == views::kModeOrders) return orders_->GetOrderNow();
    if (engine_.currentMode == views::kModeMails) {
      const int32_t m = mail_->actions().GetMailNow();
      if (m >= 0 && static_cast<size_t>(m) < ws_.mails.size()) return ws_.mails[static_cast<size_t>(m)].order;
    }
    return -1;
  };
  if (QAction* a = Action("N32"))
    connect(a, &QAction::triggered, this, [this, open, orderNow] {
      const int32_t order = orderNow();
      if (ws_.orderBook.Get(order)) open(order);
    });
  if (QAction* a = Action("N50")) connect(a, &QAction::triggered, this, [open] { open(-1); });
  // After the press has finished selecting: the window runs its own loop.
  rows_.hooks.clickKind[views::kClickOrder] = [this, open](views::ViewEngine&, const views::CellPress& p) {
    const int32_t order = p.cell ? p.cell->recordLink : -1;
    if (ws_.orderBook.Get(order)) QTimer::singleShot(0, this, [open, order] { open(order); });
    return false;
  };

  // "Создать Заказ": one entry per company in use, for the current client.
  if (QAction* a = Action("N21")) {
    auto* menu = new QMenu(this);
    menu->setObjectName("N21Menu");
    a->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      ws_.UpdateCompany();
      menu->clear();
      for (size_t i = 0; i < ws_.data.companies.size(); ++i) {
        if (!ws_.data.companies[i].inUse) continue;
        QAction* company = menu->addAction(ToQt(ws_.data.companies[i].name));
        connect(company, &QAction::triggered, this, [this, i] {
          const int32_t client = clients_->actions().GetUserNow();
          if (ws_.orderBook.NewOrderForClient(client, static_cast<int32_t>(i), -1, util::Now(), ws_.ui()) < 0) return;
          engine_.CreateDataS();
          engine_.Repaint();
        });
      }
    });
    connect(a, &QAction::triggered, this, [menu] { menu->popup(QCursor::pos()); });
  }
}

}  // namespace vondrel::app
