// The order window's "Получить стоимость доставки" and "Открыть информацию
// по доставке".
#include <cmath>

#include "delivery/delivery.h"
#include "delivery/services.h"
#include "delivery/tracking.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::delivery {

// The price is round(base + perKg × whole kilograms). The unnamed city and value parameters are
// ignored, and `service` is not changed here.
double GetOnlineDelivery(const DeliverySettings& settings, uint8_t& service, const std::string&, double weight,
                         double, util::Ui& ui) {
  // Service 0 or an index outside the table silently prices as 0.
  if (service == 0 || service >= kServiceCount) return 0;
  const double base = settings.tariffBase[service];
  const double perKg = settings.tariffPerKg[service];
  // A service with neither part of a tariff gets a message and price 0. A tariff with only one
  // part is still used.
  if (base == 0 && perKg == 0) {
    ui.MessageBoxOK(util::chooseText(RU("Тариф службы доставки ") + ServiceName(service) + RU(" не задан."),
                                     "No tariff is set for the delivery service " + ServiceName(service) + "."));
    return 0;
  }
  // The 1e-6 stops an exact weight from rounding up to the next kilogram. For example, 2.0 counts
  // as 2 kg and 2.2 as 3 kg, while zero or negative weight leaves only the base.
  const double kilograms = weight > 0 ? std::ceil(weight - 1e-6) : 0;
  // std::round takes halves away from zero: 300 + 3 × 45.5 = 436.5 gives 437.
  return std::round(base + perKg * kilograms);
}

void OpenOnlineDelivery(const DeliverySettings& settings, uint8_t service, const std::string& waybill,
                        util::Ui& ui) {
  std::string link = TrackingLink(settings, service, waybill);
  // A service without a GET tracking request (PonyExpress, the regional courier) falls back to its
  // web site.
  if (link.empty()) link = DeliveryService(settings, service).webSite;
  if (link.empty()) {
    ui.MessageBoxOK(util::chooseText(RU("Для службы доставки ") + ServiceName(service) + RU(" не задана страница."),
                                     "No page is set for the delivery service " + ServiceName(service) + "."));
    return;
  }
  // Without an openLink callback the link is only shown in a message box.
  if (settings.openLink) settings.openLink(link);
  else ui.MessageBoxOK(link);
}

}  // namespace vondrel::delivery
