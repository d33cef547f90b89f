// What a sales report reads: the order and money tables, the report's
// selection records turned into key filters, and the names of the keys.
// Interface thread.
#pragma once
#include <vector>

#include "book/goods_book.h"
#include "book/sales_reports.h"
#include "logs/classify/country.h"
#include "store/data_file.h"
#include "views/colour_list.h"

namespace vondrel::book {

// The tables a sales report reads, held by the caller; null: none.
struct SalesTables {
  const std::vector<store::TOrders>* orders = nullptr;
  const std::vector<store::TMoneys>* moneys = nullptr;
  const GoodsBook* goods = nullptr;
  const std::vector<store::TAffiliates>* affiliates = nullptr;
  const std::vector<store::TAffiliates>* offers = nullptr;
  const views::ColourList* categories = nullptr;
  const logs::CountryTable* countries = nullptr;
};

// The input of a sales report with the selections of `slot` (null: every
// key passes); a selection record without entries, or with every entry
// ticked, lets every key pass. Refers to `t`'s tables: valid while they are.
SalesInput SalesReportInput(const SalesTables& t, const store::TReportSlot* slot);

}  // namespace vondrel::book
