// Orders from registration-service mails and export files: recognising
// which source a received mail comes from, filing such a mail with its
// client and order, the web-form message's client, the "TXT" import of an
// export file, and the products, affiliates and offers an order names
// (found, or added to their tables). Works on the workspace's tables
// through the order book; every changed record is saved at once.
// Interface thread (or the receiving worker while the interface leaves
// these tables alone).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/mail_filing.h"
#include "book/order_book.h"
#include "book/order_import/order_parse.h"
#include "book/order_import/order_settings.h"
#include "book/order_import/order_sources.h"
#include "store/records.h"
#include "util/ui.h"

namespace vondrel::book {

// ParseDO's flags.
enum ParseFlags : int { kParseMail = 1, kParseFillOrder = 2, kParseExportLine = 4 };

// What the TXT import did.
struct OrderTextImport {
  bool recognised = false;  // a header line was found
  int source = 0;           // its source (3 or 4)
  int dataLines = 0;        // lines read as orders
  int imported = 0;         // orders stored (duplicates not counted)
  bool readError = false;   // the file could not be read to its end
};

class OrderImport {
 public:
  OrderImport(OrderBook& orders, std::vector<store::TAffiliates>& affiliates, std::vector<store::TAffiliates>& offers)
      : orders_(orders), affiliates_(affiliates), offers_(offers) {}
  OrderImport(const OrderImport&) = delete;
  OrderImport& operator=(const OrderImport&) = delete;

  // The four source definitions; the sender addresses are settings.
  OrderSourceDefs sources = BuiltInOrderSources();
  // Country of an IPv4 address (store order) / of a text naming a country
  // by its code or name exactly; empty: none (255).
  std::function<uint8_t(uint32_t ip)> countryOfIp;
  std::function<uint8_t(std::string_view text)> countryOfText;
  // StrToGood2's product dialog for a code of `source` no product has:
  // the name picked or typed. Empty (no window): the code is the name.
  std::function<std::string(int source, const std::string& code)> askProductName;
  // The names of delivery services 1..5 (slot 0 unused) that an own order
  // mail's "delivery: " line may name; the built-in names unless changed.
  std::array<std::string, 6> deliveryServices = BuiltInServiceNames();
  static std::array<std::string, 6> BuiltInServiceNames();
  // Messages (the import's result) and notes (affiliates and offers met);
  // null: nothing is shown.
  util::Ui* ui = nullptr;

  // --- mails ---
  // The source 1..4 whose definition `message` matches (the sender in
  // Return-path, or the subject prefix and name); 0 none. `decodedSubject`
  // loses the prefix and the character after it when a prefix matched.
  int MatchSource(const mail::MimeFields& fields, std::string* decodedSubject) const;
  // MailFiler::recognizeOrder: a message of a registration service (or an
  // own order mail) is filed with its client and its order (duplicates of
  // source, number and name stored once) and linked to both; returns the
  // mail's index. -1, with no table changed: no order mail, or one that
  // names no order number, buyer or address. `tempFolder` as the filer's.
  int32_t RecognizeOrderMail(FilingMessage& m, const std::string& tempFolder);
  // MailFiler::readWebForm: the form parsed by the source-1 labels; the
  // client found by address, else one created from the form. The parsed IP
  // address and cookie go to the client (not saved; the filer saves).
  int32_t ReadWebForm(FilingMessage& m, int32_t client);

  // --- ParseDO and its parts ---
  // ParseDO: `body` (a mail body, or with kParseExportLine one export line)
  // into the dictionary; with kParseFillOrder also into the order book's
  // order being edited (`mailDate` is a mail's date, 0 for a line). True
  // when the buyer's name is not empty.
  bool ParseDO(std::string_view body, std::string_view subject, int flags, int source, double mailDate = 0);
  const OrderParser& parser() const { return parser_; }
  OrderParser& parser() { return parser_; }

  // --- the export file import ---
  // TXT1Click after the file was chosen: reads `path` whole and imports it;
  // shows "Импортированно заказов: N" or "Неизвестный формат данных!" and
  // rebuilds the client lists.
  OrderTextImport ImportOrderFile(const std::string& path);
  // The import of the text of an export file (CR LF lines) without messages.
  OrderTextImport ImportOrderText(std::string_view text);

  // --- products, affiliates, offers ---
  // StrToGood2: the product of code `productId` for `source` (found, named
  // by `name` or the dialog and given the code, or created); -1 without a
  // code.
  int32_t StrToGood2(const std::string& name, const std::string& productId, int source);
  // StrToAffiliate: the entry of `list` named `name` or identified by `id`
  // (its missing part filled in), else a new one; -1 with neither.
  int32_t StrToAffiliate(const std::string& name, const std::string& id, bool affiliate);
  // AffiliateToStr: the entry's text; "" for -1 or a free entry.
  std::string AffiliateToStr(int32_t index, bool affiliate) const;

  OrderBook& orders() { return orders_; }

 private:
  // ParseDO without filling the order.
  bool ParseInto(std::string_view body, std::string_view subject, int flags, int source);
  // The order being edited from the dictionary (ParseDO's flag 2).
  void FillOrder(int flags, int source, std::string_view body, double mailDate);
  // The dictionary names an order number, a buyer or an address.
  bool HasOrderData() const;
  void OwnOrderLines(std::string_view body);
  // The client of the parsed data: found by `address`, its empty contact
  // texts filled; else created with the parsed address. -1 never.
  int32_t ClientForOrder(const std::string& address);
  int32_t CreateClientFromParsed(const std::string& addresses);
  // The client's latest-order fields from the dictionary and the order
  // being edited; saved.
  void UpdateClient(int32_t client, double when, int timeOffset, bool fromMail);
  void Note(const std::string& text) const;
  std::vector<store::TAffiliates>& List(bool affiliate) { return affiliate ? affiliates_ : offers_; }

  OrderBook& orders_;
  std::vector<store::TAffiliates>& affiliates_;
  std::vector<store::TAffiliates>& offers_;
  OrderParser parser_{sources};
};

// Sets `filer`'s recognizeOrder and readWebForm to `import`'s, and its
// web-form kind to entry 7 of the client-state list. Both must outlive
// the filer's use.
void InstallOrderRecognition(MailFiler& filer, OrderImport& import);

}  // namespace vondrel::book
