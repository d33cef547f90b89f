// The row interaction of the order view (mode 2) on the main window's list:
// the row-action menu of an order row, the actions on orders (delete,
// folders), "Создать заказ на базе выделенного" on a client's history line,
// "Показать заказы клиента", the generic delete of the marked orders, the
// history lines below the list and the summary of the marked orders.
// Hooks of the list interaction and action tags that other views use are
// chained, not replaced. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "book/order_book.h"
#include "util/ui.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::book {

// Action tags of the order view and of a client's order entries.
enum OrderActionTag : int {
  kActDeleteOrder = 18,
  kActOrderFolder = 28,  // 28, 29, 30: folders 1, 2, 3
  kActOrderFromSelected = 35,
};

class OrderRowActions {
 public:
  OrderRowActions(OrderBook& book, views::ViewEngine& engine, views::ListInteraction& rows, util::Ui& ui);

  // GetOrderNow in the order view: the order of the cursor row of the
  // current tab; -1 none (or another view).
  int32_t GetOrderNow() const;
  // The orders of the marked rows of the order view.
  std::vector<int32_t> MarkedOrders();

  // UpdateOrders: the folder lists rebuilt; the "Фильтр" tab hides again
  // and the view's counts and positions are restored.
  void RebuildLists();
  // Tags 28..30: folder 1..3 for every marked order; saved; lists rebuilt.
  void SetFolder(uint8_t folder);
  // Tag 18 in the order view: asks "Удалить заказ " + number + " ?" about
  // the current order; on Yes DeleteOrder. True when deleted.
  bool DeleteCurrent();
  // Tag 35: a new order for the current client from the order of its
  // selected history entry (NewOrderForClient with that source). The new
  // order's index, -1 when none was made.
  int32_t OrderFromSelected(double now);
  // Tag 47 (through the client actions' showClientOrders): the order
  // view's "Фильтр" tab with every order in use that a history entry of
  // `client` names, sorted as the order lists; the first is the cursor
  // item. False (nothing shown) when there is none.
  bool ShowClientOrders(int32_t client);
  // The marked orders' summary into the interaction state (empty text for
  // fewer than two).
  void UpdateSelectionSummary();

  // The current client of the client view (the workspace's GetUserNow); -1 none.
  std::function<int32_t()> currentClient;
  // The client lists changed (a history entry was added).
  std::function<void()> clientsChanged;

 private:
  void Describe(views::RowMenuContext& c, const views::TDataS& row);

  OrderBook& book_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
  util::Ui& ui_;
  std::vector<int32_t> pendingDeletes_;  // the generic delete's orders
};

}  // namespace vondrel::book
