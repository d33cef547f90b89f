// The main window's order view: its producer and the Edit menu's entry that
// shows it.
#include <QAction>

#include "app/book/order_shell.h"
#include "app/shell/main_window.h"

namespace vondrel::app {

void TForm1::WireOrders() {
  orders_ = std::make_unique<OrderShell>(ws_, engine_, rows_);
  if (QAction* a = Action("OrdersView1")) connect(a, &QAction::triggered, this, [this] { orders_->ShowOrderView(); });
}

}  // namespace vondrel::app
