// vondrel-cli order document ORDER KIND [--out DIR]: the order documents
// written from the command line. Main thread.
#pragma once
#include <string>
#include <vector>

#include "book/order_book.h"
#include "cli/command.h"
#include "core/headless.h"
#include "documents/order_documents.h"

namespace vondrel::cli {

extern const char kOrderDocumentUsage[];

struct OrderDocumentArgs {
  int32_t order = -1;
  bool menu = false;  // KIND "menu": the documents "Создать документы" makes
  documents::DocumentKind kind = documents::kWaybill;
  std::string outDir;  // "" = the data folder's FileData
};

// Reads ORDER KIND [--out DIR] from c.args (after "document"); kDone, or
// kBadUsage after printing the problem.
int ReadOrderDocumentArgs(const Command& c, OrderDocumentArgs& a);

// Writes the documents and prints the path of each; kFailed when the order
// does not exist, the templates are not found or a document failed.
int WriteOrderDocuments(const OrderDocumentArgs& a, const core::HeadlessData& h, const book::OrderBook& orders);

}  // namespace vondrel::cli
