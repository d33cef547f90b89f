// Arbitrary bytes as what a registration service sends: the first byte
// picks the road. 0-1: a received message from the RegNow (0) or RegSoft
// (1) sender, whose headers and body are the rest, filed with the order
// recognition installed; 2: the rest as an export file for the TXT import;
// 3: the rest as a notification body parsed straight into the dictionary
// and the order. Nothing may crash or leak, a mail makes at most one order
// and one client, the dictionary and the order's texts stay within their
// bound, and what an import stores is in use and refers to its tables.
// Seeds: a few notification texts and export files (any text will do).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/mail_filing.h"
#include "book/order_book.h"
#include "book/order_import/order_import.h"
#include "mail/mail_store.h"
#include "mail/mime_message.h"

using namespace vondrel;

namespace {

const std::string& Folder() {
  static const std::string dir = [] {
    std::string t = std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                    "/order-import-fuzz-XXXXXX";
    char* made = mkdtemp(t.data());
    if (!made) std::abort();
    const std::string d = std::string(made) + "/";
    for (const char* sub : {"data/", "tmp/"}) ::mkdir((d + sub).c_str(), 0700);
    return d;
  }();
  return dir;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

template <class R>
int InUse(const std::vector<R>& t) {
  int n = 0;
  for (const R& r : t) n += r.inUse == 1;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string root = Folder();
  std::filesystem::remove_all(root + "data/");
  ::mkdir((root + "data/").c_str(), 0700);

  mail::OwnedMailTables tables;
  tables.store.dataFolder = root + "data/";
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  book::GoodsLists goodsLists;
  std::vector<store::TSC> types, states{{"New", 0}};
  std::vector<store::TCompanys> companies;
  book::ClientFolders clientFolders;
  book::OrderFolders orderFolders;
  book::GoodsBook goodsBook(goods, products, goodsLists, types);
  book::ClientBook clients(tables.store, clientFolders);
  book::OrderBook orders(clients, goodsBook, companies, states, orderFolders);
  std::vector<store::TAffiliates> affiliates, offers;
  book::OrderImport import(orders, affiliates, offers);
  import.sources[3].sender1 = "notify@regnow.example";
  import.sources[4].sender1 = "orders@digitalriver.example";
  import.countryOfText = [](std::string_view t) -> uint8_t { return t == "US" ? 1 : 255; };
  import.countryOfIp = [](uint32_t ip) -> uint8_t { return static_cast<uint8_t>(ip % 255); };

  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int road = data[0] % 4;
  if (road <= 1) {
    book::MailFiler filer(clients);
    filer.tempFolder = root + "tmp/";
    book::InstallOrderRecognition(filer, import);
    const std::string message = std::string("Return-path: <") +
                                (road == 0 ? "notify@regnow.example" : "orders@digitalriver.example") + ">\r\n" +
                                std::string(rest);
    mail::MimeMessage m;
    if (!m.ReadBytes(message)) return 0;
    const book::FilingResult r = filer.MessageMail(m, mail::kFolderReceived);
    Check(r.mail >= 0 && static_cast<size_t>(r.mail) < tables.mails.size());
    Check(InUse(tables.orders) <= 1 && InUse(tables.users) <= 1);
    const store::TMails& filed = tables.mails[r.mail];
    Check(filed.order == -1 || (filed.order == 0 && tables.orders[0].inUse == 1));
    Check(filed.order == -1 || filed.client >= 0);
  } else if (road == 2) {
    const book::OrderTextImport r = import.ImportOrderText(rest);
    Check(r.imported <= r.dataLines && InUse(tables.orders) == r.imported);
    Check(r.recognised || (r.dataLines == 0 && tables.users.empty()));
  } else {
    import.ParseDO(rest, {}, book::kParseMail | book::kParseFillOrder, 3 + (size & 1));
    Check(orders.edited.orderFolder == book::kDoneOrders);
  }
  for (const std::string& s : import.parser().dictionary()) Check(s.size() <= book::kMaxParsedText);
  for (const store::TOrders& o : tables.orders) {
    for (const std::string& s : o.data) Check(s.size() <= book::kMaxParsedText);
    Check(o.productIndex < static_cast<int32_t>(products.size()));
    Check(o.affiliateIndex < static_cast<int32_t>(affiliates.size()));
    Check(o.offerIndex < static_cast<int32_t>(offers.size()));
  }
  std::filesystem::remove_all(root + "tmp/");
  ::mkdir((root + "tmp/").c_str(), 0700);
  return 0;
}
