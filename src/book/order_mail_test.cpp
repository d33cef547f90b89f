/*
 * Builds an order folder with two goods and one client. The disc has a warning and a kit text with
 * a blank line inside; the cable has a warning only. Each case fills the edited order's source,
 * contact fields, payment method and channel, delivery price and service, and lines. UpdateOrder
 * then computes the totals, and the mail body, converted to UTF-8, must equal the greeting plus
 * the expected text. The decimal separator is set to a comma, so amounts read "1 234,50".
 */
#include "book/order_mail.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "mail/links.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

using testing::OrderFolder;

// The expected texts are written with LF; the mail has CR LF.
std::string CrLf(const char* text) {
  // A CR goes before every LF, so expected texts must contain no CR of their own.
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') out += '\r';
    out += *p;
  }
  return out;
}

struct MailLine {
  int goods;  // 0 disc, 1 cable, -1 free text
  const char* name;
  float price;
  int32_t quantity;
};

struct MailCase {
  const char* label;
  uint8_t source;
  // Entry 0 of the list is the prepaid method and entry 1 is delivery prepaid.
  int method;  // position in the payment-method list
  const char* channel;
  const char* number;
  const char* city;
  const char* address;
  const char* company;
  // -1 and 0 both mean no delivery line in the mail.
  float delivery;
  uint8_t service;
  std::vector<MailLine> lines;
  const char* expected;  // UTF-8, LF
};

// The greeting uses the client record's first name.
const char* const kHello =
    "Здравствуйте, Иван\n\n\nПожалуйста, сообщите нам, что вы получили это письмо.\n\n\n";

TEST(OrderMail, TheOrderAcceptedMailOfEachSourceChannelAndPayment) {
  util::ScopedDecimalSeparator comma(',');
  ::vondrel::testing::TempDir dir;
  OrderFolder f(dir.path());
  const int32_t disc = f.AddGood(RU("Диск"), 1234.5f, 600, 5);
  const int32_t cable = f.AddGood(RU("Кабель"), 100, 40, 5);
  {
    store::TGoods g = *f.goodsBook->Get(disc);
    g.warning = RU("Хрупкое!");
    g.kit = RU("Коробка\r\n\r\nИнструкция\r\n");
    f.goodsBook->ReplaceGood(disc, g);
    g = *f.goodsBook->Get(cable);
    g.warning = RU("Проверьте разъем");
    f.goodsBook->ReplaceGood(cable, g);
  }
  const int32_t client = f.AddClient(RU("Иван Петров"));
  store::TUsers& u = f.tables->users[static_cast<size_t>(client)];
  u.data[store::kFirstName - 1] = RU("Иван");
  // The client has an email link, so the "Email:" line comes from the client rather than the
  // order.
  mail::ParseLink(f.tables->store, "ivan@example.org", &u.emails);

  const std::string hello = kHello;
  // Worked totals: in case two, the disc at 1000 is not prepaid, so the surcharge is 100, the
  // total 1100 and, with 350 delivery, 1450. In case three, 3×100 = 300 gives surcharge 30, total
  // 330 and no delivery line.
  const MailCase cases[] = {
      {"own order, prepaid by Sberbank, delivery, a kit between two goods items", kOwnShipped, 0, "Сбербанк", "A-17",
       "Тверь", "ул. Ленина, 1", "", 300, 1,
       {{0, "", 0, 2}, {1, "", 0, 1}, {-1, "Настройка", 500, 1}},
       "Хрупкое!\nПроверьте разъем\n\n\n"
       "Ваш заказ A-17 принят.\n\n"
       "Параметры Вашего заказа:\n\nСпособ оплаты: 100%\nОплата через: Сбербанк\n\n"
       "АДРЕС ДОСТАВКИ:\nг. Тверь, ул. Ленина, 1\nТелефон: +7 900\nEmail: ivan@example.org\n\n"
       "ПОЛУЧАТЕЛЬ:\nИван Петров\n\n"
       "СОСТАВ ЗАКАЗА:\n1. Диск, 1 234,50 руб. - 2 шт.\n2. Кабель, 100 руб. - 1 шт.\n3. Настройка, 500 руб. - 1 шт.\n"
       "Возмещение доставки (Тверь): 300 руб.\nИтого:  3 369 руб.\n\n"
       "К письму прикреплена квитанция для оплаты через Сбербанк.\nНе забудьте взять с собой в Сбербанк паспорт!\n\n"
       "После поступления денег на наш счет, вам будет отправлена посылка.\n"
       "Доставку будет осуществлять компания СПСР-Экспресс\n\n"
       "После оплаты, пожалуйста, сообщите нам дату оплаты.\n\n\n"
       "КОМПЛЕКТ ПОСТАВКИ:\n1. Диск (2 шт.)\n2. Коробка\n3. Инструкция\n\n4. Кабель"},
      {"own order, delivery prepaid by WebMoney, goods to the courier", kOwnShipped, 1, "WebMoney", "B-2", "Тверь",
       "Тверь, ул. Мира 2", "ООО Ромашка", 350, 1,
       {{0, "", 1000, 1}},
       "Хрупкое!\n\n\n"
       "Ваш заказ B-2 принят.\n\n"
       "Параметры Вашего заказа:\n\nСпособ оплаты: Предоплата доставки\nПредоплата за доставку через: WebMoney\n\n"
       "АДРЕС ДОСТАВКИ:\nТверь, ул. Мира 2\nТелефон: +7 900\nEmail: ivan@example.org\n\n"
       "ПОЛУЧАТЕЛЬ:\nИван Петров, ООО Ромашка\n\n"
       "СОСТАВ ЗАКАЗА:\n1. Диск, 1 000 руб. - 1 шт.\n"
       "+ 10% за оплату курьеру наличными при получении: 100 руб.\n"
       "Возмещение доставки (Тверь): 350 руб.\nИтого:  1 450 руб.\n\n"
       "Вам необходимо перевести за доставку 350 руб. на наш рублевый кошелек в системе WebMoney: R123\n\n"
       "После поступления денег на наш счет, вам будет отправлена посылка.\n"
       "Доставку будет осуществлять компания СПСР.\n\n"
       "1 000 руб. + 10% = 1 100 руб. оплатить при получении курьеру наличными.\n\n"
       "После оплаты, пожалуйста, сообщите нам дату оплаты.\n\n\n"
       "КОМПЛЕКТ ПОСТАВКИ:\n1. Диск\n2. Коробка\n3. Инструкция"},
      {"own order, delivery by invoice, no delivery price, goods item without a kit", kOwnShipped, 1,
       "Счет на юридическое лицо", "E-5", "Москва", "г. МОСКВА, Тверская 5", "", -1, 0,
       {{1, "", 0, 3}},
       "Проверьте разъем\n\n\n"
       "Ваш заказ E-5 принят.\n\n"
       "Параметры Вашего заказа:\n\nСпособ оплаты: Предоплата доставки\n"
       "Предоплата за доставку через: Счет на юридическое лицо\n\n"
       "АДРЕС ДОСТАВКИ:\nг. МОСКВА, Тверская 5\nТелефон: +7 900\nEmail: ivan@example.org\n\n"
       "ПОЛУЧАТЕЛЬ:\nИван Петров\n\n"
       "СОСТАВ ЗАКАЗА:\n1. Кабель, 100 руб. - 3 шт.\n"
       "+ 10% за оплату курьеру наличными при получении: 30 руб.\nИтого:  330 руб.\n\n"
       "К письму прикреплен счет для оплаты за доставку.\n\n"
       "После поступления денег на наш счет, вам будет отправлена посылка.\n"
       "Доставку будет осуществлять компания СПСР.\n\n"
       "300 руб. + 10% = 330 руб. оплатить при получении курьеру наличными.\n\n"
       "После оплаты, пожалуйста, сообщите нам дату оплаты.\n\n\n"
       "КОМПЛЕКТ ПОСТАВКИ:\n1. Кабель (3 шт.)"},
      {"service order paid by invoice", kOwnService, 0, "Счет на юридическое лицо", "C-3", "Тверь", "", "", -1, 0,
       {{-1, "Доступ к сайту", 999.99f, 1}},
       "Ваш заказ C-3 принят.\n\n"
       "СОСТАВ ЗАКАЗА:\n1. Доступ к сайту, 999,99 руб. - 1 шт.\nИтого:  999,99 руб.\n\n"
       "К письму прикреплен счет для оплаты.\n\n"
       "После поступления денег на наш счет, вам будут высланы Имя и Пароль для доступа к сайту.\n\n"
       "После оплаты, пожалуйста, сообщите нам дату оплаты.\n"},
      {"service order paid by WebMoney, delivery price 0 shows no line", kOwnService, 0, "WebMoney", "D-4", "Тверь",
       "", "", 0, 0,
       {{-1, "Подписка", 600, 2}},
       "Ваш заказ D-4 принят.\n\n"
       "СОСТАВ ЗАКАЗА:\n1. Подписка, 600 руб. - 2 шт.\nИтого:  1 200 руб.\n\n"
       "Вам необходимо перевести 1 200 руб. на наш рублевый кошелек в системе WebMoney: R123\n\n"
       "После поступления денег на наш счет, вам будут высланы Имя и Пароль для доступа к сайту.\n\n"
       "После оплаты, пожалуйста, сообщите нам дату оплаты.\n"},
  };
  OrderBook& b = *f.orders;
  for (const MailCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh order per case keeps lines and totals from carrying over between cases.
    b.edited = NewOrder(b.lists);
    store::TOrders& o = b.edited;
    o.source = c.source;
    o.data[store::kName - 1] = RU("Иван Петров");
    o.data[store::kPhone - 1] = "+7 900";
    o.data[store::kOrderNumber - 1] = c.number;
    // The method text is taken from the book's own list, so OrderMailBody's comparison with the
    // list entries matches.
    o.data[store::kPaymentMethod - 1] = b.lists.paymentMethods[static_cast<size_t>(c.method)];
    // Fields are stored in windows-1251, the encoding the mail body compares against.
    o.data[store::kPaymentChannel - 1] = util::Utf8ToCp1251(c.channel);
    o.data[store::kCity - 1] = util::Utf8ToCp1251(c.city);
    o.data[store::kAddress - 1] = util::Utf8ToCp1251(c.address);
    o.data[store::kCompany - 1] = util::Utf8ToCp1251(c.company);
    o.deliveryPrice = c.delivery;
    o.deliveryService = c.service;
    for (const MailLine& l : c.lines) {
      // AddLine returns the new line's index, and -1 adds a free-text line.
      const int at = b.AddLine(l.goods == 0 ? disc : l.goods == 1 ? cable : -1, l.quantity);
      store::TOrderGood& line = o.lines[static_cast<size_t>(at)];
      if (l.goods < 0) line.name = util::Utf8ToCp1251(l.name);
      // A price of 0 keeps the good's own price (1234.5 or 100).
      if (l.price != 0) line.unitPrice = l.price;
    }
    // The surcharge, total and total with delivery that the mail prints come from this call.
    b.UpdateOrder();
    const std::string body = OrderMailBody(b, client, o, "R123");
    EXPECT_EQ(util::Cp1251ToUtf8(body), CrLf((hello + c.expected).c_str()));
  }
}

TEST(OrderMail, DeliveryServiceNames) {
  EXPECT_EQ(DeliveryServiceName(0), "");
  EXPECT_EQ(DeliveryServiceName(1), RU("СПСР-Экспресс"));
  EXPECT_EQ(DeliveryServiceName(5), RU("Почта России"));
  // 6 is past the last service and gives "".
  EXPECT_EQ(DeliveryServiceName(6), "");
}

}  // namespace
}  // namespace vondrel::book
