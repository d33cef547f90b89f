/*
 * Builds the text of the order-accepted mail as a list of lines joined with CR LF. The parts run
 * in order: greeting, goods warnings and order number, then payment, address and recipient blocks
 * for own-shipped orders. Next come the priced lines with surcharge, delivery and total, then
 * payment instructions chosen by prepayment and channel. Own-shipped orders end with a delivery
 * set listing each good's kit. The order's method counts as prepaid when it equals the first entry
 * of the book's payment-method list, or when that list is empty. Goods come from book.goods() by
 * index, and lines with a negative goodsIndex are free text with no warning or kit.
 */
#include "book/order_mail.h"

#include <vector>

#include "mail/links.h"
#include "util/cp1251.h"
#include "util/format.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

// The data array holds codes from 1, so code c sits at slot c-1; code must be at least 1.
const std::string& Field(const store::TOrders& o, int code) { return o.data[static_cast<size_t>(code - 1)]; }

// Amounts: two decimals unless whole, blanks between thousands.
std::string Rub(double amount) { return util::FloatToStr2(-2, amount) + RU(" руб."); }

// The lines of a multi-line text (CR LF, CR or LF), empty lines dropped.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // A CR LF pair, or a blank line, yields an empty segment that is skipped. So
      // "Коробка\r\n\r\nИнструкция\r\n" gives two lines.
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// "КОМПЛЕКТ ПОСТАВКИ:": the goods lines numbered on, each item's kit lines
// numbered after it; an item with a kit stands between blank lines (none
// after the last goods line).
std::vector<std::string> DeliverySet(const OrderBook& book, const store::TOrders& o) {
  // Free-text lines are left out and take no number.
  std::vector<const store::TOrderGood*> goodsLines;
  for (const store::TOrderGood& line : o.lines)
    if (line.goodsIndex >= 0) goodsLines.push_back(&line);
  std::vector<std::string> set;
  int n = 0;
  for (size_t i = 0; i < goodsLines.size(); ++i) {
    const store::TOrderGood& line = *goodsLines[i];
    const store::TGoods* g = book.goods().Get(line.goodsIndex);
    // A goods index with no record counts as having no kit.
    const std::vector<std::string> kit = g ? TextLines(g->kit) : std::vector<std::string>{};
    // A kitted item is preceded by a blank unless it comes first or a blank is already there, so
    // two kitted items in a row get one blank between them.
    if (!kit.empty() && !set.empty() && !set.back().empty()) set.emplace_back();
    // The count runs through goods and kit lines together: disc ×2 with a two-line kit, then
    // cable, gives "1. Диск (2 шт.)", "2. Коробка", "3. Инструкция", blank, "4. Кабель".
    std::string entry = std::to_string(++n) + ". " + line.name;
    if (line.quantity > 1) entry += " (" + std::to_string(line.quantity) + RU(" шт.)");
    set.push_back(entry);
    for (const std::string& k : kit) set.push_back(std::to_string(++n) + ". " + k);
    // The blank after a kit is added only when more goods lines follow.
    if (!kit.empty() && i + 1 < goodsLines.size()) set.emplace_back();
  }
  return set;
}

}  // namespace

std::string DeliveryServiceName(uint8_t service) {
  switch (service) {
    case 1: return RU("СПСР-Экспресс");
    case 2: return RU("EMS Почта России");
    case 3: return "PonyExpress";
    case 4: return RU("Регион-Курьер");
    case 5: return RU("Почта России");
    default: return {};
  }
}

std::string OrderMailBody(const OrderBook& book, int32_t client, const store::TOrders& order,
                          const std::string& webMoneyWallet) {
  const store::TOrders& o = order;
  // The client may be absent, so the greeting, emails and recipient fall back to the order's own
  // fields.
  const store::TUsers* u = book.clients().Get(client);
  const std::vector<std::string>& methods = book.lists.paymentMethods;
  const std::string& method = Field(o, store::kPaymentMethod);
  const std::string& channel = Field(o, store::kPaymentChannel);
  const std::string& city = Field(o, store::kCity);
  const bool prepaid = methods.empty() || method == methods[0];
  const bool ownShipped = o.source == kOwnShipped;

  std::vector<std::string> b;
  // Each call appends n empty entries, which the final join turns into blank lines.
  auto empty = [&b](int n = 1) {
    for (int i = 0; i < n; ++i) b.emplace_back();
  };
  b.push_back(RU("Здравствуйте, ") + (u ? u->data[store::kFirstName - 1] : Field(o, store::kFirstName)));
  empty(2);
  b.push_back(RU("Пожалуйста, сообщите нам, что вы получили это письмо."));
  empty(2);

  bool warned = false;
  // Warnings follow the order of the lines, and a good appearing twice warns twice. The two blank
  // lines come only if some warning was written.
  for (const store::TOrderGood& line : o.lines) {
    const store::TGoods* g = line.goodsIndex >= 0 ? book.goods().Get(line.goodsIndex) : nullptr;
    if (!g || g->warning.empty()) continue;
    b.push_back(g->warning);
    warned = true;
  }
  if (warned) empty(2);

  b.push_back(RU("Ваш заказ ") + Field(o, store::kOrderNumber) + RU(" принят."));
  empty();

  if (ownShipped) {
    b.push_back(RU("Параметры Вашего заказа:"));
    empty();
    b.push_back(RU("Способ оплаты: ") + method);
    // The second list entry means only delivery is prepaid, which changes the channel line's
    // wording.
    if (methods.size() >= 2 && method == methods[1])
      b.push_back(RU("Предоплата за доставку через: ") + channel);
    else
      b.push_back(RU("Оплата через: ") + channel);
    empty();
    b.push_back(RU("АДРЕС ДОСТАВКИ:"));
    const std::string& address = Field(o, store::kAddress);
    // The check ignores case. "г. МОСКВА, Тверская 5" already contains "москва" and is kept as is,
    // while "ул. Ленина, 1" with city Тверь becomes "г. Тверь, ул. Ленина, 1".
    if (util::LowerCase(address).find(util::LowerCase(city)) != std::string::npos)
      b.push_back(address);
    else
      b.push_back(RU("г. ") + city + ", " + address);
    b.push_back(RU("Телефон: ") + Field(o, store::kPhone));
    const std::string emails = u ? mail::FormatLinks(book.clients().mailStore(), u->emails, 0) : Field(o, 30);
    b.push_back("Email: " + emails);
    empty();
    b.push_back(RU("ПОЛУЧАТЕЛЬ:"));
    std::string recipient = u ? book.clients().GetName(client, false) : Field(o, store::kName);
    if (!Field(o, store::kCompany).empty()) recipient += ", " + Field(o, store::kCompany);
    b.push_back(recipient);
    empty();
  }

  b.push_back(RU("СОСТАВ ЗАКАЗА:"));
  // Every line is listed, free text included, numbered from 1 with unit price and quantity.
  for (size_t i = 0; i < o.lines.size(); ++i) {
    const store::TOrderGood& line = o.lines[i];
    b.push_back(std::to_string(i + 1) + ". " + line.name + ", " + Rub(line.unitPrice) + " - " +
                std::to_string(line.quantity) + RU(" шт."));
  }
  if (!prepaid) b.push_back(RU("+ 10% за оплату курьеру наличными при получении: ") + Rub(o.surcharge));
  // Only a positive delivery price prints, so 0 and -1 give no line.
  if (o.deliveryPrice > 0) b.push_back(RU("Возмещение доставки (") + city + "): " + Rub(o.deliveryPrice));
  // Worked case: 2×1234.5 + 100 + 500, plus 300 delivery, gives "3 369 руб.".
  b.push_back(RU("Итого:  ") + Rub(o.totalWithDelivery));
  empty();

  // Channels are compared as exact text. Any other channel gets no instruction line, but the blank
  // line after the instructions still follows.
  const bool sberbank = channel == RU("Сбербанк");
  const bool webMoney = channel == "WebMoney";
  const bool invoice = channel == RU("Счет на юридическое лицо");
  const std::string wallet = RU(" на наш рублевый кошелек в системе WebMoney: ") + webMoneyWallet;
  if (!prepaid) {
    if (sberbank) {
      b.push_back(RU("К письму прикреплена квитанция для оплаты за доставку через Сбербанк."));
      b.push_back(RU("Не забудьте взять с собой в Сбербанк паспорт!"));
    } else if (webMoney) {
      // Only the delivery price is transferred; the goods are paid in cash later.
      b.push_back(RU("Вам необходимо перевести за доставку ") + Rub(o.deliveryPrice) + wallet);
    } else if (invoice) {
      b.push_back(RU("К письму прикреплен счет для оплаты за доставку."));
    }
    empty();
    b.push_back(RU("После поступления денег на наш счет, вам будет отправлена посылка."));
    b.push_back(RU("Доставку будет осуществлять компания СПСР."));
    empty();
    // Worked case: total 1100 and surcharge 100 give "1 000 руб. + 10% = 1 100 руб.". The total is
    // converted to double before subtracting.
    b.push_back(util::FloatToStr2(-2, static_cast<double>(o.total) - o.surcharge) + RU(" руб. + 10% = ") + Rub(o.total) +
                RU(" оплатить при получении курьеру наличными."));
  } else {
    if (sberbank) {
      b.push_back(RU("К письму прикреплена квитанция для оплаты через Сбербанк."));
      b.push_back(RU("Не забудьте взять с собой в Сбербанк паспорт!"));
    } else if (webMoney) {
      b.push_back(RU("Вам необходимо перевести ") + Rub(o.totalWithDelivery) + wallet);
    } else if (invoice) {
      b.push_back(RU("К письму прикреплен счет для оплаты."));
    }
    empty();
    if (ownShipped) {
      b.push_back(RU("После поступления денег на наш счет, вам будет отправлена посылка."));
      // A delivery service of 0 or out of range gives an empty company name.
      b.push_back(RU("Доставку будет осуществлять компания ") + DeliveryServiceName(o.deliveryService));
    } else {
      b.push_back(RU("После поступления денег на наш счет, вам будут высланы Имя и Пароль для доступа к сайту."));
    }
  }
  empty();
  b.push_back(RU("После оплаты, пожалуйста, сообщите нам дату оплаты."));
  empty();

  if (ownShipped) {
    // Only own-shipped orders list a delivery set, and only when some goods line exists.
    const std::vector<std::string> set = DeliverySet(book, o);
    if (!set.empty()) {
      empty();
      b.push_back(RU("КОМПЛЕКТ ПОСТАВКИ:"));
      b.insert(b.end(), set.begin(), set.end());
    }
  }

  std::string body;
  // Lines are joined with no final line end, so trailing empty entries become trailing CR LFs.
  for (size_t i = 0; i < b.size(); ++i) {
    if (i) body += "\r\n";
    body += b[i];
  }
  return body;
}

}  // namespace vondrel::book
