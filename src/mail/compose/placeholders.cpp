/*
 * Fills placeholders in outgoing text. InsertUD builds a slot array indexed by placeholder code:
 * client data first, order data only into empty slots, the order number always from the order, the
 * first address into the email slot and a country name. ResolveAlternatives then settles each
 * "%a%OR%b%" pair against those slots. A single left-to-right pass replaces every known "%name%"
 * by its slot. Known matches names against Placeholders case-sensitively.
 */
#include "mail/compose/placeholders.h"

#include <array>

#include "mail/links.h"

namespace vondrel::mail {
namespace {

// The slot array has kSlots+1 entries, so a code indexes it directly; slot 0 is never filled.
constexpr int kSlots = 85;
constexpr int kEmailSlot = 30;
constexpr int kCountrySlot = 43;

const store::TUsers* ClientAt(const MailStore& store, int32_t i) {
  // An index outside the table, or an entry not in use, gives nullptr, and InsertUD then takes no
  // data from it.
  if (i < 0 || static_cast<size_t>(i) >= store.users.size() || !store.users[static_cast<size_t>(i)].inUse)
    return nullptr;
  return &store.users[static_cast<size_t>(i)];
}
const store::TOrders* OrderAt(const MailStore& store, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= store.orders.size() || !store.orders[static_cast<size_t>(i)].inUse)
    return nullptr;
  return &store.orders[static_cast<size_t>(i)];
}

// The name between "%" signs that is a known placeholder, or nullptr.
const Placeholder* Known(std::string_view bare) {
  for (const Placeholder& p : Placeholders())
    if (p.name.substr(1, p.name.size() - 2) == bare) return &p;
  return nullptr;
}

// Step 3: the "%a%OR%b%" alternatives, each one resolved once.
void ResolveAlternatives(std::string& t, const std::array<std::string, kSlots + 1>& slot) {
  size_t from = 0;
  for (;;) {
    const size_t or_ = t.find("%OR%", from);
    if (or_ == std::string::npos) return;
    // For "Dear %email%OR%name%", "%OR%" is at 11, a's opening "%" at 5 and b's closing "%" at 19,
    // so a is "email" and b is "name".
    const size_t aStart = or_ == 0 ? std::string::npos : t.rfind('%', or_ - 1);
    const size_t bEnd = t.find('%', or_ + 4);
    const std::string_view a = aStart == std::string::npos
                                   ? std::string_view()
                                   : std::string_view(t).substr(aStart + 1, or_ - aStart - 1);
    const std::string_view b = bEnd == std::string::npos ? std::string_view()
                                                         : std::string_view(t).substr(or_ + 4, bEnd - or_ - 4);
    const Placeholder* pa = aStart == std::string::npos ? nullptr : Known(a);
    const Placeholder* pb = bEnd == std::string::npos ? nullptr : Known(b);
    // Only a known a with an empty slot makes b win; b is then kept even when it is unknown.
    if (pa && slot[static_cast<size_t>(pa->code)].empty()) {
      // "%a%OR" goes, "%b%" stays.
      t.erase(aStart, or_ + 3 - aStart);
      from = aStart;
    } else if (pa && pb) {
      // "OR%b%" goes, "%a%" stays.
      t.erase(or_ + 1, bEnd + 1 - (or_ + 1));
      from = or_ + 1;
    } else {
      // With an unknown a or b, both names stay and become neighbours, so "%foo%OR%name%" gives
      // "%foo%%name%".
      t.erase(or_ + 1, 2);  // only the letters "OR"
      // Continuing past the handled point resolves each pair once and never rescans kept text.
      from = or_ + 1;
    }
  }
}

}  // namespace

const std::vector<Placeholder>& Placeholders() {
  // The first number of each entry is the slot that InsertUD fills for that name.
  static const std::vector<Placeholder> p = {
      {1, "%name%"},       {2, "%company%"},  {3, "%city%"},     {4, "%address%"},
      {5, "%phone%"},      {6, "%orderID%"},  {9, "%items%"},    {15, "%firstName%"},
      {16, "%lastName%"},  {17, "%state%"},   {18, "%zip%"},     {24, "%regCode%"},
      {25, "%regName%"},   {26, "%regInfo%"}, {30, "%email%"},   {43, "%country%"},
  };
  return p;
}

const std::vector<std::string_view>& PlaceholderMenu() {
  static const std::vector<std::string_view> m = {
      "%name%", "%firstName%", "%lastName%", "%company%", "%email%", "%country%", "%city%",    "%address%",
      "%phone%", "%items%",    "%state%",    "%zip%",     "",        "%orderID%", "%regCode%", "%regName%",
      "%regInfo%"};
  return m;
}

std::string InsertUD(const MailStore& store, std::string_view text, int32_t client, int32_t order,
                     const CountryNameFn& countryName) {
  const store::TUsers* u = ClientAt(store, client);
  const store::TOrders* o = OrderAt(store, order);
  if (client < 0 && order < 0) return std::string(text);
  std::array<std::string, kSlots + 1> slot;  // slot[code]
  if (u) {
    // Client field c is stored 0-based at data[c-1] and goes to slot c.
    for (int c = 1; c <= store::kUserDataFields; ++c) slot[static_cast<size_t>(c)] = u->data[static_cast<size_t>(c - 1)];
    slot[kEmailSlot] = FormatLinks(store, u->emails, kLinkAddressOnly | kLinkFirstOnly);
  }
  if (o) {
    for (int c = 1; c <= store::kOrderDataFields; ++c)
      if (slot[static_cast<size_t>(c)].empty()) slot[static_cast<size_t>(c)] = o->data[static_cast<size_t>(c - 1)];
    slot[store::kOrderNumber] = o->data[store::kOrderNumber - 1];
  }
  if (countryName) {
    // The order's country is used when an order is given, otherwise the client's; without
    // countryName the slot stays empty.
    if (o) slot[kCountrySlot] = countryName(o->country);
    else if (u) slot[kCountrySlot] = countryName(u->country);
  }
  std::string t(text);
  ResolveAlternatives(t, slot);
  // Step 4: one pass, left to right; inserted text is not searched again.
  std::string out;
  out.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    // A "%" with no closing "%", or around an unknown name, is copied alone. Scanning goes on at
    // the next character, so a closing "%" can open the next name, as in "%foo%%name%".
    if (t[i] == '%') {
      const size_t end = t.find('%', i + 1);
      if (end != std::string::npos) {
        if (const Placeholder* p = Known(std::string_view(t).substr(i + 1, end - i - 1))) {
          out += slot[static_cast<size_t>(p->code)];
          // Scanning resumes after the replacement, so text inserted from the data is never
          // searched again.
          i = end + 1;
          continue;
        }
      }
    }
    out += t[i++];
  }
  return out;
}

}  // namespace vondrel::mail
