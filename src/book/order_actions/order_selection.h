// The summary of the marked orders of the order view (two or more): their
// goods lines merged by goods item, in the goods display order, with the
// sums of surcharge, goods, delivery and totals; the share (94 % of the
// goods) and the summed profit. Pure computation; interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/order_book.h"

namespace vondrel::book {

struct OrderSelectionSummary {
  std::string text;  // "\r"-separated lines; "" for fewer than two orders
  float share = 0;   // the sum of 0.94 x each merged line's total
  float profit = 0;  // the sum of the orders' profit
};

// The summary of `orders` (indexes; those not in use are skipped). Lines
// with the same goods item and line kind are merged (quantity and total
// added); other lines stay apart, named by their goods item or their own
// text. Then "\r" and, for each sum over the orders that is above 0, "\r" +
// its label + the sum without decimals: surcharge, goods total, positive
// delivery prices, total with delivery.
OrderSelectionSummary SummariseOrders(const OrderBook& book, const std::vector<int32_t>& orders);

}  // namespace vondrel::book
