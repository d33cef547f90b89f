// The delivery services an order can travel with, the shipping mail, and the
// order window's delivery commands. Interface thread unless said otherwise.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "book/order_book.h"
#include "util/ui.h"

namespace vondrel::delivery {

constexpr int kServiceCount = 6;  // index 0 = no delivery

// The settings of the delivery services (Vondrel.ini, see
// LoadDeliverySettings); the workspace holds one copy.
struct DeliverySettings {
  // Per service index: where its tracking page lives, scheme, host and
  // optional port ("https://host", "http://127.0.0.1:8080"); "" none. The
  // page's path and query are the service's own and are appended.
  std::array<std::string, kServiceCount> trackingUrl;
  // Per service index: the service's public web site, "" none.
  std::array<std::string, kServiceCount> webSite;
  // Per service index: the delivery price as a base amount plus an amount
  // per started kilogram (roubles); both 0: no tariff known.
  std::array<double, kServiceCount> tariffBase{};
  std::array<double, kServiceCount> tariffPerKg{};
  // Each tracking request ends after this long, connecting included.
  long timeoutMs = 15000;
  // A tracking page is read up to this many bytes; a longer one counts as
  // unreadable.
  size_t maxPage = 2u << 20;
  // Opens a web link in the desktop's browser (set by the window shell);
  // empty: the link is shown in a message instead.
  std::function<void(const std::string& link)> openLink;
};

// Fills `settings` from the program's INI values, `read(key)` giving a
// value or "" (core::ReadRegistry). Keys, per service tag SPSR (1), EMS (2),
// Pony (3), Region (4), Post (5): "DeliveryTrack<tag>", "DeliverySite<tag>",
// "DeliveryTariff<tag>" ("base,perKg"); and "DeliveryTimeout" (seconds).
// Missing or unreadable values leave the defaults. Any thread.
void LoadDeliverySettings(DeliverySettings& settings, const std::function<std::string(const std::string&)>& read);

// CheckOnlineDelivery: asks the tracking page of stored order `order`'s
// service whether the parcel was handed over; true when a hand-over time
// was found and booked into the order (and into `client` unless -1). Shows
// its own message.
bool CheckOnlineDelivery(const DeliverySettings& settings, book::OrderBook& book, int32_t client, int32_t order,
                         util::Ui& ui);

// What "Обновить состояние доставки" did.
struct DeliveryRun {
  int checked = 0;    // orders in the state "Отправлен"
  int delivered = 0;  // of them, found handed over
};
// N51Click without the view: checks every order in use whose state is
// exactly "Отправлен", in table order, with the client whose history names
// it; shows progress and, when any order was checked, the report. The
// caller rebuilds the view when `checked` > 0.
DeliveryRun UpdateDeliveryStates(const DeliverySettings& settings, book::OrderBook& book, util::Ui& ui);

// UpdateDeliveryMail: the body of the mail that tells `client` their parcel
// of order `order` has left (windows-1251, CR LF lines).
std::string DeliveryMailBody(const book::OrderBook& book, int32_t client, const store::TOrders& order);

// GetOnlineDelivery: the delivery price of an order with `service` (which
// the call may change), `city`, `weight` and goods `total`; 0 when none can
// be had (the reason shown through `ui`). Priced from the service's tariff
// in the settings: base + perKg x started kilograms, whole roubles; the
// service and the city are kept as they are.
double GetOnlineDelivery(const DeliverySettings& settings, uint8_t& service, const std::string& city, double weight, double total, util::Ui& ui);

// OpenOnlineDelivery: shows the delivery information of parcel `waybill`
// of `service`: its tracking page (TrackingLink), else the service's web
// site, in the desktop's browser; a message when there is neither.
void OpenOnlineDelivery(const DeliverySettings& settings, uint8_t service, const std::string& waybill, util::Ui& ui);

}  // namespace vondrel::delivery
