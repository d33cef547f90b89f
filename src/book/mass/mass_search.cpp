/*
 * Runs the address-list dialog's search over a client book and appends the matches to a mass list.
 * Each check-list filter passes every key when `all` is set, and otherwise only the keys in
 * `chosen`. NewMassSearch sets up the period, and the two toggles make sure clients or orders
 * stays on. AddFromSearch walks the users first and then the mail store's orders, appends an entry
 * for each match and writes one history line that describes the filters. It then normalises the
 * list.
 */
#include "book/mass/mass_search.h"

#include <algorithm>

#include "util/cp1251.h"

namespace vondrel::book {

bool MassFilter::Passes(int32_t key) const {
  // With `all` set the key is not checked; with `all` false and nothing chosen, no key passes.
  return all || std::find(chosen.begin(), chosen.end(), key) != chosen.end();
}

std::string MassFilter::Text() const { return text.empty() ? RU("Все") : text; }

MassSearch NewMassSearch(double today) {
  MassSearch s;
  // The period's `all` is cleared and the range runs from 0 to `today`, so a new search limits by
  // date from the start.
  s.period.all = 0;
  s.period.from = 0;
  s.period.to = today;
  return s;
}

void SetSearchClients(MassSearch& s, bool on) {
  s.clients = on;
  // Turning clients off while orders is also off forces orders back on, so a search always covers
  // at least one kind. SetSearchOrders keeps the same rule the other way round.
  if (!on && !s.orders) s.orders = true;
}

void SetSearchOrders(MassSearch& s, bool on) {
  s.orders = on;
  if (!on && !s.clients) s.clients = true;
}

namespace {

// The product filter: set to all, an order with at least one goods line
// passes; else one of its lines must name a chosen goods item.
bool ProductsPass(const MassFilter& f, const store::TOrders& o) {
  if (f.all) return !o.lines.empty();
  return std::any_of(o.lines.begin(), o.lines.end(),
                     [&](const store::TOrderGood& l) { return f.Passes(l.goodsIndex); });
}

// A record without a country (255) passes only a country filter set to all.
bool CountryPasses(const MassFilter& f, uint8_t country) { return f.all || (country != 255 && f.Passes(country)); }

}  // namespace

int AddFromSearch(const ClientBook& book, const MassSearch& s, MassList& list) {
  int added = 0;
  // Clients are appended before orders, each by its index in users(). Within the appended run,
  // client entries therefore come first.
  if (s.clients) {
    const std::vector<store::TUsers>& users = book.users();
    for (size_t i = 0; i < users.size(); ++i) {
      const store::TUsers& u = users[i];
      if (!u.inUse || !util::CheckBigTime(s.period, u.registered) || !CountryPasses(s.countries, u.country) ||
          !s.groups.Passes(u.group))
        continue;
      list.entries.push_back(ClientEntry(static_cast<int32_t>(i)));
      ++added;
    }
  }
  if (s.orders) {
    const std::vector<store::TOrders>& orders = book.mailStore().orders;
    for (size_t i = 0; i < orders.size(); ++i) {
      const store::TOrders& o = orders[i];
      if (!o.inUse || !util::CheckBigTime(s.period, o.created) || !CountryPasses(s.countries, o.country) ||
          !s.folders.Passes(o.orderFolder) || !s.sources.Passes(o.source) || !ProductsPass(s.products, o))
        continue;
      list.entries.push_back(OrderEntry(static_cast<int32_t>(i)));
      ++added;
    }
  }
  // Each filter part starts on a new line of the history text, after a carriage return and five
  // spaces.
  const std::string indent = "\r     ";
  std::string line = RU("Добавление из поиска:") + indent + RU("За время: ") + util::BigTimeToStr(s.period, 0) +
                     indent + RU("Страны: ") + s.countries.Text();
  // Only the filters of the kinds that were searched are recorded: the group for clients; the
  // folder, product and source for orders.
  if (s.clients) line += indent + RU("Тип пользователя: ") + s.groups.Text();
  if (s.orders)
    line += indent + RU("Тип заказа: ") + s.folders.Text() + indent + RU("Продукт: ") + s.products.Text() + indent +
            RU("Регистратор: ") + s.sources.Text();
  AddSL(list.history, line);
  Normalise(book, list);
  // The count is taken before Normalise runs, so it can differ from the number of entries the list
  // keeps.
  return added;
}

}  // namespace vondrel::book
