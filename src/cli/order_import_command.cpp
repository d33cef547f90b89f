// vondrel-cli order import FILE...: the "TXT" import of registration-service
// export files into the clients and orders of the data folder.
#include <cstdio>
#include <memory>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/order_book.h"
#include "book/order_import/order_import.h"
#include "cli/book_files.h"
#include "cli/command.h"
#include "logs/classify/country.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "views/colour_list.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] order import FILE...\n"
    "\n"
    "  imports registration-service export files (RegNow or RegSoft, one order\n"
    "  a line after a header line of column keys): each order with its client\n"
    "  (found by e-mail address or created), product, affiliate and offer. An\n"
    "  order already stored (same source, number and name) is not stored again,\n"
    "  but its client is brought up to date. Prints per file the number of\n"
    "  orders imported; a file without a known header fails. A product code\n"
    "  no product has gives a new product named by the code.\n";

}  // namespace

// Every argument after "import" must be a file, and any "--" argument is refused before the data
// folder is opened. The import runs once per file. UpdateOrders, UpdateUsers, Close and SaveData
// then run once after all files, including when some files failed, so the orders of the good files
// are kept.
int OrderImportCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  std::vector<std::string> files;
  for (size_t i = 1; i < c.args.size(); ++i) {
    if (c.args[i].starts_with("--")) return UsageError("unknown option \"" + c.args[i] + "\"", kUsage);
    files.push_back(c.args[i]);
  }
  if (files.empty()) return UsageError("order import needs at least one file", kUsage);
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true)) return kFailed;
  BookFiles f(h.dataFolder());
  if (!f.Load(ui, true)) return kFailed;
  Books b(f, h);
  OrderRecognition recognition(f, b, h);
  book::OrderBook& orders = b.orders;
  book::OrderImport& import = recognition.import;
  bool failed = false;
  for (const std::string& file : files) {
    const book::OrderTextImport r = import.ImportOrderFile(file);
    // A read error is reported as such only when no header was recognised. A file that was
    // recognised despite a read error still gets its counts line.
    if (r.readError && !r.recognised) {
      Fail("cannot read " + file);
      failed = true;
    } else if (!r.recognised) {
      Fail(file + ": unknown data format (no header line of RegNow or RegSoft column keys)");
      failed = true;
    } else {
      // One tab-separated line per file: path, detected source, data lines read and orders
      // imported, e.g. "a.txt RegNow 40 38" when two orders were already stored.
      std::printf("%s\t%s\t%d\t%d\n", file.c_str(), r.source == book::kRegNow ? "RegNow" : "RegSoft", r.dataLines,
                  r.imported);
    }
  }
  orders.UpdateOrders();
  b.clients.UpdateUsers();
  f.Close();
  if (!SaveData(h)) return kFailed;
  // A failed save outranks everything; otherwise any failed file makes the exit code kFailed.
  return failed ? kFailed : kDone;
}

}  // namespace vondrel::cli
