// What storing an outgoing mail of a given history kind does to its client
// and order (the compose window's save calls it when the mail has both):
// the kind of client-state entry 1 (processed) becomes the state of both;
// entries 2 and 3 (shipped, delivered) also move the order to "Выполненные"
// with its sent date and the client's contact data. Interface thread.
#pragma once
#include <cstdint>
#include <string>

#include "book/order_book.h"
#include "mail/mail_store.h"

namespace vondrel::core {

// Applies `kind` to client `client` and order `order` at day count `now`;
// saves both and rebuilds the client (and order) lists. False, and nothing
// changed, when either is not in use or the kind is none of entries 1-3.
bool ApplyMailKind(book::OrderBook& orders, int32_t client, int32_t order, const std::string& kind, double now);

// CheckNowMO: every unread mail of the client's history that belongs to
// `order` loses its new mark (saved).
void CheckNowMO(mail::MailStore& store, int32_t client, int32_t order);

}  // namespace vondrel::core
