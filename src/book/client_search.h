// The search of the client list (view mode 1): find next in the current
// folder tab and the filter into the "Фильтр" tab (folder list 4); an empty
// text lists the clients with news. The workspace registers it for mode 1.
// Interface thread.
#pragma once
#include <functional>
#include <string>

#include "book/client_book.h"
#include "logs/classify/country.h"
#include "views/search_target.h"

namespace vondrel::book {

// SearchData2 for mode 1: the lower-cased `lowerText` occurs in a contact
// text of codes 1..12, the addresses, the country's full or shown name, a
// history entry's text, the subject or attachment names of its mail or the
// number, waybill or notes of its order; or the digits of the text occur in
// the digits of the phone. An empty text matches nothing.
bool ClientMatches(const ClientBook& book, int32_t client, const std::string& lowerText,
                   const logs::CountryTable* countries);

class ClientSearch : public views::SearchTarget {
 public:
  explicit ClientSearch(ClientBook& book) : book_(book) {}

  int FindNext(const views::SearchQuery& query, int tab, int start) override;
  // Every client in use (of the tab's group unless tab 0 or 4) that has
  // news (empty text) or matches; when there is one, the filter list holds
  // them and the client lists are re-sorted.
  int Filter(const views::SearchQuery& query, int tab) override;

  // The country table (null: countries match nothing).
  std::function<const logs::CountryTable*()> countries;

 private:
  const logs::CountryTable* Countries() const { return countries ? countries() : nullptr; }
  ClientBook& book_;
};

}  // namespace vondrel::book
