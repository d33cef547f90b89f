// The shipping mail's body, compared whole.
#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "delivery/delivery.h"
#include "delivery/services.h"
#include "testing/temp_dir.h"
#include "util/scoped_globals_test.h"

namespace vondrel::delivery {
namespace {

// Each case rewrites the client's address and company, builds a fresh order and compares the whole
// mail body with the expected text.
TEST(DeliveryMailTest, BodiesOfTheShippingMail) {
  vondrel::testing::TempDir dir;
  book::testing::OrderFolder f(dir.path());
  // The comma separator is what makes 100.5 print as "100,50" in the Russian Post case.
  util::ScopedDecimalSeparator comma(',');
  const int32_t client = f.AddClient("Ivanov Ivan");
  // The same client record is edited in place by the loop below before each case.
  store::TUsers& u = *f.clientBook->Mutable(client);
  u.data[store::kFirstName - 1] = RU("Иван");
  u.data[store::kLastName - 1] = RU("Иванов");
  u.data[store::kCity - 1] = RU("Москва");
  u.data[store::kZip - 1] = "125009";
  u.data[store::kPhone - 1] = "+7 495 000";
  // For an order that is not shipped, this greeting is the whole body.
  const std::string greeting = RU("Здравствуйте, Иван\r\n\r\n");
  // This paragraph is expected for SPSR and left out for Russian Post.
  const std::string courier = RU(
      "Время доставки 4-8 дней (без учета выходных и праздничных дней).\r\n"
      "Доставка по указанному Вами адресу будет выполнена курьером компании СПСР-Экспресс.\r\n"
      "Предварительно они обычно созваниваются и уточняют время доставки.\r\n\r\n");

  // By the expected texts, source 1 gives the shipping mail and 2 only the greeting. method
  // indexes paymentMethods, where 0 (the first entry) is prepaid and 1 is cash on delivery.
  struct Case {
    const char* what;
    int source, service, method;
    std::string address, company;
    float total, surcharge;
    std::string body;
  };
  // Worked sums: 1354 − 120 = 1234 in the second case, and 110.5 − 10 = 100.5 in the third. The
  // first case has method 0, so no payment line appears.
  const Case cases[] = {
      {"prepaid courier parcel", 1, kSpsr, 0, RU("ул. Тверская, 1"), "", 1000, 0,
       greeting + RU("Отправили посылку.\r\nСлужба доставки: СПСР-Экспресс\r\nНомер накладной: 12-345\r\n\r\n") + courier +
           RU("АДРЕС ДОСТАВКИ:\r\n125009, г. Москва, ул. Тверская, 1\r\nТелефон: +7 495 000\r\n\r\n"
              "ПОЛУЧАТЕЛЬ:\r\nИван Иванов\r\n\r\n")},
      {"address naming the city, company, cash on delivery", 1, kSpsr, 1, RU("МОСКВА, ул. Тверская, 1"), RU("ООО Рога"),
       1354, 120,
       greeting + RU("Отправили посылку.\r\nСлужба доставки: СПСР-Экспресс\r\nНомер накладной: 12-345\r\n\r\n") + courier +
           RU("АДРЕС ДОСТАВКИ:\r\n125009, МОСКВА, ул. Тверская, 1\r\nТелефон: +7 495 000\r\n\r\n"
              "ПОЛУЧАТЕЛЬ:\r\nИван Иванов, ООО Рога\r\n\r\n"
              "1 234 руб. + 10% = 1 354 руб. необходимо оплатить при получении курьеру наличными.\r\n\r\n")},
      {"Russian Post: no courier lines, fractions", 1, kRussianPost, 1, RU("ул. Тверская, 1"), "", 110.5f, 10,
       greeting + RU("Отправили посылку.\r\nСлужба доставки: Почта России\r\nНомер накладной: 12-345\r\n\r\n"
                     "АДРЕС ДОСТАВКИ:\r\n125009, г. Москва, ул. Тверская, 1\r\nТелефон: +7 495 000\r\n\r\n"
                     "ПОЛУЧАТЕЛЬ:\r\nИван Иванов\r\n\r\n"
                     "100,50 руб. + 10% = 110,50 руб. необходимо оплатить при получении курьеру наличными.\r\n\r\n")},
      {"an order without shipping", 2, kSpsr, 1, RU("ул. Тверская, 1"), "", 1000, 100, greeting},
  };
  for (const Case& c : cases) {
    u.data[store::kAddress - 1] = c.address;
    u.data[store::kCompany - 1] = c.company;
    // A fresh order for each case, so no field carries over from the previous one.
    store::TOrders o = book::NewOrder(f.orders->lists);
    o.source = static_cast<uint8_t>(c.source);
    o.deliveryService = static_cast<uint8_t>(c.service);
    o.data[store::kWaybill - 1] = "12-345";
    // Index 0 gives paymentMethods[0], which the mail treats as prepaid.
    o.data[store::kPaymentMethod - 1] = f.orders->lists.paymentMethods[static_cast<size_t>(c.method)];
    o.total = c.total;
    o.surcharge = c.surcharge;
    // The case's description labels a failing comparison.
    EXPECT_EQ(DeliveryMailBody(*f.orders, client, o), c.body) << c.what;
  }
}

// Checks the address line with no zip and an empty city, the name line without a company, and a
// client id that is absent.
TEST(DeliveryMailTest, AddressLineWithoutZipOrCity) {
  vondrel::testing::TempDir dir;
  book::testing::OrderFolder f(dir.path());
  const int32_t client = f.AddClient("Petrov");
  store::TUsers& u = *f.clientBook->Mutable(client);
  // An empty city never counts as named in the address, so the "г. , " prefix still appears.
  u.data[store::kCity - 1] = "";
  u.data[store::kAddress - 1] = "Lenina 2";
  store::TOrders o = book::NewOrder(f.orders->lists);
  o.source = book::kOwnShipped;
  // Region courier is within services 1..4, so the courier lines appear with its name.
  o.deliveryService = kRegionCourier;
  const std::string body = DeliveryMailBody(*f.orders, client, o);
  // No zip was set, so the address line starts directly with the city prefix.
  EXPECT_NE(body.find(RU("АДРЕС ДОСТАВКИ:\r\nг. , Lenina 2\r\n")), std::string::npos) << body;
  // Without a company the recipient line is the name alone, with no trailing comma.
  EXPECT_NE(body.find(RU("ПОЛУЧАТЕЛЬ:\r\nPetrov\r\n")), std::string::npos);
  EXPECT_NE(body.find(RU("курьером компании Регион-Курьер.")), std::string::npos);
  // A client that is gone gives the lines with empty fields, never a crash.
  EXPECT_EQ(DeliveryMailBody(*f.orders, 99, o).rfind(RU("Здравствуйте, \r\n\r\nОтправили посылку."), 0), 0u);
}

}  // namespace
}  // namespace vondrel::delivery
