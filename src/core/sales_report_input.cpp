/*
 * Builds the input of a sales report from the workspace. For slots 1 to kReportSlots it turns each
 * stored selection into a filter of keys, and it attaches a callback that turns a key back into
 * text. Entries are matched to keys by position: stored entry i is entry i of the current
 * SelectionSources list, of the goods display list, or of the products in use. A selection with no
 * entries, or with every entry ticked, gives no filter. The callback holds a reference to the
 * workspace, so the input must not outlive it.
 */
#include "core/sales_report_input.h"

#include "book/products_window_model.h"
#include "book/selection_sources.h"
#include "core/report_selections.h"
#include "util/cp1251.h"

namespace vondrel::core {
namespace {

// The key of entry `i` of selection kind `kind`: what the orders and
// operations store (record index, country number, order source, category).
int32_t KeyOfEntry(const Workspace& ws, int kind, size_t i, const std::vector<views::SelectionSource>& sources,
                   const std::vector<int32_t>& products) {
  switch (kind) {
    case book::kKeyGoods: {
      const auto& list = ws.goodsBook.DisplayList();
      // -2 marks a stored entry beyond the current list; FilterOf drops it.
      return i < list.size() ? list[i] : -2;
    }
    case book::kKeyProducts: return i < products.size() ? products[i] : -2;
    // Order sources are numbered from 1, so entry 0 gives key 1.
    case book::kKeySources: return static_cast<int32_t>(i) + 1;
    case book::kKeyCategories: return i < sources.size() ? sources[i].key : -2;
    default: return static_cast<int32_t>(i);  // affiliates, offers, countries: by position
  }
}

book::SalesFilter FilterOf(const Workspace& ws, int kind, const store::TReportSlotItem& record) {
  if (record.entries.empty()) return {};
  const std::vector<views::SelectionSource> sources = SelectionSources(ws, ws.countries, kind);
  const std::vector<int32_t> products = kind == book::kKeyProducts ? ws.goodsBook.ProductsInUse() : std::vector<int32_t>{};
  std::vector<int32_t> keys;
  bool all = true;
  for (size_t i = 0; i < record.entries.size(); ++i) {
    // One unticked entry is enough to make this a real filter.
    if (record.entries[i].flag == 0) {
      all = false;
      continue;
    }
    const int32_t key = KeyOfEntry(ws, kind, i, sources, products);
    if (key != -2) keys.push_back(key);
  }
  // Example: flags 1, 0, 1 give the keys of entries 0 and 2; flags 1, 1, 1 give an empty filter
  // even if some keys were -2.
  return all ? book::SalesFilter{} : book::SalesFilter::Of(std::move(keys));
}

std::string KeyName(const Workspace& ws, int kind, int32_t key) {
  auto at = [key](const auto& v) { return key >= 0 && key < static_cast<int32_t>(v.size()); };
  switch (kind) {
    case book::kKeyGoods: {
      const store::TGoods* g = ws.goodsBook.Get(key);
      return g ? g->name : std::string();
    }
    case book::kKeyProducts: {
      const store::TGoods2* p = ws.goodsBook.GetProduct(key);
      return p ? p->name : std::string();
    }
    case book::kKeyAffiliates:
      return at(ws.affiliates) ? book::AffiliateText(ws.affiliates[static_cast<size_t>(key)], true) : std::string();
    case book::kKeyOffers:
      return at(ws.offers) ? book::AffiliateText(ws.offers[static_cast<size_t>(key)], false) : std::string();
    case book::kKeyCountries:
      if (ws.countries && at(ws.countries->countries)) return ws.countries->countries[static_cast<size_t>(key)].name;
      // Without a country table, or for a number outside it, the country is shown as its number.
      return std::to_string(key);
    case book::kKeySources: return book::CodeSourceName(key);
    case book::kKeyCategories: {
      const auto& list = ws.data.colourLists[views::kMoneyCategories];
      // Negative category keys stand for operations without a category.
      if (key < 0) return RU("Тип не указан");
      return at(list) ? list[static_cast<size_t>(key)].name : std::string();
    }
    default: return {};
  }
}

}  // namespace

book::SalesInput SalesReportInput(const Workspace& ws, int report) {
  book::SalesInput in;
  in.orders = &ws.orders;
  in.moneys = &ws.moneys;
  // A report number outside the slots gives no filters, so the report covers everything.
  if (report >= 1 && report <= store::kReportSlots) {
    const store::TReportSlot& slot = ws.data.reportSlots[static_cast<size_t>(report - 1)];
    for (int k = 0; k < book::kSalesKeys; ++k)
      in.filters[static_cast<size_t>(k)] = FilterOf(ws, k, slot.selections[static_cast<size_t>(k)]);
  }
  // The lambda captures the workspace by reference, and names are looked up at report time.
  in.name = [&ws](int kind, int32_t key) { return KeyName(ws, kind, key); };
  return in;
}

logs::TReports StoredSalesReport(const Workspace& ws, int report) {
  logs::ReportSet stored;
  stored.ReadSlots(ws.data.reportSlots);
  return stored[report];
}

bool ComputeWorkspaceSalesReport(const Workspace& ws, int report, logs::TReports& r) {
  return book::ComputeSalesReport(report, r, SalesReportInput(ws, report), logs::ReportOptionsFrom(ws.data.settings));
}

}  // namespace vondrel::core
