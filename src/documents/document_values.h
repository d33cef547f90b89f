// What goes into the places of each document: the document lines, the
// client's legal entity, the envelope address split, the long date and the
// values of every document kind. Pure functions over the given records
// (texts cp1251 in, UTF-8 out in DocumentPlaces); any thread.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "book/goods_book.h"
#include "book/order_book.h"
#include "documents/order_documents.h"
#include "documents/places.h"
#include "store/records.h"

namespace vondrel::documents {

// One line of a document (cp1251 texts).
struct DocumentLine {
  std::string name, serial;
  int32_t goodsIndex = -1;
  int32_t quantity = 0;
  double price = 0, total = 0;
};
// The order's goods lines; unless `goodsOnly`, then the cash-on-delivery
// surcharge line (payment method not the first) and the delivery line
// (deliveryPrice >= 0), each with quantity 1.
std::vector<DocumentLine> DocumentLines(const store::TOrders& order, const book::OrderLists& lists, bool goodsOnly);

// The client's legal entity used in documents (all empty without one).
struct LegalEntity {
  std::string name, phone, zip, address, bank, taxNumber, okpo, director;
  // zip, then ", " + address when the address is set.
  std::string AddressText() const;
  // The director line up to "(", trimmed; the text between "(" and ")";
  // the text after the first ",", trimmed.
  std::string DirectorName() const;
  std::string DirectorTitle() const;
  std::string DirectorAuthority() const;
};
LegalEntity LegalEntityOf(const store::TUsers* client);

// An envelope address cut for a line of `limit` characters: shorter texts
// stay whole; otherwise cut after the last space or comma found scanning
// back from the limit (at the limit when there is none).
std::pair<std::string, std::string> SplitEnvelopeAddress(const std::string& address, size_t limit);

// "17 декабря 2026 г." (cp1251).
std::string LongDate(double date);

// The line before which the legal-entity waybill breaks its first page
// (1-based; 0 none): the first line n where tall rows so far + n exceed 8
// and either exceed 16 or n is the last line.
int WaybillPageBreak(const std::vector<bool>& tallLines);

// Everything a document reads.
struct DocumentInput {
  const store::TOrders* order = nullptr;  // required
  const store::TUsers* client = nullptr;  // the order's client, may be null
  std::string displayName;                // cp1251: the client's display name, else the order's name
  std::string sellerName;                 // cp1251: the selling company
  book::OrderLists lists;
  const std::vector<store::TGoods>* goods = nullptr;  // for origin country and customs number
  double today = 0;
  double invoiceDate = 0;  // date of the order's stored invoice; 0 when there is none
};

// The places of document `kind` of in.order.
DocumentPlaces DocumentValues(DocumentKind kind, const DocumentInput& in);

}  // namespace vondrel::documents
