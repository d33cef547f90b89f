// vondrel-cli order track [ORDER]: the tracking check of one order, or of
// every shipped order ("Обновить состояние доставки").
#include <charconv>
#include <cstdio>

#include "book/order_book.h"
#include "cli/book_files.h"
#include "cli/command.h"
#include "core/registry.h"
#include "delivery/delivery.h"
#include "delivery/tracking.h"
#include "store/kinds.h"
#include "util/cp1251.h"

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

// Get is dereferenced unchecked, so callers pass only indices that Get has already accepted. The
// data fields are indexed by their kind constant minus one. The number and the state are converted
// from CP1251 for the terminal.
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
  // c.args[0] is "track", so at most one more argument is allowed. Omitting it leaves order at -1,
  // which selects every shipped order.
  if (c.args.size() > 2) return UsageError("order track takes at most one order", kUsage);
  if (c.args.size() == 2) {
    const std::string& a = c.args[1];
    const auto r = std::from_chars(a.data(), a.data() + a.size(), order);
    // Negative indices are refused here because -1 is the "all shipped" marker.
    if (r.ec != std::errc() || r.ptr != a.data() + a.size() || order < 0)
      return UsageError("order track needs an order index", kUsage);
  }
  core::HeadlessData h(ui);
  if (!OpenData(h, c, true)) return kFailed;
  BookFiles f(h.dataFolder());
  if (!f.Load(ui, true)) return kFailed;
  Books b(f, h);
  book::OrderBook& orders = b.orders;
  delivery::DeliverySettings settings;
  delivery::LoadDeliverySettings(settings, core::ReadRegistry);
  // One order is checked even if it is not in the "Отправлен" state. Its client is passed, so a
  // hand-over found can be booked into both.
  if (order >= 0) {
    if (!orders.Get(order)) return Fail("no order " + std::to_string(order) + " in " + h.dataFolder());
    delivery::CheckOnlineDelivery(settings, orders, orders.ClientOf(order), order, ui);
    PrintOrder(orders, order);
    return kDone;
  }
  // The shipped orders are collected before UpdateDeliveryStates runs, because a hand-over moves
  // an order out of "Отправлен". Listing afterwards would leave out exactly the orders just
  // delivered.
  std::vector<int32_t> shipped;
  for (size_t i = 0; i < orders.orders().size(); ++i) {
    const store::TOrders* o = orders.Get(static_cast<int32_t>(i));
    if (o && o->data[store::kState - 1] == RU("Отправлен")) shipped.push_back(static_cast<int32_t>(i));
  }
  const delivery::DeliveryRun run = delivery::UpdateDeliveryStates(settings, orders, ui);
  for (int32_t i : shipped) PrintOrder(orders, i);
  // The totals come from the run itself, not from the printed list.
  std::printf("checked %d, delivered %d\n", run.checked, run.delivered);
  return kDone;
}

}  // namespace vondrel::cli
