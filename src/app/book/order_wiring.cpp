// The main window's order view: its producer and row actions, the Edit
// menu's entry that shows it, and the client view's seams that reach the
// orders ("Показать заказы клиента", "Создать заказ на базе выделенного").
#include <QAction>

#include "app/book/client_shell.h"
#include "app/book/order_shell.h"
#include "app/shell/main_window.h"
#include "book/order_actions/order_row_actions.h"

namespace vondrel::app {

void TForm1::WireOrders() {
  orders_ = std::make_unique<OrderShell>(ws_, engine_, rows_);
  if (QAction* a = Action("OrdersView1")) connect(a, &QAction::triggered, this, [this] { orders_->ShowOrderView(); });
  book::OrderRowActions& actions = orders_->actions();
  if (clients_) {
    actions.currentClient = [this] { return clients_->actions().GetUserNow(); };
    actions.clientsChanged = [this] { clients_->actions().RebuildLists(); };
    clients_->actions().showClientOrders = [this](int32_t client) {
      orders_->ShowOrderView();
      orders_->actions().ShowClientOrders(client);
    };
  }
}

}  // namespace vondrel::app
