/*
 * Sets to -1 every index in client histories and mails that points at or past the end of its
 * target table, and counts each one. Negative indices, -1 included, are left as they are, so a
 * second run on the same tables counts zero.
 */
#include "core/record_references.h"

namespace vondrel::core {
namespace {

// -1 in place of an index above `last`; counts it.
void Clip(int32_t& index, size_t count, int& cleared) {
  // An index equal to the count is already past the end: with 3 mails, index 3 is cleared.
  if (index >= 0 && static_cast<size_t>(index) >= count) {
    index = -1;
    ++cleared;
  }
}

}  // namespace

int CleanUpReferences(std::vector<store::TUsers>& users, const std::vector<store::TOrders>& orders,
                      std::vector<store::TMails>& mails) {
  int cleared = 0;
  for (store::TUsers& u : users)
    for (store::TMO& h : u.history) {
      Clip(h.mailIndex, mails.size(), cleared);
      Clip(h.orderIndex, orders.size(), cleared);
    }
  for (store::TMails& m : mails) {
    Clip(m.client, users.size(), cleared);
    Clip(m.order, orders.size(), cleared);
  }
  return cleared;
}

}  // namespace vondrel::core
