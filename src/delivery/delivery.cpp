#include "delivery/delivery.h"

namespace vondrel::delivery {

std::string DeliveryMailBody(const book::OrderBook&, int32_t, const store::TOrders&) { return {}; }
bool CheckOnlineDelivery(const DeliverySettings&, book::OrderBook&, int32_t, int32_t, util::Ui&) { return false; }
double GetOnlineDelivery(const DeliverySettings&, uint8_t&, const std::string&, double, double, util::Ui&) { return 0; }
void OpenOnlineDelivery(const DeliverySettings&, uint8_t, const std::string&, util::Ui&) {}

}  // namespace vondrel::delivery
