/*
 * Checks the sales reports against a small fixed table of orders and money operations. One table
 * of cases gives the exact rows of every report, with and without selections and for both periods.
 * Other tests fold ten goods under the top-ten option, drill rows back to their order indexes, and
 * check that other reports are refused. The expected labels use the same name function, month text
 * and count suffix as the code, so they compare exactly.
 */
#include "book/sales_reports.h"

#include <gtest/gtest.h>

#include "book/order_book.h"
#include "money/money_book.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::book {
namespace {

// One expected row; `second` is the second sum, the profit column in the order reports.
struct Row {
  int kind;  // -1 period or section heading, -2 the single entry's heading, 0 data row
  std::string label;
  int count;
  double amount;
  double second;
};

// Noon of the day, so InInterval's flooring to the day is exercised.
double Date(int y, int m, int d) { return util::EncodeDate(y, m, d) + 0.5; }

// Quantity and total are summed from the lines, so the global report's order sums agree with the
// line sums the other reports add.
store::TOrders Order(double created, uint8_t folder, uint8_t source, uint8_t country, int32_t affiliate,
                     int32_t offer, int32_t product, float profit, std::vector<store::TOrderGood> lines) {
  store::TOrders o;
  o.inUse = 1;
  o.created = created;
  o.orderFolder = folder;
  o.source = source;
  o.country = country;
  o.affiliateIndex = affiliate;
  o.offerIndex = offer;
  o.productIndex = product;
  o.profit = profit;
  o.lines = std::move(lines);
  for (const auto& l : o.lines) o.quantity += l.quantity, o.total += l.lineTotal;
  return o;
}

store::TOrderGood Line(int32_t goods, int32_t qty, float total, const std::string& name = {}) {
  store::TOrderGood l;
  l.goodsIndex = goods;
  l.quantity = qty;
  l.lineTotal = total;
  l.name = name;
  return l;
}

// `inUse` defaults to 1; pass 0 for an operation the money report must skip.
store::TMoneys Op(double date, uint8_t type, float amount, int32_t category, uint8_t inUse = 1) {
  store::TMoneys m;
  m.inUse = inUse;
  m.date = date;
  m.type = type;
  m.amount = amount;
  m.categoryIndex = category;
  return m;
}

// Done orders of December 2025, January and March 2026 (none in February),
// one cancelled, one of the company's own (no registration service).
std::vector<store::TOrders> Orders() {
  // The drill-down expectations name orders by position 0..5. Order 3 is cancelled, order 4 has no
  // registration service and no country (255), and order 5 falls in 2025.
  return {
      Order(Date(2026, 1, 10), kDoneOrders, kRegNow, 7, 0, 1, 0, 100, {Line(0, 2, 200), Line(1, 1, 100)}),
      Order(Date(2026, 1, 20), kDoneOrders, kRegSoft, 7, 1, -1, 1, 20, {Line(-1, 1, 50, "Extra")}),
      Order(Date(2026, 3, 5), kDoneOrders, kRegNow, 9, 0, 1, -1, 150, {Line(0, 4, 400)}),
      Order(Date(2026, 1, 15), kCancelledOrders, kRegNow, 7, 0, 1, 0, 999, {Line(0, 9, 900)}),
      Order(Date(2026, 2, 1), kDoneOrders, kOwnShipped, 255, -1, -1, -1, 5, {Line(1, 1, 30)}),
      Order(Date(2025, 12, 31), kDoneOrders, kRegSoft, 9, -1, -1, -1, 10, {Line(1, 2, 60)}),
  };
}

std::vector<store::TMoneys> Moneys() {
  // The February operation is not in use, so its 7777 never shows; the in-use ones run from
  // January 5 to March 2.
  return {Op(Date(2026, 1, 5), money::kIncome, 1000, 0), Op(Date(2026, 1, 20), money::kExpense, 200, 1),
          Op(Date(2026, 3, 1), money::kGoodsPurchase, 300, -1), Op(Date(2026, 3, 2), money::kIncome, 50, 0),
          Op(Date(2026, 2, 2), money::kIncome, 7777, 0, 0)};
}

// Names a key by its kind's letter in enum order plus the key, so kind kKeySources with key 3
// gives "S3" and category -1 gives "M-1".
std::string Name(int kind, int32_t key) {
  static const char kLetters[] = "GPAOCSM";
  return std::string(1, kLetters[kind]) + std::to_string(key);
}

std::string Month(int y, int m) { return std::to_string(y) + " " + logs::MonthName(m); }
// The count suffix the expected headings carry.
std::string Suffix(int n) { return "     (" + std::to_string(n) + ")"; }

struct Case {
  const char* what;
  int report;
  int period;
  int type;
  bool all;  // else 2026-01-01 .. 2026-12-31
  int filterKind;
  std::vector<int32_t> filterKeys;
  std::vector<Row> rows;
};

TEST(SalesReports, EveryReportSumsItsOrdersAndOperations) {
  const std::string sold = RU("Продано всего");
  // In the global case, order 3 is cancelled and order 5 is in 2025, so the total sums orders 0,
  // 1, 2 and 4. Order 4 has no key in any section, which is why every section heading sums only 8,
  // 750 and 270.
  const Case cases[] = {
      {"global over 2026: totals and the five sections", logs::kReportGlobal, 0, 0, false, -1, {},
       {{0, sold, 3 + 1 + 4 + 1, 300 + 50 + 400 + 30, 100 + 20 + 150 + 5},
        {-1, RU("Регистраторы:") + Suffix(2), 8, 750, 270},
        {0, "S3", 3 + 4, 300 + 400, 100 + 150},
        {0, "S4", 1, 50, 20},
        {-1, RU("Аффилиаторы:") + Suffix(2), 8, 750, 270},
        {0, "A0", 7, 700, 250},
        {0, "A1", 1, 50, 20},
        {-1, RU("Продукты:") + Suffix(2), 4, 350, 120},
        {0, "P0", 3, 300, 100},
        {0, "P1", 1, 50, 20},
        {-1, RU("Предложения:"), 0, 0, 0},
        {0, "O1", 7, 700, 250},
        {-1, RU("Страны:") + Suffix(2), 8, 750, 270},
        {0, "C9", 4, 400, 150},
        {0, "C7", 3 + 1, 300 + 50, 100 + 20}}},
      {"goods by month, an empty February, a line without goods by its text", logs::kReportProducts,
       kSalesByMonth, 0, true, -1, {},
       {{-1, Month(2025, 12), 0, 0, 0},
        {0, "G1", 2, 60, 0},
        {-1, Month(2026, 1) + Suffix(3), 4, 350, 0},
        {0, "G0", 2, 200, 0},
        {0, "G1", 1, 100, 0},
        {0, "Extra", 1, 50, 0},
        {-1, Month(2026, 2), 0, 0, 0},
        {-1, Month(2026, 3), 0, 0, 0},
        {0, "G0", 4, 400, 0}}},
      {"registration services by year, profit once per order", logs::kReportRegistrators, kSalesByYear, 0, true,
       -1, {},
       {{-1, "2025", 0, 0, 0},
        {0, "S4", 2, 60, 10},
        {-1, "2026" + Suffix(2), 8, 750, 270},
        {0, "S3", 7, 700, 250},
        {0, "S4", 1, 50, 20}}},
      {"one affiliate chosen: a row per month under its name", logs::kReportAffiliates, kSalesByMonth, 0, true,
       kKeyAffiliates, {0},
       {{-2, "A0", 0, 0, 0},
        {0, Month(2026, 1), 3, 300, 100},
        {0, Month(2026, 2), 0, 0, 0},
        {0, Month(2026, 3), 4, 400, 150}}},
      {"offers by year: orders without an offer leave no row", logs::kReportOffers, kSalesByYear, 0, true, -1, {},
       {{-1, "2025", 0, 0, 0}, {-1, "2026", 0, 0, 0}, {0, "O1", 7, 700, 250}}},
      {"countries of the lines of goods 1: profit with the first counted line", logs::kReportSalesCountries,
       kSalesByYear, 0, true, kKeyGoods, {1},
       {{-1, "2025", 0, 0, 0}, {0, "C9", 2, 60, 10}, {-1, "2026", 0, 0, 0}, {0, "C7", 1, 100, 100}}},
      {"money by month, all time, expenses and purchases negative", logs::kReportMoney, kSalesByMonth,
       kMoneyTotal, true, -1, {},
       {{-1, Month(2026, 1), 0, 0, 0},
        {0, "money", 2, 1000 - 200, 0},
        {-1, Month(2026, 2), 0, 0, 0},
        {-1, Month(2026, 3), 0, 0, 0},
        {0, "money", 2, -300 + 50, 0}}},
      {"money of category 0 only, all time", logs::kReportMoney, kSalesByYear, kMoneyTotal, true,
       kKeyCategories, {0},
       {{-1, "2026", 0, 0, 0}, {0, "money", 2, 1050, 0}}},
      {"money by category", logs::kReportMoney, kSalesByYear, kMoneyByCategory, true, -1, {},
       {{-1, "2026" + Suffix(3), 4, 1050 - 200 - 300, 0},
        {0, "M0", 2, 1050, 0},
        {0, "M1", 1, -200, 0},
        {0, "M-1", 1, -300, 0}}},
  };
  const std::vector<store::TOrders> orders = Orders();
  const std::vector<store::TMoneys> moneys = Moneys();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SalesInput in;
    in.orders = &orders;
    in.moneys = &moneys;
    in.name = Name;
    // A case selects keys of one kind at most; the other slots keep their pass-all default.
    if (c.filterKind >= 0) in.filters[static_cast<size_t>(c.filterKind)] = SalesFilter::Of(c.filterKeys);
    logs::TReports r;
    r.period = c.period;
    r.reportType = c.type;
    r.interval.all = c.all ? 1 : 0;
    r.interval.from = util::EncodeDate(2026, 1, 1);
    // The end is just before midnight of December 31, so the bounded interval covers all of 2026.
    r.interval.to = util::EncodeDate(2026, 12, 31) + 0.99999;
    logs::ReportOptions options;
    ASSERT_TRUE(ComputeSalesReport(c.report, r, in, options));
    EXPECT_TRUE(r.ready);
    ASSERT_EQ(r.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      SCOPED_TRACE(i);
      const views::TReportData& got = r.rows[i];
      const Row& want = c.rows[i];
      // Data rows may have any non-negative kind, so only negative kinds are compared exactly.
      EXPECT_EQ(got.kind < 0 ? got.kind : 0, want.kind);
      EXPECT_EQ(got.label, want.label);
      EXPECT_EQ(got.count, want.count);
      EXPECT_DOUBLE_EQ(got.amount, want.amount);
      EXPECT_DOUBLE_EQ(got.second, want.second);
    }
  }
}

// Ten goods of amounts 100 down to 91 in one order. The heading counts all ten, G0..G3 follow, and
// the rest row sums the other six, 96 to 91.
TEST(SalesReports, TopTenFoldsAllButFourIntoTheRest) {
  std::vector<store::TOrders> orders;
  std::vector<store::TOrderGood> lines;
  for (int g = 0; g < 10; ++g) lines.push_back(Line(g, 1, static_cast<float>(100 - g)));
  orders.push_back(Order(Date(2026, 5, 5), kDoneOrders, kRegNow, 7, -1, -1, -1, 0, lines));
  SalesInput in;
  in.orders = &orders;
  in.name = Name;
  logs::TReports r;
  r.interval.all = 1;
  logs::ReportOptions options;
  options.top10 = true;
  ASSERT_TRUE(ComputeSalesReport(logs::kReportProducts, r, in, options));
  ASSERT_EQ(r.rows.size(), 6u);
  EXPECT_EQ(r.rows[0].label, Month(2026, 5) + Suffix(10));
  EXPECT_EQ(r.rows[0].count, 10);
  EXPECT_EQ(r.rows[4].label, "G3");
  EXPECT_EQ(r.rows[5].label, "  " + RU("Остальные (") + "6)");
  EXPECT_EQ(r.rows[5].count, 6);
  EXPECT_DOUBLE_EQ(r.rows[5].amount, 96 + 95 + 94 + 93 + 92 + 91);
}

// The orders behind a row: the rows' own sums come from exactly these.
TEST(SalesReports, RowsDrillDownToTheirOrders) {
  const std::vector<store::TOrders> orders = Orders();
  struct DrillCase {
    int report;
    int period;
    bool all;
    int filterKind;
    std::vector<int32_t> filterKeys;
    std::string heading;  // the row is the first with `label` after this heading ("" from the start)
    std::string label;
    std::vector<int32_t> want;
  };
  // The expected indexes refer to Orders(). Country 7 gives orders 0 and 1 because order 3 of that
  // country is cancelled. The affiliate's February row exists but gives no orders.
  const DrillCase cases[] = {
      {logs::kReportGlobal, 0, false, -1, {}, "", RU("Продано всего"), {0, 1, 2, 4}},
      {logs::kReportGlobal, 0, false, -1, {}, "", "C7", {0, 1}},
      {logs::kReportGlobal, 0, false, -1, {}, "", "P1", {1}},
      {logs::kReportProducts, kSalesByMonth, true, -1, {}, Month(2026, 1) + Suffix(3), "G0", {0}},
      {logs::kReportProducts, kSalesByMonth, true, -1, {}, Month(2026, 3), "G0", {2}},
      {logs::kReportProducts, kSalesByMonth, true, -1, {}, "", "Extra", {1}},
      {logs::kReportRegistrators, kSalesByYear, true, -1, {}, "2026" + Suffix(2), "S3", {0, 2}},
      {logs::kReportAffiliates, kSalesByMonth, true, kKeyAffiliates, {0}, "", Month(2026, 3), {2}},
      {logs::kReportAffiliates, kSalesByMonth, true, kKeyAffiliates, {0}, "", Month(2026, 2), {}},
      {logs::kReportSalesCountries, kSalesByYear, true, kKeyGoods, {1}, "2025", "C9", {5}},
  };
  for (const DrillCase& c : cases) {
    SCOPED_TRACE(c.label);
    SalesInput in;
    in.orders = &orders;
    in.name = Name;
    if (c.filterKind >= 0) in.filters[static_cast<size_t>(c.filterKind)] = SalesFilter::Of(c.filterKeys);
    logs::TReports r;
    r.period = c.period;
    r.interval.all = c.all ? 1 : 0;
    r.interval.from = util::EncodeDate(2026, 1, 1);
    r.interval.to = util::EncodeDate(2026, 12, 31);
    ASSERT_TRUE(ComputeSalesReport(c.report, r, in, logs::ReportOptions{}));
    size_t i = 0;
    // Searching from the heading first picks the row in a later group, since labels such as G0
    // repeat in several periods.
    if (!c.heading.empty())
      while (i < r.rows.size() && r.rows[i].label != c.heading) ++i;
    while (i < r.rows.size() && r.rows[i].label != c.label) ++i;
    ASSERT_LT(i, r.rows.size());
    EXPECT_EQ(SalesRowOrders(c.report, r, i, in), c.want);
    // The heading just above a found row must give no orders.
    if (i > 0 && r.rows[i - 1].IsHeading()) EXPECT_TRUE(SalesRowOrders(c.report, r, i - 1, in).empty());
  }
}

TEST(SalesReports, OtherReportsAreRefused) {
  logs::TReports r;
  // The traffic report lies outside the sales range, so r stays untouched and not ready.
  EXPECT_FALSE(ComputeSalesReport(logs::kReportTraffic, r, SalesInput{}, logs::ReportOptions{}));
  EXPECT_FALSE(r.ready);
}

}  // namespace
}  // namespace vondrel::book
