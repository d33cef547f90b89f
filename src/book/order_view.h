// The producers of the order views: mode 2, the order list (CreateDataSOrders)
// with the "Детали заказа:" panel of the current order below it, and mode 9,
// the goods grid of the order window over the order being edited, with its
// summary rows. Only the rows of the page are built: the cost of a page does
// not depend on the number of orders. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "book/book_icons.h"
#include "book/order_book.h"
#include "views/row_state.h"
#include "views/view_producer.h"

namespace vondrel::book {

// Columns of mode 2 (0-based).
enum OrderColumn : int {
  kOrdNumber = 0, kOrdMark, kOrdDate, kOrdState, kOrdOrderNumber, kOrdGoods, kOrdQuantity, kOrdSum,
  kOrdPaymentMethod, kOrdPaymentChannel, kOrdName, kOrdEmail, kOrdCountry, kOrdCity, kOrdAddress, kOrdPhone,
  kOrdWaybill, kOrdDeliveryCost, kOrdSent, kOrdDeliveryDays,
};
// Columns of mode 9.
enum OrderLineColumn : int { kLineNumber = 0, kLineName, kLineSerial, kLineWeight, kLinePrice, kLineQuantity, kLineTotal };


// The texts of one order row, columns 2..19 of mode 2.
struct OrderCells {
  std::string date, state, number, goods, quantity, sum, method, channel, name, email, city, address, phone,
      waybill, deliveryCost, sent, deliveryDays;
};
OrderCells OrderCellTexts(const OrderBook& book, const store::TOrders& o);
// Whole days of delivered - whole days of sent + 1 when both are set, else "".
std::string DeliveryDays(double sent, double delivered);

class OrderView : public views::ViewProducer {
 public:
  explicit OrderView(OrderBook& book) : book_(book) {}

  // Mode 2: the length of folder tab `tab`; mode 9: the lines of the order
  // being edited.
  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

  // The order at 1-based `item` of tab `tab`, -1 none.
  int32_t RecordOf(int tab, int32_t item) const;

  // The order whose details are shown below the list (set before a build
  // through currentOrder); -1 none.
  std::function<int32_t()> currentOrder;
  // Whether the order is queued in the mass-mailing list; empty: never.
  std::function<bool(int32_t order)> massQueued;
  // Country code and full name of a country index (255 none -> "").
  std::function<std::string(uint8_t country)> countryCode;
  std::function<std::string(uint8_t country)> countryName;
  // Width of the surface, for the two columns of the details panel.
  std::function<int()> surfaceWidth;
  // The interaction state whose summary of the marked orders the details
  // panel shows in place of the current order while two or more are
  // marked; null: never.
  const views::RowState* marking = nullptr;

 private:
  void ProduceOrders(views::TViewMode& view, views::ViewPage& page);
  void ProduceDetails(int32_t order, views::ViewPage& page);
  void ProduceSummary(views::ViewPage& page);
  void ProduceLines(views::TViewMode& view, views::ViewPage& page);

  OrderBook& book_;
};

}  // namespace vondrel::book
