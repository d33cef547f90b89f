// The sales reports 1..7 of the report view computed from the order book
// (orders of the done folder, their goods lines and profit) and the money
// operations: their periods, intervals and selections, into the same report
// table (TReports, TReportData) as the traffic reports. Pure computation;
// any thread that owns the tables it reads.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "logs/reports/reports.h"
#include "store/records.h"

namespace vondrel::book {

// The selection kinds a sales report reads, also the slot positions of their
// selection records: goods, products, affiliates, offers, countries,
// registration services (order sources), money categories.
enum SalesKey : int { kKeyGoods = 0, kKeyProducts = 1, kKeyAffiliates = 2, kKeyOffers = 3, kKeyCountries = 4,
                      kKeySources = 5, kKeyCategories = 6 };
constexpr int kSalesKeys = 7;
// Sales periods: by month, by year.
enum SalesPeriod : int { kSalesByMonth = 0, kSalesByYear = 1 };
// Report 7's types: "Итог", "Итог по типам" (one row per money category).
enum MoneyReportType : int { kMoneyTotal = 0, kMoneyByCategory = 1 };

// Which keys of one kind pass: every key when `all`, else those ticked.
// Keys are record indexes (goods, products, affiliates, offers), country
// numbers, order sources and money category positions (-1: none).
struct SalesFilter {
  bool all = true;
  std::vector<int32_t> keys;  // sorted
  int32_t single = -2;        // the only ticked key, -2 several or none
  bool Passes(int32_t key) const;
  // A filter of exactly these keys.
  static SalesFilter Of(std::vector<int32_t> keys);
};

struct SalesInput {
  const std::vector<store::TOrders>* orders = nullptr;
  const std::vector<store::TMoneys>* moneys = nullptr;
  std::array<SalesFilter, kSalesKeys> filters{};
  // The name of a key of a kind (a goods name, an affiliate's text, a
  // country's name, ...); "" leaves the row out.
  std::function<std::string(int kind, int32_t key)> name;
};

// The key kind by which report 2..6 groups its rows.
int SalesReportKey(int report);

// Computes sales report 1..7 into r (rows, bar scales, ready, start row);
// false, with r untouched, for another report.
bool ComputeSalesReport(int report, logs::TReports& r, const SalesInput& in, const logs::ReportOptions& options);

// The drill-down of a sales row: the indexes of the orders behind data row
// `row` of report 1..6 as computed from `in` (its period, key and
// selections), ascending. Empty for headings, the folded rest row, report 7
// and a row out of range.
std::vector<int32_t> SalesRowOrders(int report, const logs::TReports& r, size_t row, const SalesInput& in);

// "YYYY MMMM" / "YYYY" of the period holding `date`.
std::string SalesPeriodText(double date, int period);

}  // namespace vondrel::book
