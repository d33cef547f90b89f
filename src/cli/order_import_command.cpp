// vondrel-cli order import FILE...: the "TXT" import of registration-service
// export files into the clients and orders of the data folder.
#include <cstdio>
#include <memory>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/order_book.h"
#include "book/order_import/order_import.h"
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

// The files an import writes besides the mail files: clients, orders,
// goods, products, affiliates and offers.
struct ImportFiles {
  explicit ImportFiles(const std::string& folder) : mail(folder) {
    auto add = [&](int kind, std::unique_ptr<store::RecordTable> table) {
      store::BlockStoreOptions o;
      o.startPause = std::chrono::milliseconds(0);  // the lock is held: no second writer
      stores.push_back(std::make_unique<store::BlockStore>(kind, folder, std::move(table), o));
    };
    add(store::kKindUser, store::MakeTable(mail.users));
    add(store::kKindOrder, store::MakeTable(mail.orders));
    add(store::kKindGood, store::MakeTable(goods));
    add(store::kKindGood2, store::MakeTable(products));
    add(store::kKindAffiliate, store::MakeTable(affiliates));
    add(store::kKindOffer, store::MakeTable(offers));
  }
  // Reads and opens every file; false after printing which one failed.
  bool Open(util::Ui& ui) {
    for (const std::string& path : mail.Load())
      std::fprintf(stderr, "vondrel-cli: %s is damaged; nothing of it was read\n", path.c_str());
    if (!mail.Open()) return Fail("cannot open the mail files") == kDone;
    for (auto& s : stores)
      if (!s->Open(ui)) return Fail("cannot open " + s->DatPath()) == kDone;
    const mail::SaveRecord mailSave = mail.store.save;
    mail.store.save = [this, mailSave](int kind, int32_t index) {
      for (auto& s : stores) {
        if (s->kind() != kind) continue;
        s->SaveFileData(index);
        return;
      }
      if (mailSave) mailSave(kind, index);
    };
    return true;
  }
  void Close() {
    for (auto& s : stores) s->Close();
  }

  mail::MailFiles mail;
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  std::vector<store::TAffiliates> affiliates, offers;
  std::vector<std::unique_ptr<store::BlockStore>> stores;
};

}  // namespace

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
  ImportFiles f(h.dataFolder());
  if (!f.Open(ui)) return kFailed;
  book::GoodsBook goods(f.goods, f.products, h.data.folderLists.goodsLists, h.data.colourLists[views::kGoodsTypes]);
  goods.save = f.mail.store.save;
  book::ClientBook clients(f.mail.store, h.data.folderLists.clientFolders);
  clients.lastNameFirst = h.data.settings[store::kSetLastNameFirst].on != 0;
  book::OrderBook orders(clients, goods, h.data.companies, h.data.colourLists[views::kClientStates],
                         h.data.folderLists.orderFolders);
  book::OrderImport import(orders, f.affiliates, f.offers);
  logs::CountryTable countries;
  if (h.LoadCountries(countries, false)) {
    import.countryOfText = [&](std::string_view t) { return book::CountryOfText(countries, t); };
    import.countryOfIp = [&](uint32_t ip) { return logs::IPToCountry(countries, ip); };
  }
  bool failed = false;
  for (const std::string& file : files) {
    const book::OrderTextImport r = import.ImportOrderFile(file);
    if (r.readError && !r.recognised) {
      Fail("cannot read " + file);
      failed = true;
    } else if (!r.recognised) {
      Fail(file + ": unknown data format (no header line of RegNow or RegSoft column keys)");
      failed = true;
    } else {
      std::printf("%s\t%s\t%d\t%d\n", file.c_str(), r.source == book::kRegNow ? "RegNow" : "RegSoft", r.dataLines,
                  r.imported);
    }
  }
  orders.UpdateOrders();
  clients.UpdateUsers();
  f.Close();
  if (!SaveData(h)) return kFailed;
  return failed ? kFailed : kDone;
}

}  // namespace vondrel::cli
