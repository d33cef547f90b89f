/*
 * Binds a data folder's mail files and six record files into one set and loads them for reading or
 * appending. It then builds the goods, client and order books and order recognition over them.
 * With write, Load wraps mail.store.save so a record whose kind has a record file here goes to
 * that file, and other kinds fall through to the mail files' own hook. Books take their lists and
 * settings from the headless Data file. OrderRecognition plugs registry-read senders and, when the
 * country table loads, country lookups into the import.
 */
#include "cli/book_files.h"

#include <chrono>
#include <cstdio>

#include "book/order_import/order_settings.h"
#include "cli/command.h"
#include "core/registry.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "views/colour_list.h"

namespace vondrel::cli {
namespace {

store::BlockStoreOptions Options() {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);  // no second writer to wait for: the lock is held
  return o;
}

}  // namespace

// Each record file is built over a vector that is declared before the stores, so the tables exist
// when the stores take them.
BookFiles::BookFiles(const std::string& folder)
    : mail(folder),
      users(store::kKindUser, folder, store::MakeTable(mail.users), Options()),
      orders(store::kKindOrder, folder, store::MakeTable(mail.orders), Options()),
      goodsFile(store::kKindGood, folder, store::MakeTable(goods), Options()),
      productsFile(store::kKindGood2, folder, store::MakeTable(products), Options()),
      affiliatesFile(store::kKindAffiliate, folder, store::MakeTable(affiliates), Options()),
      offersFile(store::kKindOffer, folder, store::MakeTable(offers), Options()) {}

std::vector<store::BlockStore*> BookFiles::Stores() {
  return {&users, &orders, &goodsFile, &productsFile, &affiliatesFile, &offersFile};
}

bool BookFiles::Load(util::Ui& ui, bool write, bool refuseDamaged) {
  damaged = mail.Load();
  // Fail returns kFailed, so the comparison yields false after the message is printed; this
  // happens before any file is opened for writing.
  if (refuseDamaged && !damaged.empty())
    return Fail("cannot open the mail files: " + util::Utf8ToCp1251(damaged.front()) + " is damaged") == kDone;
  for (const std::string& path : damaged)
    std::fprintf(stderr, "vondrel-cli: %s is damaged; nothing of it was read\n", path.c_str());
  // For reading only, the record files are read into their tables and the save hook is left as it
  // is.
  if (!write) {
    for (store::BlockStore* s : Stores()) s->LoadFileData();
    return true;
  }
  if (!mail.Open()) return Fail("cannot open the mail files in " + users.DatPath()) == kDone;
  for (store::BlockStore* s : Stores())
    if (!s->Open(ui)) return Fail("cannot open " + s->DatPath()) == kDone;
  // The previous hook is captured by value, so the new one can defer to it without calling itself.
  const mail::SaveRecord mailSave = mail.store.save;
  mail.store.save = [this, mailSave](int kind, int32_t index) {
    for (store::BlockStore* s : Stores()) {
      // The first store of the record's kind takes the record and the call ends there.
      if (s->kind() != kind) continue;
      s->SaveFileData(index);
      return;
    }
    if (mailSave) mailSave(kind, index);
  };
  return true;
}

void BookFiles::Close() {
  for (store::BlockStore* s : Stores()) s->Close();
}

Books::Books(BookFiles& f, core::HeadlessData& h)
    : goods(f.goods, f.products, h.data.folderLists.goodsLists, h.data.colourLists[views::kGoodsTypes]),
      clients(f.mail.store, h.data.folderLists.clientFolders),
      orders(clients, goods, h.data.companies, h.data.colourLists[views::kClientStates],
             h.data.folderLists.orderFolders) {
  // Goods are saved through the mail store's hook, which Load with write routes to the record
  // files.
  goods.save = f.mail.store.save;
  clients.lastNameFirst = h.data.settings[store::kSetLastNameFirst].on != 0;
}

OrderRecognition::OrderRecognition(BookFiles& f, Books& b, core::HeadlessData& h)
    : import(b.orders, f.affiliates, f.offers) {
  // Order senders are set from registry values read by name.
  book::SetOrderSenders(import.sources, [](const std::string& name) { return core::ReadRegistry(name); });
  // Without the country table the import gets no country lookups; the lambdas read this object's
  // countries member.
  if (!h.LoadCountries(countries, false)) return;
  import.countryOfText = [this](std::string_view t) { return book::CountryOfText(countries, t); };
  import.countryOfIp = [this](uint32_t ip) { return logs::IPToCountry(countries, ip); };
}

}  // namespace vondrel::cli
