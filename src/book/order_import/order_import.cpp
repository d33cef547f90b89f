/*
 * Turns order notifications into records of the workspace. MatchSource picks a source by subject
 * prefix or Return-path sender, ParseInto fills the shared parser_ dictionary from a mail body or
 * an export line, and FillOrder builds orders_.edited from that dictionary. RecognizeOrderMail and
 * ImportOrderText then find or create the client, update it from the same dictionary and edited
 * order, and store the order. Both must therefore parse and fill before they touch clients.
 * Products, affiliates and offers that an order names are looked up or added along the way, and
 * each change is saved as it is made.
 */
#include "book/order_import/order_import.h"

#include <algorithm>
#include <fstream>

#include "book/order_mail.h"
#include "book/selection_sources.h"
#include "logs/classify/ip_address.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "store/kinds.h"
#include "store/record_table.h"
#include "util/charsets.h"
#include "util/codecs.h"
#include "util/convert.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

// The client-state entry whose name is a web-form message's kind.
constexpr int kWebFormState = 7;
// More numbered items than this in one own order mail are not read.
constexpr int kMaxOwnOrderItems = 500;

// An address as a Return-path names it: no angle brackets or blanks, lower case.
std::string BareAddress(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '<' && c != '>' && static_cast<unsigned char>(c) > ' ') out += c;
  return util::LowerCase(out);
}

// Order data is stored zero-based while field codes start at 1, hence the minus one.
std::string OrderNumberOf(const store::TOrders& o) { return o.data[store::kOrderNumber - 1]; }

// The index of an order in use with the same source, number and name as
// `o` (what CreateOrder returns instead of storing), -1 none.
int32_t DuplicateOf(const std::vector<store::TOrders>& table, const store::TOrders& o) {
  // A linear scan. Free entries (inUse other than 1) never count, and an order with the same
  // number but another buyer name is a different order.
  for (size_t i = 0; i < table.size(); ++i) {
    const store::TOrders& t = table[i];
    if (t.inUse == 1 && t.source == o.source && OrderNumberOf(t) == OrderNumberOf(o) &&
        t.data[store::kName - 1] == o.data[store::kName - 1])
      return static_cast<int32_t>(i);
  }
  return -1;
}

// The text of the last plain-text part of a message of several parts,
// transfer encoding undone; "" when it has none.
std::string PlainPartText(const mail::MimeMessage& message) {
  std::string text;
  // Each plain, non-HTML part overwrites the text, so the last such part in walk order wins.
  message.WalkParts([&](const mail::MimeMessage::Part& part) {
    if (!part.text || part.html) return;
    const std::string raw = mail::RawContent(part.object);
    const std::string encoding = mail::PartHeader(part.object, "Content-Transfer-Encoding");
    // Only quoted-printable and base64 are decoded; any other encoding, or none, leaves the raw
    // bytes.
    text = encoding == "quoted-printable" ? util::StrCodeQ(raw) : encoding == "base64" ? util::StrCodeB(raw) : raw;
  });
  return text;
}

}  // namespace

// Sources are tried from 1 upward and the first match is returned; slot 0 of sources is never
// consulted.
int OrderImport::MatchSource(const mail::MimeFields& fields, std::string* decodedSubject) const {
  const std::string returnPath = BareAddress(fields.returnPath);
  for (int k = 1; k <= kOrderSourceCount; ++k) {
    const TParseOrderD& d = sources[static_cast<size_t>(k)];
    // A source with a subject prefix is decided by the subject alone. When the prefix or the name
    // is absent, the loop moves on to the next source without looking at this one's senders.
    if (!d.subjectPrefix.empty()) {
      if (!fields.rawSubject.starts_with(d.subjectPrefix) || fields.rawSubject.find(d.name) == std::string::npos)
        continue;
      // Drops the prefix and one separator after it. For example, "[RN] RegNow Sale" with prefix
      // "[RN]" loses 5 characters and leaves "RegNow Sale"; std::min keeps a shorter subject from
      // being over-erased.
      if (decodedSubject) decodedSubject->erase(0, std::min(decodedSubject->size(), d.subjectPrefix.size() + 1));
      return k;
    }
    // Without a Return-path, only prefix sources can match.
    if (returnPath.empty()) continue;
    // Both sides go through BareAddress, so brackets, blanks and case do not matter; an empty
    // sender setting is skipped.
    for (const std::string* sender : {&d.sender1, &d.sender2})
      if (!sender->empty() && BareAddress(*sender) == returnPath) return k;
  }
  return 0;
}

bool OrderImport::ParseDO(std::string_view body, std::string_view subject, int flags, int source, double mailDate) {
  // The return value is the parse's answer even when the order is then filled.
  const bool named = ParseInto(body, subject, flags, source);
  if (flags & kParseFillOrder) FillOrder(flags, source, body, mailDate);
  return named;
}

bool OrderImport::ParseInto(std::string_view body, std::string_view subject, int flags, int source) {
  // An export line and a mail body use different readers, but both write the same dictionary.
  const bool named = (flags & kParseExportLine) ? parser_.ParseLine(body, source) : parser_.ParseMail(body, source);
  // Own order mails carry their number in the subject, e.g. "Заказ 1001 с сайта" gives "1001", and
  // start in the new state; other sources take both from the body.
  if ((flags & kParseMail) && (flags & kParseFillOrder) && (source == kOwnShipped || source == kOwnService)) {
    std::string number = util::ParseString(subject, RU("Заказ "), " ", true);
    if (number.size() > kMaxParsedText) number.resize(kMaxParsedText);
    parser_.at(kCodeOrderNumber) = std::move(number);
    parser_.at(kCodeState) = orders_.StateName(kStateNew);
  }
  return named;
}

void OrderImport::FillOrder(int flags, int source, std::string_view body, double mailDate) {
  const OrderParser& p = parser_;
  store::TOrders& o = orders_.edited;
  // The edited order is reset from the template first, so nothing from an earlier parse carries
  // into this one.
  o = NewOrder(orders_.lists);
  o.source = static_cast<uint8_t>(source);
  if (source == kOwnShipped) {
    // Own shipped orders are dated by the mail itself. Own service orders get no date here and
    // fall to the current time below.
    o.created = mailDate;
    OwnOrderLines(body);
  } else if (source == kRegNow) {
    // Export lines give a slash date; mails give a long date such as "Wed Jan 02 15:04:05 2008".
    o.created = (flags & kParseExportLine) ? ReadSlashDate(p[kCodeDate]) : ReadLongDate(p[kCodeDate]);
    o.orderFolder = kDoneOrders;
    o.quantity = util::StrToIntE(p[kCodeQuantity]);
    o.tax = NumberIn(p[kCodeTax]);
    o.reportedTotal = NumberIn(p[kCodeTotal]);
    o.reportedProfit = FirstNumber(p[kCodeProfit]);
    o.affiliateFee = FirstNumber(p[kCodeAffiliateFee]);
    // The stored sum excludes tax: a total of 59.90 with tax 4.90 gives 55.00.
    o.sum = o.reportedTotal - o.tax;
  } else if (source == kRegSoft) {
    o.created = ReadSlashDate(p[kCodeDate]);
    o.orderFolder = kDoneOrders;
    o.quantity = util::StrToIntE(p[kCodeQuantity]);
    o.tax = util::StrToFloatE(p[kCodeTax]);
    o.reportedTotal = NumberIn(p[kCodeTotal]);
    // Here the reported total is the sum as it stands; tax is stored but not subtracted.
    o.sum = o.reportedTotal;
  }
  // A date that did not parse, or was never set, is 0 and becomes the current time.
  if (o.created == 0) o.created = util::Now();
  o.ip = static_cast<int32_t>(logs::StrToIP(p[kCodeIp]).ip);
  if (source == kRegNow || source == kRegSoft) {
    // The dictionary's product name is replaced by the stored product's name, so the copy loop
    // below writes that name into the order.
    o.productIndex = StrToGood2(p[kCodeProductName], p[kCodeProductId], source);
    if (const store::TGoods2* product = orders_.goods().GetProduct(o.productIndex))
      parser_.at(kCodeProductName) = product->name;
    o.affiliateIndex = StrToAffiliate(p[kCodeAffiliate], p[kCodeAffiliateId], true);
    // Offers are matched by name only, with no identifier.
    o.offerIndex = StrToAffiliate(p[kCodeOffer], {}, false);
    // 255 means no country; it is used when the text is empty or no lookup is set.
    o.country = p[kCodeCountry].empty() || !countryOfText ? 255 : countryOfText(p[kCodeCountry]);
  }
  // Copies dictionary codes 1..kOrderDataFields into the zero-based data array, overwriting the
  // template's values.
  for (int code = 1; code <= store::kOrderDataFields; ++code) {
    // An own order keeps the template's payment method and channel unless
    // the mail names them: an empty method would count as cash on delivery.
    const bool own = source == kOwnShipped || source == kOwnService;
    if (own && (code == store::kPaymentMethod || code == store::kPaymentChannel) && p[code].empty()) continue;
    o.data[static_cast<size_t>(code - 1)] = p[code];
  }
  if (source == kOwnShipped || source == kOwnService) {
    // For own orders the country comes from the IP, and is 255 when the IP is 0 or no lookup is
    // set. Only own orders are recomputed by UpdateOrder here.
    o.country = countryOfIp && o.ip != 0 ? countryOfIp(static_cast<uint32_t>(o.ip)) : 255;
    orders_.UpdateOrder();
  }
}

void OrderImport::OwnOrderLines(std::string_view body) {
  store::TOrders& o = orders_.edited;
  // Only the text between "Заказ товаров:" and "Здравствуйте" is searched for items.
  const std::string items = util::ParseString(body, RU("Заказ товаров:"), RU("Здравствуйте"), false);
  const std::vector<store::TGoods>& goods = orders_.goods().goods();
  // Items are numbered (1)., (2)., and so on. The first number not found ends the scan, so "(5)."
  // after a missing "(4)." is never read.
  for (int n = 1; n <= kMaxOwnOrderItems; ++n) {
    const std::string marker = "(" + std::to_string(n) + ").";
    // The first occurrence of the marker anywhere in the section is taken.
    const size_t at = items.find(marker);
    if (at == std::string::npos) break;
    std::string_view text = std::string_view(items).substr(at + marker.size());
    // The item text runs to the end of its line, with leading spaces removed.
    text = text.substr(0, text.find_first_of("\r\n"));
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // The first in-use goods item whose parsing name plus colon starts the text wins. A line
    // matching none adds nothing but does not stop the scan.
    for (size_t g = 0; g < goods.size(); ++g) {
      const store::TGoods& item = goods[g];
      if (item.inUse == 0 || item.parsingName.empty()) continue;
      const std::string key = item.parsingName + ":";
      if (!text.starts_with(key)) continue;
      const std::string_view rest = text.substr(key.size());
      size_t end = 0;
      store::TOrderGood line;
      line.goodsIndex = static_cast<int32_t>(g);
      // The quantity is the first whole number after the key; end receives where that number
      // finished.
      line.quantity = FirstWholeNumber(rest, &end);
      line.unitPrice = item.price;
      line.lineWeight = -1;
      // With no number found, the whole remainder is kept.
      const std::string after = end == std::string_view::npos ? std::string(rest) : std::string(rest.substr(end));
      // For example, "WID: 2 шт. синий" for goods "Виджет" gives quantity 2 and name "Виджет шт.
      // синий".
      line.name = item.name + " " + util::DeleteSEChar(after);
      if (line.name.size() > kMaxParsedText) line.name.resize(kMaxParsedText);
      o.lines.push_back(std::move(line));
      // Each item line yields at most one order line.
      break;
    }
  }
  // The delivery line is searched in the whole body, not just the item section; 10 is the length
  // of "delivery: ".
  const size_t d = body.find("delivery: ");
  if (d == std::string_view::npos) return;
  std::string_view line = body.substr(d + 10);
  line = line.substr(0, line.find_first_of("\r\n"));
  // For example, "350 руб. (Курьер)" gives price 350 and service name "Курьер".
  o.deliveryPrice = FirstNumber(line);
  const std::string service = util::ParseString(line, "(", ")", false);
  // Names are compared exactly. With no match the template's service stays, and if two slots share
  // a name the higher slot wins.
  for (uint8_t s = 1; s <= 5; ++s)
    if (!deliveryServices[s].empty() && deliveryServices[s] == service) o.deliveryService = s;
}

std::array<std::string, 6> OrderImport::BuiltInServiceNames() {
  std::array<std::string, 6> names;
  for (uint8_t s = 1; s < names.size(); ++s) names[s] = DeliveryServiceName(s);
  return names;
}

int32_t OrderImport::CreateClientFromParsed(const std::string& addresses) {
  ClientBook& clients = orders_.clients();
  // CreateUser reads field values through parsedField. It is pointed at the dictionary for this
  // call only, and the previous callback is restored afterwards.
  const auto keep = clients.parsedField;
  clients.parsedField = [this](int code) { return parser_[code]; };
  const int32_t client = clients.CreateUser(true, addresses, -1);
  clients.parsedField = keep;
  return client;
}

int32_t OrderImport::ClientForOrder(const std::string& address) {
  ClientBook& clients = orders_.clients();
  // An unknown address gives no mutable record, and the new client is then created from the parsed
  // e-mail rather than from address.
  const int32_t client = clients.FindUserM(address);
  store::TUsers* u = clients.Mutable(client);
  if (!u) return CreateClientFromParsed(parser_[kCodeEmail]);
  // Only empty contact texts are filled, so values already in the record, such as a city typed by
  // hand, survive.
  for (int code = 1; code <= store::kUserDataFields; ++code) {
    std::string& text = u->data[static_cast<size_t>(code - 1)];
    if (text.empty()) text = parser_[code];
  }
  return client;
}

void OrderImport::UpdateClient(int32_t client, double when, int timeOffset, bool fromMail) {
  ClientBook& clients = orders_.clients();
  store::TUsers* u = clients.Mutable(client);
  // An index that names no client changes nothing.
  if (!u) return;
  const store::TOrders& o = orders_.edited;
  u->lastActivity = when;
  // State, last sum, country and goods text are overwritten on each call, even after hand edits.
  u->data[store::kState - 1] = parser_[kCodeState];
  u->lastOrderSum = o.sum;
  u->country = o.country;
  u->data[store::kGoodsText - 1] = o.data[store::kGoodsText - 1];
  u->hasNews = 1;
  // A client in the misc group moves to the clients group; other groups are kept.
  if (u->group == kMiscGroup) u->group = kClientsGroup;
  clients.StrToIPU(client, parser_[kCodeIp]);
  if (fromMail) {
    // A known time offset is never replaced.
    if (u->timeOffset == kUnknownTimeOffset) u->timeOffset = timeOffset;
    clients.StrToCookieU(client, parser_[kCodeCookie]);
    const auto& d = u->data;
    // Company data is built only when a company is named and the field is still empty. It joins
    // company, phone, zip and address with CR and appends seven CRs.
    if (!d[store::kCompany - 1].empty() && d[store::kCompanyData - 1].empty()) {
      u->data[store::kCompanyData - 1] = d[store::kCompany - 1] + "\r" + d[store::kPhone - 1] + "\r" +
                                         d[store::kZip - 1] + "\r" + d[store::kAddress - 1] + std::string(7, '\r');
    }
  }
  clients.Save(client);
}

int32_t OrderImport::RecognizeOrderMail(FilingMessage& m, const std::string& tempFolder) {
  // Source 0 means the message comes from no defined source and is left to ordinary filing.
  const int source = MatchSource(m.fields, nullptr);
  if (source == 0) return -1;
  // The body as it came, before the parts are brought into one charset; a
  // message of several parts is read from its plain part.
  std::string body = m.fields.topBody;
  if (body.empty()) body = PlainPartText(m.message);
  body = CrLfLines(body);
  // The subject is brought to Windows-1251 before parsing, so that the "Заказ " marker of own
  // mails can match.
  const std::string subject = util::StrCode(m.staged.subject, m.fields.subjectCharset, util::kCharsetWindows1251);
  // Parsing without filling leaves the tables untouched until HasOrderData has decided.
  ParseInto(body, subject, kParseMail | kParseFillOrder, source);
  // A notification that names no order, buyer or address is no order:
  // it is filed as an ordinary mail and nothing else changes.
  if (!HasOrderData()) return -1;

  // Now that the mail is an order, the prefix is stripped from the staged subject.
  MatchSource(m.fields, &m.staged.subject);
  mail::MailStore& ms = orders_.clients().mailStore();
  mail::ReadMailParts(ms, m.message, m.fields, tempFolder, m.staged);
  // Filled only after ReadMailParts, which sets the staged date used for own shipped orders.
  FillOrder(kParseMail | kParseFillOrder, source, body, m.staged.date);

  std::string address;
  // The parsed address is normalised through a mail-store link; without one, the sender's address
  // is used.
  if (!parser_[kCodeEmail].empty()) {
    const int32_t link = mail::ParseLink(ms, parser_[kCodeEmail], nullptr);
    address = mail::FormatLink(ms, link, mail::kLinkAddressOnly);
  }
  if (address.empty()) address = mail::FormatLink(ms, m.staged.fromLink, mail::kLinkAddressOnly);
  const int32_t client = ClientForOrder(address);
  UpdateClient(client, m.staged.date, m.fields.timeDifference, true);
  // CreateMail runs the callback to store orders_.edited; CreateOrder returns an existing
  // duplicate's index instead of storing a second copy.
  const int32_t index = mail::CreateMail(ms, m.staged, -1, client, orders_.StateName(kStateNew), -2,
                                         [this] { return orders_.CreateOrder(); });
  orders_.clients().UpdateUsers();
  return index;
}

bool OrderImport::HasOrderData() const {
  // A value that DeleteSEChar reduces to nothing does not count, so blank labels alone make no
  // order.
  for (int code : {kCodeOrderNumber, kCodeName, kCodeEmail})
    if (!util::DeleteSEChar(parser_[code]).empty()) return true;
  return false;
}

int32_t OrderImport::ReadWebForm(FilingMessage& m, int32_t client) {
  // Web forms are parsed with the source-1 labels and kParseMail only, so no order is built or
  // stored.
  ParseDO(CrLfLines(m.staged.body), {}, kParseMail, kOwnShipped);
  ClientBook& clients = orders_.clients();
  // An index that names no client is replaced by one created from the form.
  if (!clients.Get(client)) client = CreateClientFromParsed(parser_[kCodeEmail]);
  if (store::TUsers* u = clients.Mutable(client)) {
    const logs::ParsedIP ip = logs::StrToIP(parser_[kCodeIp]);
    // The country is set only when it is still unknown and the IP text parsed into four parts.
    if (u->country == 255 && countryOfIp && ip.parts == 4) u->country = countryOfIp(ip.ip);
    clients.StrToIPU(client, parser_[kCodeIp]);
    clients.StrToCookieU(client, parser_[kCodeCookie]);
  }
  return client;
}

OrderTextImport OrderImport::ImportOrderText(std::string_view text) {
  OrderTextImport r;
  ClientBook& clients = orders_.clients();
  size_t at = 0;
  while (at < text.size()) {
    // Lines end with CR LF; a bare LF ends one too.
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    // Lines before the header are tried as headers. The first one GetUD accepts fixes the source
    // for the rest of the text, and no earlier line is read as an order.
    if (!r.recognised) {
      r.source = parser_.GetUD(line, true, true);
      r.recognised = r.source != 0;
      continue;
    }
    // Blank lines and repeated header lines (those containing the first column's key) are skipped
    // and not counted.
    if (line.empty() || line.find(parser_.firstColumnKey()) != std::string_view::npos) continue;
    ++r.dataLines;
    ParseDO(line, {}, kParseFillOrder | kParseExportLine, r.source);
    const int32_t client = ClientForOrder(parser_[kCodeEmail]);
    // The client is updated before the duplicate test, so a re-import still refreshes state and
    // last activity from the file.
    UpdateClient(client, orders_.edited.created, kUnknownTimeOffset, false);
    // A duplicate of source, number and name is neither stored nor added to history.
    if (DuplicateOf(orders_.orders(), orders_.edited) >= 0) continue;
    const int32_t order = orders_.CreateOrder();
    if (order < 0) continue;
    ++r.imported;
    std::string entry = parser_[kCodeProductName];
    // For example, product "Product P-7/3" and order "A-1" give history text "Product P-7/3
    // (A-1)".
    if (!parser_[kCodeOrderNumber].empty()) entry += " (" + parser_[kCodeOrderNumber] + ")";
    clients.AddHistory(client, {orders_.edited.created, -1, order, "Order", entry});
  }
  return r;
}

OrderTextImport OrderImport::ImportOrderFile(const std::string& path) {
  std::string text;
  bool readError = false;
  {
    // A file that cannot be opened is read as empty text, so the import ends unrecognised.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      readError = true;
    } else {
      char buffer[1 << 16];
      while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
      readError = in.bad();
    }
  }
  OrderTextImport r = ImportOrderText(text);
  r.readError = readError;
  // Users are rebuilt and the count shown only for a recognised file; otherwise the unknown-format
  // message is shown.
  if (r.recognised) {
    orders_.clients().UpdateUsers();
    if (ui) ui->MessageBoxOK(RU("Импортированно заказов: ") + std::to_string(r.imported));
  } else if (ui) {
    ui->MessageBoxOK(RU("Неизвестный формат данных!"));
  }
  return r;
}

int32_t OrderImport::StrToGood2(const std::string& name, const std::string& productId, int source) {
  // Without a code, no product is looked up or created.
  if (productId.empty()) return -1;
  GoodsBook& goods = orders_.goods();
  // A product already carrying this code for the source wins over any name.
  if (const int32_t found = goods.FindProductByCode(source, productId); found >= 0) return found;
  std::string wanted = name;
  // The name is the given one, else the dialog's answer, else the code itself.
  if (wanted.empty()) wanted = askProductName ? askProductName(source, productId) : productId;
  if (wanted.size() > kMaxParsedText) wanted.resize(kMaxParsedText);
  const std::vector<store::TGoods2>& products = goods.products();
  for (size_t i = 0; i < products.size(); ++i) {
    // An in-use product of exactly that name is reused and given the code, so a later lookup finds
    // it by code.
    if (products[i].inUse == 0 || products[i].name != wanted) continue;
    goods.SetProductCode(static_cast<int32_t>(i), source, productId);
    return static_cast<int32_t>(i);
  }
  const int32_t index = goods.CreateProduct(wanted);
  goods.SetProductCode(index, source, productId);
  return index;
}

int32_t OrderImport::StrToAffiliate(const std::string& name, const std::string& id, bool affiliate) {
  // With neither name nor identifier, no entry is found or made.
  if (name.empty() && id.empty()) return -1;
  std::vector<store::TAffiliates>& list = List(affiliate);
  const int kind = affiliate ? store::kKindAffiliate : store::kKindOffer;
  mail::MailStore& ms = orders_.clients().mailStore();
  for (size_t i = 0; i < list.size(); ++i) {
    store::TAffiliates& e = list[i];
    if (e.inUse == 0) continue;
    // An entry matches by a non-empty name or a non-empty identifier; the first such in-use entry
    // is used.
    if (!((!name.empty() && e.name == name) || (!id.empty() && e.code == id))) continue;
    // Its missing half is filled from this call, and the entry is saved even when nothing changed.
    if (e.name.empty() && !name.empty()) e.name = name;
    if (e.code.empty() && !id.empty()) e.code = id;
    ms.Save(kind, static_cast<int32_t>(i));
    Note(std::to_string(i) + "\r" + e.name + " (" + e.code + ")");
    return static_cast<int32_t>(i);
  }
  store::TAffiliates entry;
  entry.name = name;
  entry.code = id;
  const int32_t index = store::AllocateSlot(list, entry);
  ms.Save(kind, index);
  Note("New " + std::to_string(index) + "\r" + name + " (" + id + ")");
  return index;
}

std::string OrderImport::AffiliateToStr(int32_t index, bool affiliate) const {
  const std::vector<store::TAffiliates>& list = affiliate ? affiliates_ : offers_;
  // Negative, out-of-range and free indexes all give an empty string.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)].inUse == 0) return {};
  return AffiliateText(list[static_cast<size_t>(index)], affiliate);
}

void OrderImport::Note(const std::string& text) const {
  if (!ui) return;
  std::string line = text;
  // CR separators in the note become spaces before it reaches the status.
  std::replace(line.begin(), line.end(), '\r', ' ');
  ui->SetStatus(line);
}

void InstallOrderRecognition(MailFiler& filer, OrderImport& import) {
  // The lambdas capture filer and import by reference and read tempFolder at each call, so a later
  // change to the filer's temp folder takes effect.
  filer.recognizeOrder = [&filer, &import](FilingMessage& m) { return import.RecognizeOrderMail(m, filer.tempFolder); };
  filer.readWebForm = [&import](FilingMessage& m, int32_t client) { return import.ReadWebForm(m, client); };
  // The kind is copied now; renaming state 7 later does not update it.
  filer.webFormKind = import.orders().StateName(kWebFormState);
}

}  // namespace vondrel::book
