// The shipping mail's body (UpdateDeliveryMail).
#include "delivery/delivery.h"
#include "delivery/services.h"
#include "util/cp1251.h"
#include "util/format.h"

namespace vondrel::delivery {

namespace {

// zip + ", ", then "г. " + city + ", " unless the address already names the
// city (ignoring case; an empty city never counts as named), then the address.
std::string AddressLine(const store::TUsers& u) {
  // The field constants count from 1 while data is indexed from 0, hence the "- 1" on each lookup
  // in this file.
  const std::string& zip = u.data[store::kZip - 1];
  const std::string& city = u.data[store::kCity - 1];
  const std::string& address = u.data[store::kAddress - 1];
  std::string line;
  if (!zip.empty()) line += zip + ", ";
  // Example: for city Москва and address "МОСКВА, ул. Тверская, 1", the lowered address contains
  // the lowered city, so the line is "125009, МОСКВА, ул. Тверская, 1". An empty city still adds
  // the prefix, giving "г. , Lenina 2".
  if (city.empty() || util::LowerCase(address).find(util::LowerCase(city)) == std::string::npos)
    line += RU("г. ") + city + ", ";
  return line + address;
}

}  // namespace

std::string DeliveryMailBody(const book::OrderBook& book, int32_t client, const store::TOrders& order) {
  // A client missing from the book is replaced by this empty record, so every field below comes
  // out empty instead of dereferencing null.
  static const store::TUsers kNobody;
  const book::ClientBook& clients = book.clients();
  const store::TUsers* found = clients.Get(client);
  const store::TUsers& u = found ? *found : kNobody;
  std::string body;
  // Each line ends in CRLF, and add({}) produces an empty line.
  auto add = [&body](const std::string& line) { body += line + "\r\n"; };
  add(RU("Здравствуйте, ") + u.data[store::kFirstName - 1]);
  add({});
  // An order that is not own-shipped gets only the greeting and one blank line.
  if (order.source != book::kOwnShipped) return body;
  const std::string service = ServiceName(order.deliveryService);
  add(RU("Отправили посылку."));
  add(RU("Служба доставки: ") + service);
  add(RU("Номер накладной: ") + order.data[store::kWaybill - 1]);
  add({});
  // Services 1 to 4 (SPSR through the regional courier) get the courier paragraph; Russian Post
  // (5) does not.
  if (order.deliveryService >= kSpsr && order.deliveryService <= kRegionCourier) {
    add(RU("Время доставки 4-8 дней (без учета выходных и праздничных дней)."));
    add(RU("Доставка по указанному Вами адресу будет выполнена курьером компании ") + service + ".");
    add(RU("Предварительно они обычно созваниваются и уточняют время доставки."));
    add({});
  }
  add(RU("АДРЕС ДОСТАВКИ:"));
  add(AddressLine(u));
  add(RU("Телефон: ") + u.data[store::kPhone - 1]);
  add({});
  add(RU("ПОЛУЧАТЕЛЬ:"));
  const std::string& company = u.data[store::kCompany - 1];
  // -1 is passed when the client is unknown, so no id of an absent client reaches GetName.
  add(clients.GetName(found ? client : -1, false) + (company.empty() ? "" : ", " + company));
  add({});
  // The order counts as prepaid when there are no payment methods, or when its method equals the
  // first entry. Any other method is cash on delivery.
  const bool prepaid = book.lists.paymentMethods.empty() ||
                       order.data[store::kPaymentMethod - 1] == book.lists.paymentMethods[0];
  if (!prepaid) {
    // The "10%" is fixed text. The figures are total minus surcharge and then total: for example,
    // 1354 and 120 print as "1 234 руб. + 10% = 1 354 руб.".
    add(util::FloatToStr2(-2, static_cast<double>(order.total) - order.surcharge) + RU(" руб. + 10% = ") +
        util::FloatToStr2(-2, order.total) + RU(" руб. необходимо оплатить при получении курьеру наличными."));
    add({});
  }
  return body;
}

}  // namespace vondrel::delivery
