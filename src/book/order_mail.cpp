#include "book/order_mail.h"

namespace vondrel::book {

std::string OrderMailBody(const OrderBook&, int32_t, const store::TOrders&, const std::string&) { return {}; }

}  // namespace vondrel::book
