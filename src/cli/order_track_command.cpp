// vondrel-cli order track [ORDER]: the tracking check of one order, or of
// every shipped order ("Обновить состояние доставки").
#include <charconv>
#include <cstdio>

#include "book/client_book.h"
#include "book/goods_book.h"
#include "book/order_book.h"
#include "cli/command.h"
#include "core/registry.h"
#include "delivery/delivery.h"
#include "delivery/tracking.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "views/colour_list.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] order track [ORDER]\n"
    "\n"
    "  Asks the delivery service's tracking page whether the parcel of order\n"
    "  ORDER was handed over; without ORDER, of every order in the state\n"
    "  \"Отправлен\". A hand-over found is booked into the order (state \"Вручен\",\n"
    "  or \"СПСР\" when the courier collects the money) and into its client.\n"
    "  Prints per order its index, number and \"delivered <time>\" or \"not\n"
    "  delivered\". The tracking hosts are the DeliveryTrack... settings of\n"
    "  Vondrel.ini (see README).\n";

// The clients, orders and goods of the data folder, opened for appending.
struct TrackFiles {
  explicit TrackFiles(const std::string& folder)
      : mail(folder),
        users(store::kKindUser, folder, store::MakeTable(mail.users), Options()),
        orders(store::kKindOrder, folder, store::MakeTable(mail.orders), Options()),
        goodsFile(store::kKindGood, folder, store::MakeTable(goods), Options()) {}
  static store::BlockStoreOptions Options() {
    store::BlockStoreOptions o;
    o.startPause = std::chrono::milliseconds(0);  // the single-copy lock is held
    return o;
  }
  bool Open(util::Ui& ui) {
    for (const std::string& path : mail.Load())
      std::fprintf(stderr, "vondrel-cli: %s is damaged; nothing of it was read\n", path.c_str());
    if (!mail.Open()) return Fail("cannot open the mail files in " + users.DatPath()) == kDone;
    for (store::BlockStore* s : {&users, &orders, &goodsFile})
      if (!s->Open(ui)) return Fail("cannot open " + s->DatPath()) == kDone;
    const mail::SaveRecord mailSave = mail.store.save;
    mail.store.save = [this, mailSave](int kind, int32_t index) {
      if (kind == store::kKindUser) users.SaveFileData(index);
      else if (kind == store::kKindOrder) orders.SaveFileData(index);
      else if (kind == store::kKindGood) goodsFile.SaveFileData(index);
      else if (mailSave) mailSave(kind, index);
    };
    return true;
  }
  ~TrackFiles() {
    for (store::BlockStore* s : {&users, &orders, &goodsFile}) s->Close();
  }

  mail::MailFiles mail;
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  store::BlockStore users, orders, goodsFile;
};

void PrintOrder(const book::OrderBook& orders, int32_t order) {
  const store::TOrders& o = *orders.Get(order);
  const std::string result = o.deliveredDate != 0 ? "delivered " + delivery::HandOverText(o.deliveredDate)
                                                  : std::string("not delivered");
  std::printf("%d\t%s\t%s\t%s\n", order, util::Cp1251ToUtf8(o.data[store::kOrderNumber - 1]).c_str(), result.c_str(),
              util::Cp1251ToUtf8(o.data[store::kState - 1]).c_str());
}

}  // namespace

int OrderTrackCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  int32_t order = -1;
  if (c.args.size() > 2) return UsageError("order track takes at most one order", kUsage);
  if (c.args.size() == 2) {
    const std::string& a = c.args[1];
    const auto r = std::from_chars(a.data(), a.data() + a.size(), order);
    if (r.ec != std::errc() || r.ptr != a.data() + a.size() || order < 0)
      return UsageError("order track needs an order index", kUsage);
  }
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true)) return kFailed;
  TrackFiles f(h.dataFolder());
  if (!f.Open(ui)) return kFailed;
  book::GoodsBook goods(f.goods, f.products, h.data.folderLists.goodsLists, h.data.colourLists[views::kGoodsTypes]);
  book::ClientBook clients(f.mail.store, h.data.folderLists.clientFolders);
  book::OrderBook orders(clients, goods, h.data.companies, h.data.colourLists[views::kClientStates],
                         h.data.folderLists.orderFolders);
  delivery::DeliverySettings settings;
  delivery::LoadDeliverySettings(settings, core::ReadRegistry);
  if (order >= 0) {
    if (!orders.Get(order)) return Fail("no order " + std::to_string(order) + " in " + h.dataFolder());
    delivery::CheckOnlineDelivery(settings, orders, orders.ClientOf(order), order, ui);
    PrintOrder(orders, order);
    return kDone;
  }
  std::vector<int32_t> shipped;
  for (size_t i = 0; i < orders.orders().size(); ++i) {
    const store::TOrders* o = orders.Get(static_cast<int32_t>(i));
    if (o && o->data[store::kState - 1] == RU("Отправлен")) shipped.push_back(static_cast<int32_t>(i));
  }
  const delivery::DeliveryRun run = delivery::UpdateDeliveryStates(settings, orders, ui);
  for (int32_t i : shipped) PrintOrder(orders, i);
  std::printf("checked %d, delivered %d\n", run.checked, run.delivered);
  return kDone;
}

}  // namespace vondrel::cli
