/*
 * Sets a client's and an order's state from the history kind of an outgoing mail, and clears the
 * new marks of that order's mails. ApplyMailKind checks both records and the kind, writes the
 * state into both, closes the order for a shipped or delivered kind, then calls CheckNowMO before
 * saving both records and rebuilding the lists.
 */
#include "core/mail/mail_send_state.h"

#include "store/kinds.h"

namespace vondrel::core {

void CheckNowMO(mail::MailStore& store, int32_t client, int32_t order) {
  if (client < 0 || static_cast<size_t>(client) >= store.users.size()) return;
  for (const store::TMO& h : store.users[static_cast<size_t>(client)].history) {
    if (h.mailIndex < 0 || static_cast<size_t>(h.mailIndex) >= store.mails.size()) continue;
    store::TMails& m = store.mails[static_cast<size_t>(h.mailIndex)];
    // Mails of the same history that belong to another order, or to none (order -1), keep their
    // mark; a history entry whose index is out of range is skipped.
    if (!m.inUse || !m.unread || m.order != order) continue;
    m.unread = 0;
    store.Save(store::kKindMail, h.mailIndex);
  }
}

bool ApplyMailKind(book::OrderBook& orders, int32_t client, int32_t order, const std::string& kind, double now) {
  book::ClientBook& clients = orders.clients();
  store::TUsers* u = clients.Mutable(client);
  store::TOrders* o = orders.Mutable(order);
  if (!u || !o || kind.empty()) return false;
  const bool processed = kind == orders.StateName(book::kStateProcessed);
  const bool done = kind == orders.StateName(book::kStateShipped) || kind == orders.StateName(book::kStateDelivered);
  if (!processed && !done) return false;
  // Field codes count from 1, so each index is the code less one, as in the copy loop below.
  o->data[store::kState - 1] = kind;
  u->data[store::kState - 1] = kind;
  if (done) {
    o->orderFolder = book::kDoneOrders;
    o->sentDate = now;
    // Name, company, address, phone and fields 13-18 follow the client;
    // city and fields 6-12 stay the order's own.
    for (int code : {1, 2, 4, 5, 13, 14, 15, 16, 17, 18})
      o->data[static_cast<size_t>(code - 1)] = u->data[static_cast<size_t>(code - 1)];
  }
  // Runs for a processed kind too, so a processed order's unread mails also lose their mark.
  CheckNowMO(clients.mailStore(), client, order);
  clients.Save(client);
  orders.Save(order);
  clients.UpdateUsers();
  if (done) orders.UpdateOrders();
  return true;
}

}  // namespace vondrel::core
