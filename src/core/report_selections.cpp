/*
 * Maps a selection kind number to the builder of its entries. Goods and products both come from
 * the goods book, and countries come from a table the caller passes instead of one the workspace
 * holds. A null country table or an unknown kind gives an empty list.
 */
#include "core/report_selections.h"

#include "book/goods_selection.h"
#include "book/selection_sources.h"
#include "logs/classify/country_selection.h"

namespace vondrel::core {

std::vector<views::SelectionSource> SelectionSources(const Workspace& ws, const logs::CountryTable* countries,
                                                     int kind) {
  switch (kind) {
    case book::kSelectionGoods: return book::GoodsSources(ws.goodsBook);
    case book::kSelectionProducts: return book::ProductSources(ws.goodsBook);
    case book::kSelectionAffiliates: return book::AffiliateSources(ws.affiliates);
    case book::kSelectionOffers: return book::OfferSources(ws.offers);
    case views::kSelectionCountries: return countries ? logs::CountrySources(*countries) : std::vector<views::SelectionSource>{};
    case book::kSelectionOrderSources: return book::OrderSourceSources();
    case views::kSelectionMoneyCategories:
      // Money categories are read from the workspace's colour list at the kMoneyCategories slot.
      return views::MoneyCategorySources(ws.data.colourLists[views::kMoneyCategories]);
    case book::kSelectionClientGroups: return book::ClientGroupSources();
    case book::kSelectionOrderFolders: return book::OrderFolderSources();
    default: return {};
  }
}

}  // namespace vondrel::core
