/*
 * Turns the caller's tables and one report slot into a SalesInput. For each selection kind, the
 * ticked entries of the slot's record become the keys that orders and money operations store, and
 * a name callback is attached. Entries are matched by position, so the kind's list is rebuilt here
 * in the order the choice dialog used: the goods display list, the products in use, the money
 * category sources. A record with no entries, or with every entry ticked, yields the default
 * filter.
 */
#include "book/sales_report_input.h"

#include "book/products_window_model.h"
#include "book/selection_sources.h"
#include "util/cp1251.h"
#include "views/choice_list.h"

namespace vondrel::book {
namespace {

// Marks a tick whose position has no key in the current list; such ticks are dropped from the
// filter.
constexpr int32_t kNoKey = -2;

// The key of ticked entry `i` of selection kind `kind`: what the orders and
// operations store (record index, country number, order source, category).
// The entries follow the order of the kind's source list.
int32_t KeyOfEntry(const SalesTables& t, int kind, size_t i, const std::vector<views::SelectionSource>& categories,
                   const std::vector<int32_t>& products) {
  switch (kind) {
    case kKeyGoods: {
      if (!t.goods) return kNoKey;
      const auto& list = t.goods->DisplayList();
      // A position past the end of the display list gives no key.
      return i < list.size() ? list[i] : kNoKey;
    }
    case kKeyProducts: return i < products.size() ? products[i] : kNoKey;
    // Order sources are numbered from 1: ticks at positions 2 and 3 give keys 3 and 4.
    case kKeySources: return static_cast<int32_t>(i) + 1;
    // The key comes from the category source itself; in the test, the first entry carries -1.
    case kKeyCategories: return i < categories.size() ? categories[i].key : kNoKey;
    default: return static_cast<int32_t>(i);  // affiliates, offers, countries: by position
  }
}

SalesFilter FilterOf(const SalesTables& t, int kind, const store::TReportSlotItem& record) {
  // An empty record means the report was never narrowed.
  if (record.entries.empty()) return {};
  // Each list is built only for the kind that needs it.
  const std::vector<views::SelectionSource> categories =
      kind == kKeyCategories && t.categories ? views::MoneyCategorySources(*t.categories)
                                             : std::vector<views::SelectionSource>{};
  const std::vector<int32_t> products =
      kind == kKeyProducts && t.goods ? t.goods->ProductsInUse() : std::vector<int32_t>{};
  std::vector<int32_t> keys;
  bool all = true;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    // One unticked entry is enough to make the filter a key list.
    if (record.entries[i].flag == 0) {
      all = false;
      continue;
    }
    const int32_t key = KeyOfEntry(t, kind, i, categories, products);
    if (key != kNoKey) keys.push_back(key);
  }
  // For example, ticks {1,1,1} give the default filter, and ticks {1,0,1} on categories give keys
  // {-1, 2}.
  return all ? SalesFilter{} : SalesFilter::Of(std::move(keys));
}

template <typename V>
bool At(const V* v, int32_t key) {
  // False for a missing table or a key outside 0..size-1.
  return v && key >= 0 && key < static_cast<int32_t>(v->size());
}

std::string KeyName(const SalesTables& t, int kind, int32_t key) {
  switch (kind) {
    case kKeyGoods: {
      const store::TGoods* g = t.goods ? t.goods->Get(key) : nullptr;
      return g ? g->name : std::string();
    }
    case kKeyProducts: {
      const store::TGoods2* p = t.goods ? t.goods->GetProduct(key) : nullptr;
      return p ? p->name : std::string();
    }
    case kKeyAffiliates:
      return At(t.affiliates, key) ? AffiliateText((*t.affiliates)[static_cast<size_t>(key)], true) : std::string();
    case kKeyOffers:
      return At(t.offers, key) ? AffiliateText((*t.offers)[static_cast<size_t>(key)], false) : std::string();
    case kKeyCountries:
      if (t.countries && At(&t.countries->countries, key))
        return t.countries->countries[static_cast<size_t>(key)].name;
      // An unknown country key falls back to its number as text.
      return std::to_string(key);
    case kKeySources: return CodeSourceName(key);
    case kKeyCategories:
      // A negative category key gets a fixed label instead of an index lookup.
      if (key < 0) return RU("Тип не указан");
      return At(t.categories, key) ? (*t.categories)[static_cast<size_t>(key)].name : std::string();
    default: return {};
  }
}

}  // namespace

SalesInput SalesReportInput(const SalesTables& t, const store::TReportSlot* slot) {
  SalesInput in;
  in.orders = t.orders;
  in.moneys = t.moneys;
  // With no slot, every filter keeps its default value.
  if (slot)
    for (int k = 0; k < kSalesKeys; ++k)
      in.filters[static_cast<size_t>(k)] = FilterOf(t, k, slot->selections[static_cast<size_t>(k)]);
  // [t] copies the struct of table pointers into the callback, so names resolve only while those
  // tables live.
  in.name = [t](int kind, int32_t key) { return KeyName(t, kind, key); };
  return in;
}

}  // namespace vondrel::book
