/*
 * Maps a kind number to its record name, giving an empty string for any number outside 0..14.
 */
#include "store/kinds.h"

#include <array>

namespace vondrel::store {

const std::string& KindName(int kind) {
  static const std::array<std::string, kKindCount> names = {
      "Mail", "User", "Order", "Link", "Attachment", "Affiliate", "Offer", "Good2",
      "Good", "Referer", "Note", "Data", "Line", "Money", "Price"};
  // A static empty string keeps the returned reference valid.
  static const std::string none;
  return kind >= 0 && kind < kKindCount ? names[kind] : none;
}

}  // namespace vondrel::store
