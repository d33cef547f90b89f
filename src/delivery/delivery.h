// The delivery services an order can travel with, the shipping mail, and the
// order window's delivery commands. Interface thread unless said otherwise.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "book/order_book.h"
#include "util/ui.h"

namespace vondrel::delivery {

// The settings of the delivery services (Vondrel.ini); the workspace holds
// one copy.
struct DeliverySettings {
  // Per service index: the tracking page asked for a parcel, "" none.
  std::array<std::string, 6> trackingUrl;
};

// CheckOnlineDelivery: asks the tracking page of stored order `order`'s
// service whether the parcel was handed over; true when a hand-over time
// was found and booked into the order (and into `client` unless -1). Shows
// its own message.
bool CheckOnlineDelivery(const DeliverySettings& settings, book::OrderBook& book, int32_t client, int32_t order,
                         util::Ui& ui);

// UpdateDeliveryMail: the body of the mail that tells `client` their parcel
// of order `order` has left (windows-1251, CR LF lines).
std::string DeliveryMailBody(const book::OrderBook& book, int32_t client, const store::TOrders& order);

// GetOnlineDelivery: the delivery price of an order with `service` (which
// the call may change), `city`, `weight` and goods `total`; 0 when none can
// be had (the reason shown through `ui`).
double GetOnlineDelivery(const DeliverySettings& settings, uint8_t& service, const std::string& city, double weight, double total, util::Ui& ui);

// OpenOnlineDelivery: shows the delivery information of parcel `waybill`
// of `service` (the tracking page in the desktop's browser).
void OpenOnlineDelivery(const DeliverySettings& settings, uint8_t service, const std::string& waybill, util::Ui& ui);

}  // namespace vondrel::delivery
