// The document table: each document's name, its output file, its template
// and the program kind, and which documents a request names. Pure
// functions; any thread.
#pragma once
#include <string>
#include <vector>

#include "book/order_book.h"
#include "documents/order_documents.h"

namespace vondrel::documents {

enum class DocumentFormat { None, Word, Sheet };

struct TDocumentD {
  const char* name;          // the menu text (UTF-8)
  const char* outputName;    // after the order number and a space (UTF-8); "" = not kept per order
  const char* templateName;  // folder under docx/ or xlsx/ of the templates; "" = from the delivery service
  DocumentFormat format;
};
constexpr int kDocumentCount = 15;

// The entry of `kind`; kinds out of range give the empty pickup entry.
const TDocumentD& DocumentEntry(DocumentKind kind);
// The menu text of `kind` (cp1251).
std::string DocumentName(DocumentKind kind);
// True for the documents kept per order in FileData (0 to 6 and 14).
bool IsStoredDocument(DocumentKind kind);
// The file name (cp1251) a document of `order` gets: number + " " + output
// name for the kept ones; "ООО-100%-" / "ООО-Курьеру-" + `lastName` for the
// delivery blanks; number + " " + the menu text for the others. The
// extension is ".docx" or ".xlsx"; characters a file name cannot hold are
// replaced. "" for a document that is never produced.
std::string DocumentFileName(DocumentKind kind, const store::TOrders& order, const std::string& lastName);

// The delivery blank template of delivery service `service` (0 and 1 share
// the SPSR blank); "" beyond the table.
std::string DeliveryTemplate(uint8_t service);

// The documents "Создать документы" produces for `order`, in number order:
// a source-2 order gets the two acts and the envelope from us; any other
// the goods list, plus the waybill and the guarantee card for the first two
// payment channels, plus the legal-entity waybill and the envelope to us for
// the third, plus the delivery blank unless the payment method is the
// second, else the courier act and the cash-on-delivery blank.
std::vector<DocumentKind> RequestedDocuments(const store::TOrders& order, const book::OrderLists& lists);

}  // namespace vondrel::documents
