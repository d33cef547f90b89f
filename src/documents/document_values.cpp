/*
 * Turns an order, its client and the order lists into the named places one document template
 * fills. DocumentValues makes a Builder, which parses the client's legal entity once. It fills the
 * common and entity places every kind gets, then adds the kind's own places and goods lines, where
 * a later Set of the same key replaces the earlier value. Values are kept in cp1251 while they are
 * built and turned into UTF-8 as each is stored. The free functions give the line list, the parsed
 * entity parts, the envelope address split, long dates and the waybill's page break.
 */
#include "documents/document_values.h"

#include <algorithm>
#include <cmath>

#include "book/client_company.h"
#include "util/amount_words.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/text.h"

namespace vondrel::documents {
namespace {

using store::TOrders;

// Rough width of a text in the sheet's 10-point type, and the width a
// goods name may take before its row is made taller.
constexpr int kCharWidth = 6;
// A name is tall once its byte count × 6 exceeds 310: 52 bytes give 312 and are tall, 51 give 306
// and are not.
constexpr int kLineNameWidth = 310;

// Every byte up to ' ' counts as space, control bytes included. The unsigned cast keeps cp1251
// letters above 0x7F from being taken as negative and stripped.
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

// With an empty list nothing matches, so PrepaidInFull is false.
bool FirstEntry(const std::string& value, const std::vector<std::string>& list) {
  return !list.empty() && value == list[0];
}

std::string Money(double v) { return util::FloatToStr2(2, v); }
std::string Whole(double v) { return util::FloatToStr2(0, v); }
std::string Words(double v) { return util::AmountToWords(true, static_cast<float>(v)); }
std::string CountWords(double v) { return Trim(util::AmountToWords(false, static_cast<float>(v))); }
std::string ShortDate(double d) { return util::FormatDateTime("dd.mm.yy", d); }

// Collects the places of one document, converting the cp1251 values.
class Builder {
 public:
  // A null client gives an empty entity, so every entity place is empty and EntityOrName falls
  // back to the display name.
  explicit Builder(const DocumentInput& in) : input(in), order(*in.order), entity(LegalEntityOf(in.client)) {}

  void Set(const char* key, const std::string& cp1251) { out.values[key] = util::Cp1251ToUtf8(cp1251); }
  void SetLine(Places& line, const char* key, const std::string& cp1251) { line[key] = util::Cp1251ToUtf8(cp1251); }

  // An order contact field, else the client's.
  std::string Contact(int code) const {
    const std::string& own = order.data[static_cast<size_t>(code - 1)];
    // The fallback applies only when the order's field is empty, a client is given and the code is
    // within the client's fields. Codes beyond kUserDataFields exist only on the order.
    if (!own.empty() || !input.client || code > store::kUserDataFields) return own;
    return input.client->data[static_cast<size_t>(code - 1)];
  }
  std::string Number() const { return order.data[store::kOrderNumber - 1]; }
  bool PrepaidInFull() const { return FirstEntry(order.data[store::kPaymentMethod - 1], input.lists.paymentMethods); }
  std::string EntityOrName() const { return entity.name.empty() ? input.displayName : entity.name; }

  void Common() {
    Set("number", Number());
    Set("date", ShortDate(input.today));
    Set("dateLong", LongDate(input.today));
    Set("seller", input.sellerName);
    Set("client", input.displayName);
    Set("company", EntityOrName());
    Set("total", Money(order.totalWithDelivery));
    Set("totalW", Words(order.totalWithDelivery));
    Set("goods", order.data[store::kGoodsText - 1]);
    Set("city", Contact(store::kCity));
    Set("address", Contact(store::kAddress));
    Set("phone", Contact(store::kPhone));
    Set("zip", Contact(store::kZip));
    Set("waybill", order.data[store::kWaybill - 1]);
  }

  // The lines are numbered from 1. tallLines gets one flag per line, parallel to out.lines.
  // quantities adds every line, extra lines included: the test order gives 2 + 1 + 1 + 1 = 5.
  void Lines(bool goodsOnly, bool withSerialInName = false) {
    const std::vector<DocumentLine> lines = DocumentLines(order, input.lists, goodsOnly);
    int n = 0;
    for (const DocumentLine& l : lines) {
      Places p;
      std::string name = l.name;
      // The serial goes on a second line, and the line break alone makes the row tall.
      if (withSerialInName && !l.serial.empty()) name += "\r\n" + RU("(с/н: ") + l.serial + ")";
      SetLine(p, "n", std::to_string(++n));
      SetLine(p, "name", name);
      SetLine(p, "price", Money(l.price));
      SetLine(p, "qty", std::to_string(l.quantity));
      SetLine(p, "unit", RU("шт."));
      SetLine(p, "sum", Money(l.total));
      SetLine(p, "serial", l.serial.empty() ? "-" : l.serial);
      SetLine(p, "months", "6");
      // Surcharge and delivery lines carry index -1, so their country and customs are empty.
      const store::TGoods* g = Goods(l.goodsIndex);
      SetLine(p, "country", g ? g->originCountry : std::string());
      SetLine(p, "customs", g ? g->customsDeclaration : std::string());
      out.lines.push_back(std::move(p));
      out.tallLines.push_back(name.find('\n') != std::string::npos ||
                              static_cast<int>(name.size()) * kCharWidth > kLineNameWidth);
      quantities += l.quantity;
    }
  }

  void Entity() {
    Set("entityName", entity.name);
    Set("entityAddress", entity.AddressText());
    Set("entityPhone", entity.phone);
    Set("entityBank", entity.bank);
    Set("entityTax", entity.taxNumber);
    Set("okpo", entity.okpo);
    Set("director", entity.DirectorName());
    Set("directorTitle", entity.DirectorTitle());
    Set("directorAutorized", entity.DirectorAuthority());
  }

  std::string InvoiceReference() const {
    // Without an invoice date the reference is empty, and so are the places built from it.
    return input.invoiceDate != 0 ? Number() + RU(" от ") + ShortDate(input.invoiceDate) : std::string();
  }

  // The entity's address is used first; without it, the city and street from Contact. The result
  // is split at `limit`, and the zip likewise prefers the entity's.
  void Envelope(size_t limit) {
    Set("name", EntityOrName());
    const std::string address = !entity.address.empty()
                                    ? entity.address
                                    : RU("г. ") + Contact(store::kCity) + ", " + Contact(store::kAddress);
    const auto [first, rest] = SplitEnvelopeAddress(address, limit);
    Set("address", first);
    Set("address2", rest);
    Set("zip", entity.zip.empty() ? Contact(store::kZip) : entity.zip);
  }

  const store::TGoods* Goods(int32_t index) const {
    // A null goods book, an index out of range or an entry not in use gives null.
    if (!input.goods || index < 0 || static_cast<size_t>(index) >= input.goods->size()) return nullptr;
    const store::TGoods& g = (*input.goods)[static_cast<size_t>(index)];
    return g.inUse ? &g : nullptr;
  }

  const DocumentInput& input;
  const TOrders& order;
  LegalEntity entity;
  int32_t quantities = 0;
  DocumentPlaces out;
};

}  // namespace

// The order's lines come first. Unless goodsOnly is set, a surcharge line is added when the
// payment method is not the first, and a delivery line when the delivery price is 0 or more. Each
// extra line has quantity 1, goods index -1, and its price equal to its total.
std::vector<DocumentLine> DocumentLines(const TOrders& order, const book::OrderLists& lists, bool goodsOnly) {
  std::vector<DocumentLine> lines;
  for (const store::TOrderGood& g : order.lines)
    lines.push_back({g.name, g.serial, g.goodsIndex, g.quantity, g.unitPrice, g.lineTotal});
  if (goodsOnly) return lines;
  if (!FirstEntry(order.data[store::kPaymentMethod - 1], lists.paymentMethods))
    lines.push_back({RU("+ 10% за оплату курьеру наличными при получении"), {}, -1, 1, order.surcharge, order.surcharge});
  if (order.deliveryPrice >= 0)
    lines.push_back({RU("Возмещение доставки (") + order.data[store::kCity - 1] + ")", {}, -1, 1, order.deliveryPrice,
                     order.deliveryPrice});
  return lines;
}

// Example: zip "170001" and address "г. Тверь" give "170001, г. Тверь"; without an address, the
// zip alone.
std::string LegalEntity::AddressText() const { return address.empty() ? zip : zip + ", " + address; }

// The director line reads "name (title), authority". Without '(' the whole line is the name, since
// find gives npos and substr takes all.
std::string LegalEntity::DirectorName() const { return Trim(director.substr(0, director.find('('))); }

std::string LegalEntity::DirectorTitle() const {
  const size_t open = director.find('(');
  if (open == std::string::npos) return {};
  const size_t close = director.find(')', open);
  return Trim(director.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

std::string LegalEntity::DirectorAuthority() const {
  const size_t comma = director.find(',');
  return comma == std::string::npos ? std::string() : Trim(director.substr(comma + 1));
}

LegalEntity LegalEntityOf(const store::TUsers* client) {
  LegalEntity e;
  if (!client) return e;
  const book::CompanyData data = book::ParseCompanyData(client->data[store::kCompanyData - 1]);
  auto line = [&](int l) { return book::CompanyLineText(data, data.number, l); };
  e.name = line(book::kCompanyName);
  e.phone = line(book::kCompanyPhone);
  e.zip = line(book::kCompanyZip);
  e.address = line(book::kCompanyAddress);
  e.bank = line(book::kCompanyBank);
  e.taxNumber = line(book::kCompanyTaxNumber);
  e.okpo = line(book::kCompanyOkpo);
  e.director = line(book::kCompanyDirector);
  return e;
}

// A text shorter than `limit`, or a zero limit, stays whole. Otherwise the cut falls after the
// last space or comma in the first `limit` bytes, or at `limit` if there is none. Example: limit
// 10 and "ул. Ленина, д. 1" give "ул. " and "Ленина, д. 1".
std::pair<std::string, std::string> SplitEnvelopeAddress(const std::string& address, size_t limit) {
  if (address.size() < limit || limit == 0) return {address, {}};
  size_t cut = limit;
  for (size_t i = limit; i > 0; --i)
    if (address[i - 1] == ' ' || address[i - 1] == ',') {
      cut = i;
      break;
    }
  return {address.substr(0, cut), address.substr(cut)};
}

std::string LongDate(double date) {
  static const char* const kMonths[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                          "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
  const util::DateParts p = util::DecodeDateTime(date);
  // The month is clamped to 1..12 so the table is never indexed out of range. Example: 17 Dec 2026
  // gives "17 декабря 2026 г." in cp1251.
  const int m = std::clamp(p.month, 1, 12);
  return util::FormatDateTime("dd ", date) + util::Utf8ToCp1251(kMonths[m - 1]) + " " + std::to_string(p.year) +
         RU(" г.");
}

// Tall lines before line n count twice. The break goes before the first line n where that count
// passes 8 and either passes 16 or n is the last line. Examples: 5 plain lines give 0, 10 plain
// lines give 10, 20 plain lines give 17.
int WaybillPageBreak(const std::vector<bool>& tallLines) {
  const int count = static_cast<int>(tallLines.size());
  int tall = 0;
  for (int n = 1; n <= count; ++n) {
    const int used = tall + n;
    if (used > 8 && (used > 16 || n == count)) return n;
    if (tallLines[static_cast<size_t>(n - 1)]) ++tall;
  }
  return 0;
}

DocumentPlaces DocumentValues(DocumentKind kind, const DocumentInput& in) {
  Builder b(in);
  const TOrders& o = *in.order;
  // Every kind gets the common and entity places first; the cases below add their own places or
  // overwrite some of these.
  b.Common();
  b.Entity();
  switch (kind) {
    case kWaybill:
    case kInvoice:
      b.Lines(false);
      // When the order is not prepaid in full and has a delivery, only the delivery price is asked
      // for in words. The test order gives 350.
      b.Set("amountW", Words(!b.PrepaidInFull() && o.deliveryPrice >= 0 ? o.deliveryPrice : o.totalWithDelivery));
      break;
    case kWaybillCompany: {
      b.Lines(false, true);
      const LegalEntity& e = b.entity;
      std::string consignee = e.name;
      if (!e.AddressText().empty()) consignee += ", " + e.AddressText();
      if (!e.phone.empty()) consignee += RU(", тел. ") + e.phone;
      if (!e.bank.empty()) consignee += "\r\n" + e.bank;
      b.Set("consignee", consignee);
      // Without an invoice date the basis stays empty.
      b.Set("basis", in.invoiceDate != 0 ? RU("Счет № ") + b.InvoiceReference() : std::string());
      b.Set("qtyTotal", std::to_string(b.quantities));
      // The surcharge and delivery lines count too: the test order has 4 lines.
      b.Set("lineCountW", CountWords(static_cast<double>(b.out.lines.size())));
      b.out.pageBreakBefore = WaybillPageBreak(b.out.tallLines);
      break;
    }
    case kTaxInvoice: {
      b.Lines(false);
      std::string consignee = b.entity.name;
      if (!b.entity.AddressText().empty()) consignee += ", " + b.entity.AddressText();
      b.Set("consigneeAddress", consignee);
      break;
    }
    case kServiceAct:
    case kServiceActContract:
      b.Lines(false);
      b.Set("order", b.Number() + RU(" от ") + ShortDate(in.today));
      b.Set("schet", b.InvoiceReference());
      b.Set("agreement", o.data[26]);
      b.Set("total2", Money(o.totalWithDelivery));
      // The plain act replaces the common money "total" with words; the contract act keeps the
      // money, and total2 holds it for both.
      if (kind == kServiceAct) b.Set("total", Words(o.totalWithDelivery));
      break;
    case kBankReceipt: {
      const bool delivery = !b.PrepaidInFull();
      b.Set("clientAddress", b.Contact(store::kAddress));
      b.Set("purpose", (delivery ? RU("Оплата за доставку заказа ") : RU("Оплата за заказ ")) + b.Number() +
                           RU(". Без НДС."));
      // A receipt not prepaid in full asks for the delivery price, otherwise for the whole total.
      b.Set("amount", Money(delivery ? o.deliveryPrice : o.totalWithDelivery));
      break;
    }
    case kEnvelopeToUs:
      // The two envelopes split their address at different lengths: 32 here, 38 for the envelope
      // from us.
      b.Envelope(32);
      break;
    case kEnvelopeFromUs:
      b.Envelope(38);
      break;
    case kCourierAct:
      b.Lines(true);
      b.Set("totalRound", Whole(o.total));
      // The rounded goods total is followed by a fixed "00 коп." and the total in count words.
      b.Set("totalText", Whole(o.total) + RU(" руб. 00 коп. (") + CountWords(o.total) + ")");
      break;
    case kDeliveryBlank:
    case kDeliveryBlankCash: {
      b.Set("name", in.displayName);
      b.Set("company", b.Contact(store::kCompany));
      b.Set("telephone", b.Contact(store::kPhone));
      // The total is rounded to the nearest whole; only the plain blank of service 3 caps it at
      // 15000. The words below use the unrounded total.
      double total = std::nearbyint(o.total);
      if (kind == kDeliveryBlank && o.deliveryService == 3) total = std::min(total, 15000.0);
      b.Set("total", Whole(total));
      b.Set("propis", Words(o.total));
      // Services 4 and 5 get the full address line on the plain blank; the others keep the common
      // "address" place.
      if (kind == kDeliveryBlank && (o.deliveryService == 4 || o.deliveryService == 5))
        b.Set("address", RU("г. ") + b.Contact(store::kCity) + ", " + b.Contact(store::kZip) + ", " +
                             b.Contact(store::kAddress));
      break;
    }
    case kGoodsList:
      b.Lines(true);
      break;
    case kGuarantee:
      b.Lines(true);
      break;
    // The pickup request adds nothing beyond the common and entity places.
    case kPickupRequest:
      break;
  }
  return std::move(b.out);
}

}  // namespace vondrel::documents
