#include "delivery/delivery.h"

namespace vondrel::delivery {

std::string DeliveryMailBody(const book::OrderBook&, int32_t, const store::TOrders&) { return {}; }
double GetOnlineDelivery(uint8_t&, const std::string&, double, double, util::Ui&) { return 0; }
void OpenOnlineDelivery(uint8_t, const std::string&, util::Ui&) {}

}  // namespace vondrel::delivery
