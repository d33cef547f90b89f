/*
 * Parses the arguments of "order document" and writes the chosen documents of one stored order.
 * ReadOrderDocumentArgs must run first: it separates --out from the two positional arguments,
 * reads ORDER as an integer, and reads KIND as a number, a name from kKindNames or "menu".
 * WriteOrderDocuments then takes the filled OrderDocumentArgs. It looks the order up, finds the
 * installed templates, and hands each kind to ProduceOrderDocument. It prints the path of every
 * file written.
 */
#include "cli/order_document.h"

#include <charconv>
#include <cstdio>

#include "core/folders.h"
#include "documents/document_table.h"
#include "util/cp1251.h"

namespace vondrel::cli {
namespace {

using namespace documents;

// The names KIND takes besides its number, in document order.
const char* const kKindNames[kDocumentCount] = {
    "waybill",        "company-waybill", "tax-invoice", "act",           "contract-act",
    "invoice",        "bank-receipt",    "envelope-to-us", "envelope-from-us", "courier-act",
    "delivery-blank", "delivery-blank-cash", "pickup-request", "goods-list", "guarantee",
};

// KIND is first read as a whole decimal number, and only when it is not one is it looked up by
// name, so "3" and "act" give the same kind. The index must fall inside kKindNames and name an
// entry with a format other than DocumentFormat::None; `kind` is assigned only on success.
bool ReadKind(const std::string& text, DocumentKind& kind) {
  int n = -1;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    for (int i = 0; i < kDocumentCount; ++i)
      if (text == kKindNames[i]) n = i;
  }
  if (n < 0 || n >= kDocumentCount || DocumentEntry(static_cast<DocumentKind>(n)).format == DocumentFormat::None)
    return false;
  kind = static_cast<DocumentKind>(n);
  return true;
}

}  // namespace

const char kOrderDocumentUsage[] =
    "       vondrel-cli [--data DIR] order document ORDER KIND [--out DIR]\n"
    "\n"
    "  document  writes document KIND of order ORDER (its index, as order list\n"
    "        shows) as .docx or .xlsx into the data folder's FileData folder (or\n"
    "        DIR) and prints the file's path. KIND is a number or a name: 0 waybill,\n"
    "        1 company-waybill, 2 tax-invoice, 3 act, 4 contract-act, 5 invoice,\n"
    "        6 bank-receipt, 7 envelope-to-us, 8 envelope-from-us, 9 courier-act,\n"
    "        10 delivery-blank, 11 delivery-blank-cash, 13 goods-list, 14 guarantee;\n"
    "        menu writes the documents \"Create documents\" makes for the order.\n"
    "        An existing file is replaced.\n";

// Reading starts at index 1 because c.args[0] is the subcommand word. "--out" may appear anywhere
// and takes the next argument; every other argument is positional, and there must be exactly two.
int ReadOrderDocumentArgs(const Command& c, OrderDocumentArgs& a) {
  std::vector<std::string> plain;
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i] == "--out") {
      if (i + 1 >= c.args.size()) return UsageError("--out needs a folder", kOrderDocumentUsage);
      a.outDir = c.args[++i];
    } else {
      plain.push_back(c.args[i]);
    }
  }
  if (plain.size() != 2) return UsageError("order document needs ORDER and KIND", kOrderDocumentUsage);
  const std::string& order = plain[0];
  // The whole text must be consumed, so "12a" is refused because r.ptr stops at the 'a'.
  const auto r = std::from_chars(order.data(), order.data() + order.size(), a.order);
  if (r.ec != std::errc() || r.ptr != order.data() + order.size())
    return UsageError("order document needs an order index", kOrderDocumentUsage);
  // "menu" is tested before ReadKind so it is never taken for a kind name; a.kind then keeps its
  // default.
  a.menu = plain[1] == "menu";
  if (!a.menu && !ReadKind(plain[1], a.kind))
    return UsageError("unknown document kind \"" + plain[1] + "\"", kOrderDocumentUsage);
  return kDone;
}

// The order is looked up before the templates are searched, so an unknown order is reported even
// when the templates are missing. The template folder is the one holding doc/README.txt, extended
// by "doc/".
int WriteOrderDocuments(const OrderDocumentArgs& a, const core::HeadlessData& h, const book::OrderBook& orders) {
  const store::TOrders* o = orders.Get(a.order);
  if (!o) return Fail("no order " + std::to_string(a.order) + " in " + h.dataFolder());
  const std::string share = core::ProgramFileFolder(h.environment(), "doc/README.txt");
  if (share.empty()) return Fail("the document templates (doc/) are not installed beside the program");
  // In menu mode the order's own data and the book's lists decide the kinds. Otherwise the list
  // holds only a.kind.
  const std::vector<DocumentKind> kinds = a.menu ? RequestedDocuments(*o, orders.lists) : std::vector{a.kind};
  int result = kDone;
  for (DocumentKind kind : kinds) {
    const DocumentResult r = ProduceOrderDocument(orders, a.order, kind, share + "doc/", a.outDir);
    // A failed document is reported and the loop goes on with the rest, so one bad template does
    // not block the others. The failure code is kept for the exit status.
    if (!r.ok) {
      result = Fail(DocumentName(kind) + ": " + r.error);
      continue;
    }
    std::printf("%s\n", r.path.c_str());
  }
  return result;
}

}  // namespace vondrel::cli
