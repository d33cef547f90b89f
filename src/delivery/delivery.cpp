/*
 * Asks each delivery service's tracking page whether shipped orders were handed over, and books
 * the answer into the order and its client. UpdateDeliveryStates first collects every order whose
 * state is "Отправлен", then runs CheckOnlineDelivery on each under a progress bar.
 * CheckOnlineDelivery builds the request, fetches the page through FetchPage, reads the hand-over
 * time, sets the state, saves the order and shows a message. The run ends with a report counting
 * the orders checked and found delivered, followed by the data of each client concerned.
 */
#include "delivery/delivery.h"

#include "delivery/services.h"
#include "delivery/tracking.h"
#include "net/transfer.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::delivery {
namespace {

// The page of the request, "" after any failure (time-out, error reply,
// a page longer than the settings allow).
std::string FetchPage(const DeliverySettings& settings, const TrackingRequest& r) {
  std::string page;
  // A request marked as post sends its form data; otherwise the page is read with a GET. Both use
  // the settings' time-out and size limit.
  const net::NetStatus s = r.post ? net::HttpPost(r.url, r.form, page, settings.timeoutMs, settings.maxPage)
                                  : net::HttpGetText(r.url, page, settings.timeoutMs, settings.maxPage);
  return s.ok() ? page : std::string();
}

bool Prepaid(const book::OrderBook& book, const store::TOrders& o) {
  // The order counts as prepaid when no payment methods are listed, or when its method equals the
  // first one listed.
  return book.lists.paymentMethods.empty() || o.data[store::kPaymentMethod - 1] == book.lists.paymentMethods[0];
}

}  // namespace

bool CheckOnlineDelivery(const DeliverySettings& settings, book::OrderBook& book, int32_t client, int32_t order,
                         util::Ui& ui) {
  if (order < 0) return false;
  store::TOrders* o = book.Mutable(order);
  // A waybill of 4 characters or fewer is treated as none, and the order is left untouched.
  if (!o || o->data[store::kWaybill - 1].size() <= 4) return false;
  // Cleared first, so a failed request or an unreadable answer leaves 0 and the call returns
  // false.
  o->deliveredDate = 0;
  TrackingRequest request;
  if (TrackingRequestFor(settings, o->deliveryService, o->data[store::kWaybill - 1], request)) {
    const std::string answer = TrackingAnswer(o->deliveryService, FetchPage(settings, request));
    // Answers shorter than 10 characters are not read for a hand-over time.
    if (answer.size() >= 10) o->deliveredDate = ReadHandOver(answer);
  }
  if (o->deliveredDate == 0) return false;
  std::string& state = o->data[store::kState - 1];
  // A reference into the order, so the client below gets the same state string.
  state = Prepaid(book, *o) ? RU("Вручен") : RU("СПСР");
  book.Save(order);
  ui.MessageBoxOK("function\r\r" + RU("Заказ ") + o->data[store::kOrderNumber - 1] + RU(" вручен ") +
                  HandOverText(o->deliveredDate));
  // A negative client (ClientOf found none) leaves the client records alone.
  if (client >= 0) {
    if (store::TUsers* u = book.clients().Mutable(client)) {
      u->data[store::kState - 1] = state;
      book.clients().Save(client);
    }
  }
  return true;
}

DeliveryRun UpdateDeliveryStates(const DeliverySettings& settings, book::OrderBook& book, util::Ui& ui) {
  DeliveryRun run;
  // Collected before any check, so the bar's total is known; a check changes the state, so it
  // cannot be taken from the loop itself.
  std::vector<int32_t> shipped;
  for (size_t i = 0; i < book.orders().size(); ++i) {
    const store::TOrders* o = book.Get(static_cast<int32_t>(i));
    if (o && o->data[store::kState - 1] == RU("Отправлен")) shipped.push_back(static_cast<int32_t>(i));
  }
  if (shipped.empty()) return run;
  std::string report;
  ui.StartBar(static_cast<int64_t>(shipped.size()));
  for (int32_t order : shipped) {
    const int32_t client = book.ClientOf(order);
    ++run.checked;
    ui.SetStatus(util::chooseText(RU("Проверка доставки: заказ "), "Checking delivery: order ") +
                 book.Get(order)->data[store::kOrderNumber - 1]);
    if (CheckOnlineDelivery(settings, book, client, order, ui)) {
      ++run.delivered;
      // Each delivered order with a client adds that client's data to the final message, after two
      // CRs.
      if (client >= 0) report += "\r\r" + book.clients().GetUserData(client);
    }
    ui.AdvanceBar(1);
  }
  ui.EndBar();
  ui.SetStatus({});
  ui.MessageBoxOK(RU("Проверено: ") + std::to_string(run.checked) + "\r" + RU("Доставлено: ") +
                  std::to_string(run.delivered) + report);
  return run;
}

}  // namespace vondrel::delivery
