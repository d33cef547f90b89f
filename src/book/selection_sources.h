// The entries of the report selections that name the order book's lists:
// kind 2 the affiliates, 3 the offers, 5 the order sources, 7 the client
// groups, 8 the order folders (kinds 0 and 1 are in goods_selection.h).
// Interface thread.
#pragma once
#include <string>
#include <vector>

#include "store/records.h"
#include "views/choice_list.h"

namespace vondrel::book {

constexpr int kSelectionAffiliates = 2;
constexpr int kSelectionOffers = 3;
constexpr int kSelectionOrderSources = 5;
constexpr int kSelectionClientGroups = 7;
constexpr int kSelectionOrderFolders = 8;

// The text of an affiliate or offer: its name and, for an affiliate,
// " (" + identifier + ")" after it (the identifier alone without a name);
// "" for a free entry.
std::string AffiliateText(const store::TAffiliates& entry, bool affiliate);

// Kinds 2 and 3: one entry per record (key -1, its text), so that an
// entry's position is the record's index; a free record shows "".
std::vector<views::SelectionSource> AffiliateSources(const std::vector<store::TAffiliates>& affiliates);
std::vector<views::SelectionSource> OfferSources(const std::vector<store::TAffiliates>& offers);
// Kind 5: sources 1 to 4 by name ("", "", "RegNow", "RegSoft").
std::vector<views::SelectionSource> OrderSourceSources();
// Kind 7: groups 1 to 3 by their tab names ("Клиенты", "Партнеры", "Разные").
std::vector<views::SelectionSource> ClientGroupSources();
// Kind 8: order folders 1 to 3 by their tab names ("Выполненные",
// "Отмененные", "Разные").
std::vector<views::SelectionSource> OrderFolderSources();

}  // namespace vondrel::book
