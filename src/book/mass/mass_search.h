// The search of the address-list dialog over clients and orders: the
// period, the five check-list filters and the history line that records
// them. Texts are cp1251. Interface thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "book/mass/mass_list.h"
#include "util/big_time.h"

namespace vondrel::book {

// A check-list filter: all, or the chosen keys; `text` is what it shows.
struct MassFilter {
  bool all = true;
  std::vector<int32_t> chosen;
  std::string text;  // "" shows as "Все"
  bool Passes(int32_t key) const;
  std::string Text() const;
};

struct MassSearch {
  bool clients = true, orders = true;
  util::BigTime period;  // set up by NewMassSearch: 0 to today, not all
  MassFilter products;   // "Продукт:": goods items of an order's lines
  MassFilter countries;  // "Страна:"
  MassFilter sources;    // "Регистратор:": an order's source
  MassFilter groups;     // "Тип пользователя:": a client's group
  MassFilter folders;    // "Тип заказа:": an order's folder
};

// The search as the dialog starts it: both kinds, the period from 0 to `today`.
MassSearch NewMassSearch(double today);

// "Клиенты" or "Заказы" turned off while the other is off turns the other on.
void SetSearchClients(MassSearch& s, bool on);
void SetSearchOrders(MassSearch& s, bool on);

// "Добавить" of the search panel: the matching clients and orders appended
// (no address), the history line added, the list normalised. Returns the
// number of entries appended before the normalisation.
int AddFromSearch(const ClientBook& book, const MassSearch& search, MassList& list);

}  // namespace vondrel::book
