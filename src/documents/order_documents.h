// Producing an order's documents from the templates under data/doc: the
// output is kept per order in the data folder's FileData folder. Interface
// thread.
#pragma once
#include <cstdint>
#include <string>

#include "book/order_book.h"
#include "util/ui.h"

namespace vondrel::documents {

// The documents of the document menu, in its order.
enum DocumentKind : int {
  kWaybill = 0, kWaybillCompany, kTaxInvoice, kServiceAct, kServiceActContract, kInvoice, kBankReceipt,
  kEnvelopeToUs, kEnvelopeFromUs, kCourierAct, kDeliveryBlank, kDeliveryBlankCash, kPickupRequest, kGoodsList,
  kGuarantee,
};

struct DocumentResult {
  bool ok = false;
  std::string path;    // the file written (also when kept nowhere)
  std::string error;   // for the status line when !ok
};

// Writes document `kind` of stored order `order` into `outDir` (the data
// folder's FileData folder when empty). Fails, with nothing half-written
// left under the output name, when the template is missing or unreadable.
DocumentResult ProduceOrderDocument(const book::OrderBook& book, int32_t order, DocumentKind kind,
                                    const std::string& templateDir, const std::string& outDir);

}  // namespace vondrel::documents
