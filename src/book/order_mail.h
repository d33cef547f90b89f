// The body of the mail that confirms an order to its client (the
// order-accepted mail): built from the order and the client, handed to the
// compose window, which the user can still edit. Interface thread.
#pragma once
#include <cstdint>
#include <string>

#include "book/order_book.h"

namespace vondrel::book {

// UpdateOrderMail: the body (windows-1251, CR LF lines) for `client` and
// order `order` (usually the order being edited). `webMoneyWallet` is the
// seller's wallet identifier (a setting).
std::string OrderMailBody(const OrderBook& book, int32_t client, const store::TOrders& order,
                          const std::string& webMoneyWallet);

// The name of delivery service `service` (TOrders::deliveryService, 1..5)
// as the mails and the order window write it; "" for 0 and unknown indexes.
std::string DeliveryServiceName(uint8_t service);

}  // namespace vondrel::book
