// Producing an order's documents from the templates under data/doc: the
// output is kept per order in the data folder's FileData folder. Interface
// thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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

// --- Beyond the agreed seam -------------------------------------------------

// `templateDir` above is the "doc/" folder of the program's tables: it holds
// docx/<template>/ and xlsx/<template>/ with the parts of each template and
// docx/_common/, xlsx/_common/ with the parts they share. A selling company
// with a document folder ("Файлы:") named F takes its templates from the
// sibling folder "docF/" where that folder has them.

// ProduceOrderDocument on a given day (`today`, a day count): the documents
// not kept per order go to `otherDir` when it is not empty (the temporary
// folder in the window), else to the output folder.
DocumentResult ProduceOrderDocumentOn(const book::OrderBook& book, int32_t order, DocumentKind kind,
                                      const std::string& templateDir, const std::string& outDir,
                                      const std::string& otherDir, double today);

// The data folder's "FileData/" folder of `book`'s tables.
std::string FileDataFolder(const book::OrderBook& book);

// The path of the kept document `kind` of `order` in `outDir` (FileData
// when empty), whether it exists or not; "" for an order not in use or a
// document that is not kept per order.
std::string StoredDocumentPath(const book::OrderBook& book, int32_t order, DocumentKind kind,
                               const std::string& outDir = {});

// "Открыть документы": the kept documents (0 to 6 and 14) of `order` whose
// file exists, in number order.
std::vector<DocumentKind> ExistingDocuments(const book::OrderBook& book, int32_t order);

// "Создать документы" for `order`: every document of RequestedDocuments in
// number order. A kept document whose file exists is produced again only
// when the user answers "Yes" to "<file> уже существует. Создать заново?";
// "No" opens the stored file. `open` is called with each file produced or
// kept (the window opens it with the desktop's program; tests record it).
// Documents whose template fails are skipped; their reasons are shown in
// the status line. Returns the number of files handed to `open`.
int ProduceDocuments(const book::OrderBook& book, int32_t order, const std::string& templateDir,
                     const std::string& tempDir, util::Ui& ui, const std::function<void(const std::string&)>& open);

}  // namespace vondrel::documents
