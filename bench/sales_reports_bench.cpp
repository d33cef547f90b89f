// The sales reports over a large order book: 100,000 done orders of three
// years (two goods lines each, 50 goods, 40 affiliates, 20 offers, 60
// countries, two registration services) and 100,000 money operations, each
// report computed over all of them by month. The aim is under a second each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "book/order_book.h"
#include "book/sales_reports.h"
#include "money/money_book.h"
#include "util/dates.h"

using namespace vondrel;

namespace {

// Builds the fixed data set in memory: n orders and n money operations, each field derived from
// its index so every run sees the same book, plus seven name lists of 100 entries each.
struct Book {
  explicit Book(int n) {
    const double start = util::EncodeDate(2023, 1, 1);
    orders.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      store::TOrders& o = orders[static_cast<size_t>(i)];
      o.inUse = 1;
      // Every tenth order, starting with index 0, goes to the cancelled folder; the rest are done.
      o.orderFolder = i % 10 == 0 ? book::kCancelledOrders : book::kDoneOrders;
      o.source = static_cast<uint8_t>(i % 3 == 0 ? book::kRegSoft : book::kRegNow);
      // Spreads the dates evenly over 1096 days from the start: with n = 100000, order 50000 lands
      // on start + 548.
      o.created = start + (i * 1096.0) / n;
      o.country = static_cast<uint8_t>(i % 60);
      // Every fifth order has no affiliate (-1); the others cycle through affiliates 0 to 39.
      o.affiliateIndex = i % 5 == 0 ? -1 : i % 40;
      o.offerIndex = i % 20;
      o.productIndex = i % 7;
      o.lines.resize(2);
      for (int k = 0; k < 2; ++k) {
        store::TOrderGood& l = o.lines[static_cast<size_t>(k)];
        l.goodsIndex = (i * 31 + k * 17) % 50;
        l.quantity = 1 + (i + k) % 4;
        // The price grows with the goods index: a quantity of 2 of goods 48 gives 2 * 580 = 1160.
        l.lineTotal = static_cast<float>(l.quantity * (100 + l.goodsIndex * 10));
        o.quantity += l.quantity;
        o.total += l.lineTotal;
      }
      o.profit = o.total * 0.3f;
    }
    moneys.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      store::TMoneys& m = moneys[static_cast<size_t>(i)];
      m.inUse = 1;
      m.date = start + (i * 1096.0) / n;
      m.type = static_cast<uint8_t>(1 + i % 3);
      m.amount = static_cast<float>(10 + i % 1000);
      // Categories run from -1 to 7, so every ninth operation has no category.
      m.categoryIndex = i % 9 - 1;
    }
    names.resize(7);
    for (int kind = 0; kind < 7; ++kind)
      for (int key = 0; key < 100; ++key) names[static_cast<size_t>(kind)].push_back("Entry " + std::to_string(key));
  }
  std::vector<store::TOrders> orders;
  std::vector<store::TMoneys> moneys;
  std::vector<std::vector<std::string>> names;
};

void BM_SalesReport(benchmark::State& state) {
  // The book is static, so it is built once and shared by all seven report runs, outside the timed
  // loop.
  static const Book b(100000);
  const int report = static_cast<int>(state.range(0));
  book::SalesInput in;
  in.orders = &b.orders;
  in.moneys = &b.moneys;
  in.name = [](int kind, int32_t key) {
    // Keys outside 0 to 99 name "none". The kind must be 0 to 6 to index the lists.
    return key >= 0 && key < 100 ? b.names[static_cast<size_t>(kind)][static_cast<size_t>(key)] : std::string("none");
  };
  logs::ReportOptions options;
  size_t rows = 0;
  for (auto _ : state) {
    logs::TReports r;
    r.interval.all = 1;
    // Only the money report gets a subtype; every other report uses 0.
    r.reportType = report == logs::kReportMoney ? book::kMoneyByCategory : 0;
    book::ComputeSalesReport(report, r, in, options);
    rows = r.rows.size();
    benchmark::DoNotOptimize(r.rows.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetLabel(logs::kReportGlobal == report ? "global" : "report " + std::to_string(report));
}
// Runs reports 1 to 7 in turn, timed in milliseconds.
BENCHMARK(BM_SalesReport)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
