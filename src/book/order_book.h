// The order book: the order table (TOrders, kind "Order", held by the mail
// store beside the clients), the order being edited, its computations
// (totals, surcharge, discounts, profit), storing it, the order history, the
// folder lists of the order view and deletion. Every change of a stored order
// or client reaches its file at once. Interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "store/records.h"
#include "util/ui.h"

namespace vondrel::book {

// The folder lists of the order view: 0 every order in use, 1 done,
// 2 cancelled, 3 miscellaneous, 4 the search result. The Data file keeps them.
using OrderFolders = std::array<std::vector<int32_t>, 5>;
enum OrderList : int { kAllOrders = 0, kDoneOrders = 1, kCancelledOrders = 2, kMiscOrders = 3, kOrderFilter = 4 };
constexpr uint8_t kNewOrderFolder = kMiscOrders;

// TOrders::source.
enum OrderSource : uint8_t { kOwnShipped = 1, kOwnService = 2, kRegNow = 3, kRegSoft = 4 };

// Positions in the client-state list that the order workflow uses.
enum OrderState : int { kStateNew = 0, kStateProcessed = 1, kStateShipped = 2, kStateDelivered = 3 };

// The value lists an order reads. The first payment method is full
// prepayment; the second means prepaid delivery, goods paid to the courier.
struct OrderLists {
  std::vector<std::string> paymentMethods;
  std::vector<std::string> paymentChannels;
};
// The lists a first start offers: "100%" and prepaid delivery; "Сбербанк",
// "WebMoney", "Счет на юридическое лицо".
OrderLists DefaultOrderLists();

// The template of a new order: in use, no product, affiliate or offer,
// country 255, folder 3, the first payment method and channel.
store::TOrders NewOrder(const OrderLists& lists);

// Ten percent of `total` rounded to a multiple of ten (halves to even):
// 1234 -> 120, 1250 -> 120, 1350 -> 140, 50 -> 0.
float Surcharge(double total);

// The result of taking an order number: ok with the number, or the reason
// (for the status line; the user sees the fixed error message).
struct NumberResult {
  bool ok = false;
  std::string number;
  std::string reason;
};
// Takes the next order number of company `company` (see order_number.h).
using TakeNumberFn = std::function<NumberResult(int32_t company)>;

class OrderBook {
 public:
  OrderBook(ClientBook& clients, GoodsBook& goods, std::vector<store::TCompanys>& companies,
            std::vector<store::TSC>& states, OrderFolders& folders)
      : clients_(clients), goods_(goods), companies_(companies), states_(states), folders_(folders) {}
  OrderBook(const OrderBook&) = delete;
  OrderBook& operator=(const OrderBook&) = delete;

  // The order being edited: the order window and the import fill it;
  // CreateOrder stores it.
  store::TOrders edited;

  // "Создать Заказ" for `client` by company `company` (sourceOrder -1) or
  // "Создать заказ на базе выделенного" (sourceOrder given): asks first,
  // numbers the order, stores it and links it into the client's history
  // (offering the client's selected mail). Returns the new order's index,
  // -1 when nothing was created (no client, no company, "No", a number or
  // storage error, which is shown).
  int32_t NewOrderForClient(int32_t client, int32_t company, int32_t sourceOrder, double now, util::Ui& ui);
  // Steps 1-2 of the creation: the working copy from the template and the
  // client's contact block, or from the source order. Not numbered.
  void StartOrder(int32_t client, int32_t company, int32_t sourceOrder, double now);
  // CreateOrder: stores `edited` as a new order (first free slot or
  // appended, history emptied), saves it, rebuilds the lists; returns its
  // index. An order in use with the same source, number and name is
  // returned instead and nothing is stored.
  int32_t CreateOrder();
  // UpdateOrder: line totals, weight, goods text, surcharge, total,
  // totalWithDelivery and sum of `edited`.
  void UpdateOrder();
  // GetProfit: the profit of `edited` with a discount of `discountPercent`;
  // with writeOff the stock of each goods item that is not a service falls
  // by the line's quantity. 0 (nothing written off) without a valid company.
  double GetProfit(bool writeOff, double discountPercent);
  // "Добавить скидку": notes, every unit price and a positive delivery
  // price lowered by `percent` (rounded), recomputed. Nothing for percent <= 0.
  void AddDiscount(double percent);
  // "Включить доставку в цену товара": the delivery price shared over the
  // units (truncated) into the unit prices; false when there is no delivery
  // price or no unit.
  bool IncludeDeliveryInPrice();
  // A goods line for item `goodsIndex` (its price, name, weight of the item)
  // or a free text line (-1), inserted before `at` (appended when out of
  // range); recomputed. Returns the line's position.
  int AddLine(int32_t goodsIndex, int32_t quantity, int at = -1);

  // UpdateOrderNow: `edited` written back into stored order `order` (data
  // fields, dates, sums, weight, delivery, profit, company, source, lines);
  // a folder-3 order whose state is "Отправлен", "Вручен" or "СПСР" moves
  // to folder 1. Saved, then UpdateUserData with the order's client. False
  // for an order not in use.
  bool UpdateOrderNow(int32_t order, bool askState, util::Ui& ui);
  // UpdateUserData: the client's latest-order fields from `order`; with
  // askState and differing states the user is asked whether the client
  // takes the order's state. The client is saved.
  void UpdateUserData(int32_t client, int32_t order, bool askState, util::Ui& ui);
  // AddOrderMO: a history entry of `order` (kept sorted by time, stable),
  // historyIndex at the last entry, the order saved.
  void AddOrderMO(int32_t mail, int32_t order, double when, const std::string& text, const std::string& kind);
  // DeleteOrderMO: removes entry `entry` of `order`; a mail it names loses
  // the order, and so does that mail's entry in `client`'s history.
  void DeleteOrderMO(int32_t client, int32_t order, int32_t entry);
  // DeleteOrder: mails and client history entries lose the order (client
  // entries left with neither mail nor order go); the slot is freed and
  // saved, the table shrinks when it was the last; lists rebuilt. False for
  // an order not in use.
  bool DeleteOrder(int32_t order);
  // The client whose history names `order`, -1 none.
  int32_t ClientOf(int32_t order) const;

  // UpdateOrders: the folder lists from the table (the filter list keeps
  // the orders still in use), then SortOrders (by created, stable).
  void UpdateOrders();
  void SortOrders();
  void SetFilterList(std::vector<int32_t> orders);

  // The order when in use, else nullptr.
  const store::TOrders* Get(int32_t order) const;
  store::TOrders* Mutable(int32_t order) { return const_cast<store::TOrders*>(Get(order)); }
  void Save(int32_t order) const { clients_.mailStore().Save(store::kKindOrder, order); }
  const std::vector<store::TOrders>& orders() const { return clients_.mailStore().orders; }
  const OrderFolders& folders() const { return folders_; }
  // Name of client-state entry `position`, "" when there is none.
  std::string StateName(int position) const;
  // Colour of the client state named `name`, black when not in the list.
  int32_t StateColour(const std::string& name) const;
  ClientBook& clients() { return clients_; }
  const ClientBook& clients() const { return clients_; }
  GoodsBook& goods() { return goods_; }
  const GoodsBook& goods() const { return goods_; }
  const std::vector<store::TCompanys>& companies() const { return companies_; }

  OrderLists lists = DefaultOrderLists();
  // Takes the number of a new order; set by the owner of the settings
  // (order_number.h). Empty: no number can be taken.
  TakeNumberFn takeNumber;

 private:
  std::vector<store::TOrders>& table() { return clients_.mailStore().orders; }
  bool FirstPaymentMethod(const store::TOrders& o) const;

  ClientBook& clients_;
  GoodsBook& goods_;
  std::vector<store::TCompanys>& companies_;
  std::vector<store::TSC>& states_;
  OrderFolders& folders_;
};

}  // namespace vondrel::book
