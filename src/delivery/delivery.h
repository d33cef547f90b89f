// The delivery services an order can travel with, the shipping mail, and the
// order window's delivery commands. Interface thread unless said otherwise.
#pragma once
#include <cstdint>
#include <string>

#include "book/order_book.h"
#include "util/ui.h"

namespace vondrel::delivery {

// UpdateDeliveryMail: the body of the mail that tells `client` their parcel
// of order `order` has left (windows-1251, CR LF lines).
std::string DeliveryMailBody(const book::OrderBook& book, int32_t client, const store::TOrders& order);

// GetOnlineDelivery: the delivery price of an order with `service` (which
// the call may change), `city`, `weight` and goods `total`; 0 when none can
// be had (the reason shown through `ui`).
double GetOnlineDelivery(uint8_t& service, const std::string& city, double weight, double total, util::Ui& ui);

// OpenOnlineDelivery: shows the delivery information of parcel `waybill`
// of `service` (the tracking page in the desktop's browser).
void OpenOnlineDelivery(uint8_t service, const std::string& waybill, util::Ui& ui);

}  // namespace vondrel::delivery
