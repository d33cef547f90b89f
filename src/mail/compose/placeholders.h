// The placeholder fill of outgoing mail (InsertUD): "%name%" and its kin
// replaced by the data of a client and an order, and "%a%OR%b%" pairs.
// Texts are cp1251. Reads the store; interface thread (or any thread that
// holds the tables still).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "mail/mail_store.h"

namespace vondrel::mail {

// The name of country `country` of the country table; empty without one.
using CountryNameFn = std::function<std::string(uint8_t country)>;

struct Placeholder {
  int code;               // the slot, a data code 1..43
  std::string_view name;  // with its "%" signs
};
// The sixteen placeholders that the fill knows, in slot order.
const std::vector<Placeholder>& Placeholders();
// The placeholders of the compose window's menu, in menu order; "" marks a
// separator.
const std::vector<std::string_view>& PlaceholderMenu();

// Fills `text` for client `client` and order `order` (-1 none; an index
// outside its table or free counts as none). Unchanged when both are none.
// Replacements are not searched again, so data holding "%name%" stays.
std::string InsertUD(const MailStore& store, std::string_view text, int32_t client, int32_t order,
                     const CountryNameFn& countryName = {});

}  // namespace vondrel::mail
