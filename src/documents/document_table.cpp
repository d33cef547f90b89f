/*
 * Lists the documents in a fixed table indexed by DocumentKind, giving each one's menu name,
 * output name, template folder and format. DocumentEntry maps kinds out of range to the
 * pickup-request row, whose format None makes DocumentFileName return "". The table's strings are
 * UTF-8 and are turned into cp1251 for names and menus. RequestedDocuments picks kinds by where
 * the order's payment channel and method stand in the order lists.
 */
#include "documents/document_table.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/text.h"

namespace vondrel::documents {
namespace {

using F = DocumentFormat;

// Row position is the kind's value, since DocumentEntry indexes directly: moving or inserting a
// row shifts every kind after it.
const TDocumentD kTable[kDocumentCount] = {
    {"Накладная", "накладная", "nakladna", F::Word},
    {"Накладная юр.лицу", "накладная", "nakladna", F::Sheet},
    {"Счет-Фактура", "счет-фактура", "schetfactura", F::Sheet},
    {"Акт сдачи-приемки услуг", "акт", "akt", F::Word},
    {"Акт сдачи-приемки услуг по договору", "акт по договору", "akt-dogovor", F::Word},
    {"Счет", "счет", "schet", F::Word},
    {"Квитанция Cбербанк", "сбербанк квитанция", "sberbank", F::Word},
    {"Конверт к нам", "", "convert", F::Word},
    {"Конверт от нас", "", "convertuser", F::Word},
    {"Акт СПСР (курьеру)", "", "cpcrapmc", F::Word},
    {"Бланк доставки", "", "", F::Word},
    {"Бланк доставки (оплата курьеру)", "", "cpcrmoney", F::Word},
    {"Заявка на забор - PonyExpress", "", "", F::None},
    {"Список товаров", "", "spisok", F::Word},
    {"Гарантия", "гарантийный талон", "garan", F::Word},
};

// Indexed by delivery service number; services 0 and 1 share a template.
const char* const kDeliveryTemplates[] = {"cpcr100", "cpcr100", "ems", "pony", "region", "pochta"};

// A list shorter than i + 1 never matches, so a missing channel or method picks nothing.
bool Is(const std::string& a, const std::vector<std::string>& list, size_t i) { return i < list.size() && a == list[i]; }

}  // namespace

const TDocumentD& DocumentEntry(DocumentKind kind) {
  return kind >= 0 && kind < kDocumentCount ? kTable[kind] : kTable[kPickupRequest];
}

std::string DocumentName(DocumentKind kind) { return util::Utf8ToCp1251(DocumentEntry(kind).name); }

bool IsStoredDocument(DocumentKind kind) { return (kind >= kWaybill && kind <= kBankReceipt) || kind == kGuarantee; }

std::string DocumentFileName(DocumentKind kind, const store::TOrders& order, const std::string& lastName) {
  const TDocumentD& d = DocumentEntry(kind);
  if (d.format == F::None) return {};
  const std::string& number = order.data[store::kOrderNumber - 1];
  std::string name;
  // The blanks are named by the last name; two orders of the same client thus give the same file
  // name.
  if (kind == kDeliveryBlank) name = RU("ООО-100%-") + lastName;
  else if (kind == kDeliveryBlankCash) name = RU("ООО-Курьеру-") + lastName;
  else name = number + " " + util::Utf8ToCp1251(*d.outputName ? d.outputName : d.name);
  // DeleteFileChar is applied to the name only, before the extension is added.
  return util::DeleteFileChar(name) + (d.format == F::Sheet ? ".xlsx" : ".docx");
}

std::string DeliveryTemplate(uint8_t service) {
  return service < std::size(kDeliveryTemplates) ? kDeliveryTemplates[service] : "";
}

std::vector<DocumentKind> RequestedDocuments(const store::TOrders& order, const book::OrderLists& lists) {
  std::vector<DocumentKind> kinds;
  // Own-service orders get only these three documents, whatever their payment fields.
  if (order.source == book::kOwnService) return {kServiceAct, kServiceActContract, kEnvelopeFromUs};
  const std::string& channel = order.data[store::kPaymentChannel - 1];
  const std::string& method = order.data[store::kPaymentMethod - 1];
  kinds.push_back(kGoodsList);
  if (Is(channel, lists.paymentChannels, 0) || Is(channel, lists.paymentChannels, 1)) {
    kinds.push_back(kWaybill);
    kinds.push_back(kGuarantee);
  }
  if (Is(channel, lists.paymentChannels, 2)) {
    kinds.push_back(kWaybillCompany);
    kinds.push_back(kEnvelopeToUs);
  }
  // Any method but the second, an empty one included, gets the plain delivery blank.
  if (!Is(method, lists.paymentMethods, 1)) {
    kinds.push_back(kDeliveryBlank);
  } else {
    kinds.push_back(kCourierAct);
    kinds.push_back(kDeliveryBlankCash);
  }
  // The goods list is pushed first but has a high kind, so sorting puts the result in kind order.
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

}  // namespace vondrel::documents
