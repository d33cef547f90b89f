/*
 * Builds the sales reports into the shared report table. ComputeSalesReport clears the rows and
 * sends the global report to Global, the money report to Money and the rest to ByKey. Each of
 * these sums orders or operations into WorkingList entries and hands every finished group to one
 * Closer. The Closer names, drops, sorts and folds the entries, then appends the rows through
 * logs::CloseGroup and gathers bar scales that are applied once at the end. SalesRowOrders repeats
 * ByKey's and Global's tests (done folder, interval, selections, period, key) over the order
 * table, so the two must change together.
 */
#include "book/sales_reports.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "book/order_book.h"
#include "logs/reports/report_list.h"
#include "logs/reports/report_names.h"
#include "money/money_book.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::book {
namespace {

using logs::BarScales;
using logs::GroupRules;
using logs::TSNV;
using logs::WorkingList;

// The first day of the period holding `date`.
double PeriodStart(double date, int period) {
  // Keeps the year and, for monthly periods, the month, and sets the day to 1. Any period value
  // other than yearly is treated as monthly.
  const util::DateParts p = util::DecodeDateTime(date);
  return util::EncodeDate(p.year, period == kSalesByYear ? 1 : p.month, 1);
}

// Only year and month of `start` are read, so any date in a period gives the next period's first
// day. December rolls over to January 1 of the next year.
double NextPeriod(double start, int period) {
  const util::DateParts p = util::DecodeDateTime(start);
  if (period == kSalesByYear) return util::EncodeDate(p.year + 1, 1, 1);
  return p.month == 12 ? util::EncodeDate(p.year + 1, 1, 1) : util::EncodeDate(p.year, p.month + 1, 1);
}

// The money category key of operations without a category in the by-type rows.
constexpr int32_t kNoCategory = INT32_MAX;

// Intervals end with a day: every time of that day is inside.
bool InInterval(const util::BigTime& iv, double when) { return util::CheckBigTime(iv, std::floor(when)); }

// An order counts only while in use and filed in the done folder, so cancelled orders and other
// folders are skipped everywhere here.
bool Done(const store::TOrders& o) { return o.inUse != 0 && o.orderFolder == kDoneOrders; }
// Orders that came through a registration service (RegNow, RegSoft); the
// company's own orders have none.
bool Registered(const store::TOrders& o) { return o.source >= kRegNow; }

// Country 255 maps to -1, the value the sections, line keys and country selection here take as no
// country.
int32_t CountryKey(const store::TOrders& o) { return o.country == 255 ? -1 : o.country; }

// The keys of report 1's sections (registration services, affiliates,
// products, offers, countries), -1 none.
constexpr int kGlobalKinds[5] = {kKeySources, kKeyAffiliates, kKeyProducts, kKeyOffers, kKeyCountries};
// Fills one key per section in kGlobalKinds order. A negative key keeps the order out of that
// section, so the company's own orders reach no registration-service row.
void GlobalKeys(const store::TOrders& o, int32_t (&keys)[5]) {
  keys[0] = Registered(o) ? o.source : -1;
  keys[1] = o.affiliateIndex;
  keys[2] = o.productIndex;
  keys[3] = o.offerIndex;
  keys[4] = CountryKey(o);
}

// Reports 2..6: whether the order's lines count (done, registered, in the
// interval, passing the selections of its services and countries and of
// the report's own key).
bool Counts(int kind, const store::TOrders& o, const util::BigTime& interval,
            const std::array<SalesFilter, kSalesKeys>& f) {
  // The products selection is not read here, and the callers apply the goods selection per line.
  // The affiliate and offer selections narrow only their own reports: ticking affiliate 0 narrows
  // the affiliates report but not the offers report.
  return Done(o) && Registered(o) && InInterval(interval, o.created) && f[kKeySources].Passes(o.source) &&
         f[kKeyCountries].Passes(CountryKey(o)) &&
         (kind != kKeyAffiliates || f[kKeyAffiliates].Passes(o.affiliateIndex)) &&
         (kind != kKeyOffers || f[kKeyOffers].Passes(o.offerIndex));
}

// The key a goods line of `o` adds to in the report keyed by `kind`.
int32_t LineKey(int kind, const store::TOrders& o, const store::TOrderGood& line) {
  // Any kind other than goods, affiliates, offers and countries falls to the order source, which
  // is the registration-services report. A negative result means no key: a goods line without a
  // goods record, or an order without an affiliate, offer or country.
  switch (kind) {
    case kKeyGoods: return line.goodsIndex;
    case kKeyAffiliates: return o.affiliateIndex;
    case kKeyOffers: return o.offerIndex;
    case kKeyCountries: return CountryKey(o);
    default: return o.source;
  }
}

// Closes the sales groups: empty labels dropped, by amount, the top-ten
// option, then the shared closing.
class Closer {
 public:
  // Holds references to the options and the row vector, so both must outlive the Closer;
  // ComputeSalesReport passes the caller's options and r.rows.
  Closer(const logs::ReportOptions& o, std::vector<views::TReportData>& rows) : o_(o), rows_(rows) {
    rules_.dropAndSortByAmount = false;  // done here, before the rest is folded
    rules_.showBlank = o.showBlank;
  }
  // Only entries with an empty label are named, and only for a key kind; kind -1 keeps the labels
  // the callers set. An entry whose name comes back empty is removed before sorting, so `n` counts
  // named entries only.
  void Close(WorkingList& list, const std::string& label, double date, const SalesInput& in, int kind) {
    std::vector<TSNV>& e = list.entries();
    for (TSNV& x : e)
      if (x.label.empty() && kind >= 0) x.label = in.name ? in.name(kind, x.key) : std::string();
    std::erase_if(e, [](const TSNV& x) { return x.label.empty(); });
    // The stable sort keeps entries with equal amounts in the order they were first added.
    std::stable_sort(e.begin(), e.end(), [](const TSNV& a, const TSNV& b) { return a.amount > b.amount; });
    const size_t n = e.size();
    const size_t heading = rows_.size();
    // With the top-ten option and more than eight entries, the four largest stay and the rest fold
    // into one row with their summed count, amount and second amount. For example, ten goods keep
    // four and fold six.
    if (o_.top10 && n > 8) {
      TSNV rest;
      // The two leading spaces, together with a negative group key, are what SalesRowOrders uses
      // to recognise this folded row and return no orders for it.
      rest.label = "  " + RU("Остальные (") + std::to_string(n - 4) + ")";
      int64_t count = 0;
      for (size_t i = 4; i < n; ++i) {
        count += e[i].count;
        rest.amount += e[i].amount;
        rest.secondAmount += e[i].secondAmount;
      }
      // The count is summed in 64 bits and passed back through logs::ClampCount.
      rest.count = logs::ClampCount(count);
      e.resize(4);
      e.push_back(std::move(rest));
    }
    logs::CloseGroup(e, label, date, rules_, scales, rows_);
    // `heading` is the row count before CloseGroup, so it indexes the group's first appended row.
    // That row gets the label plus the count of all named entries before folding, so ten goods
    // give a suffix of 10, not 5.
    if (n > 8 && o_.top10 && !label.empty()) rows_[heading].label = label + logs::CountSuffix(n);
    // Clearing lets the same list be reused for the next period.
    list.Clear();
  }
  bool showBlank() const { return o_.showBlank; }
  // Shared by every group closed through this Closer; ComputeSalesReport applies them after the
  // last group.
  BarScales scales;

 private:
  const logs::ReportOptions& o_;
  std::vector<views::TReportData>& rows_;
  GroupRules rules_;
};

// Scans the done orders in the interval once, adding quantity, order total and profit to the total
// and to each section whose key is non-negative. The rows come out as the unheaded total row, then
// the five sections in kGlobalKinds order.
void Global(logs::TReports& r, const SalesInput& in, Closer& closer) {
  WorkingList total, sections[5];
  for (const store::TOrders& o : *in.orders) {
    if (!Done(o) || !InInterval(r.interval, o.created)) continue;
    const double total_ = o.total, profit = o.profit;
    // The label is set here, so the total is closed with kind -1 and nothing is looked up.
    total.Add(RU("Продано всего"), 0, -1, o.quantity, total_, profit);
    int32_t keys[5];
    GlobalKeys(o, keys);
    for (int k = 0; k < 5; ++k)
      if (keys[k] >= 0) sections[k].Add({}, keys[k], keys[k], o.quantity, total_, profit);
  }
  closer.Close(total, std::string(), 0, in, -1);
  const std::string names[5] = {RU("Регистраторы:"), RU("Аффилиаторы:"), RU("Продукты:"), RU("Предложения:"),
                          RU("Страны:")};
  for (int k = 0; k < 5; ++k) closer.Close(sections[k], names[k], 0, in, kGlobalKinds[k]);
}

// Reports 2..6: the goods lines of the done orders by period.
void ByKey(int report, logs::TReports& r, const SalesInput& in, Closer& closer) {
  // `kind` picks the key each line adds to and the filter slot whose single ticked key changes the
  // layout.
  const int kind = SalesReportKey(report);
  const auto& f = in.filters;
  // The orders that count, by date.
  std::vector<const store::TOrders*> orders;
  for (const store::TOrders& o : *in.orders)
    if (Counts(kind, o, r.interval, f)) orders.push_back(&o);
  // Ascending creation dates let the period loop below consume the orders with one moving index;
  // the stable sort keeps equal times in table order.
  std::stable_sort(orders.begin(), orders.end(),
                   [](const store::TOrders* a, const store::TOrders* b) { return a->created < b->created; });
  // No counted orders give no rows at all, not even a single-key heading.
  if (orders.empty()) return;
  const int period = r.period == kSalesByYear ? kSalesByYear : kSalesByMonth;
  const int32_t single = f[kind].single;
  WorkingList list;
  // With exactly one key of the report's own kind ticked, one kind -2 heading names it, and each
  // period becomes a single data row below it.
  if (single >= 0) {
    views::TReportData& h = r.rows.emplace_back();
    h.kind = -2;
    h.label = in.name ? in.name(kind, single) : std::string();
  }
  size_t next = 0;
  // Periods run from the first order's period until every order is consumed. A period without
  // orders between two with orders still gets a Close call with an empty list, as February does
  // between January and March.
  for (double start = PeriodStart(orders.front()->created, period); next < orders.size();
       start = NextPeriod(start, period)) {
    const double end = NextPeriod(start, period);
    for (; next < orders.size() && orders[next]->created < end; ++next) {
      const store::TOrders& o = *orders[next];
      bool first = true;
      for (const store::TOrderGood& line : o.lines) {
        if (!f[kKeyGoods].Passes(line.goodsIndex)) continue;
        // Profit is added once per order, with the first line that passes the goods selection; the
        // goods report carries none. With goods 1 selected, order 0's profit of 100 goes with its
        // goods-1 line, though that is its second line.
        const double second = kind != kKeyGoods && first ? o.profit : 0;
        first = false;
        const int32_t key = LineKey(kind, o, line);
        // A goods line without a goods record is grouped by its own text under key -1; for the
        // other kinds a negative key drops the line.
        if (key < 0 && kind == kKeyGoods)
          list.Add(line.name, -1, -1, line.quantity, line.lineTotal, second);
        else if (key >= 0)  // the key kept in the row's group key, for the drill-down
          list.Add({}, key, key, line.quantity, line.lineTotal, second);
      }
    }
    const std::string label = SalesPeriodText(start, period);
    if (single >= 0) {
      // One data row per period: the single entry's sums.
      int64_t count = 0;
      double amount = 0, second = 0;
      // Summing every entry collapses the period into one value; with the single key ticked, every
      // counted line already belongs to that key.
      for (const TSNV& e : list.entries()) count += e.count, amount += e.amount, second += e.secondAmount;
      list.Clear();
      // A period with nothing sold is kept only when blank rows are shown.
      if (count != 0 || amount != 0 || closer.showBlank()) {
        TSNV& e = list.Append(label, logs::ClampCount(count), amount);
        e.secondAmount = second;
        e.time = start;
      }
      // An empty label and kind -1 give no heading and no name lookup, since the row's label is
      // already the period text.
      closer.Close(list, std::string(), 0, in, -1);
    } else {
      // Each period is its own group, headed by the period text, with its entries named through
      // in.name.
      closer.Close(list, label, start, in, kind);
    }
  }
}

// Sums the in-use operations of the interval per period, counting 1 for each, into one "money"
// entry or one entry per category. Periods run from the first to the last date without skipping
// empty ones.
void Money(logs::TReports& r, const SalesInput& in, Closer& closer) {
  const int period = r.period == kSalesByYear ? kSalesByYear : kSalesByMonth;
  const SalesFilter& f = in.filters[kKeyCategories];
  // `first` and `last` span every in-use operation in the interval, before the category selection,
  // so a selection does not shorten the run of periods.
  double first = 0, last = 0;
  bool any = false;
  for (const store::TMoneys& op : *in.moneys) {
    if (op.inUse == 0 || !InInterval(r.interval, op.date)) continue;
    first = any ? std::min(first, op.date) : op.date;
    last = any ? std::max(last, op.date) : op.date;
    any = true;
  }
  // A bounded interval makes the periods cover the whole interval instead; one whose start is
  // after its end gives no rows.
  if (r.interval.all == 0) first = r.interval.from, last = r.interval.to, any = first <= last;
  if (!any) return;
  // Operations by period start, so that each period reads only its own.
  std::map<double, std::vector<const store::TMoneys*>> byPeriod;
  for (const store::TMoneys& op : *in.moneys)
    if (op.inUse != 0 && InInterval(r.interval, op.date) && f.Passes(op.categoryIndex))
      byPeriod[PeriodStart(op.date, period)].push_back(&op);
  WorkingList list;
  const bool byCategory = r.reportType == kMoneyByCategory;
  // `start` is computed by PeriodStart like the map keys, so find matches exactly. Operations from
  // January 5 to March 2 give January, February and March, with February empty.
  for (double start = PeriodStart(first, period); start <= last; start = NextPeriod(start, period)) {
    auto it = byPeriod.find(start);
    if (it != byPeriod.end())
      for (const store::TMoneys* op : it->second) {
        if (byCategory)
          list.Add({}, op->categoryIndex < 0 ? kNoCategory : op->categoryIndex, -1, 1, money::SignedAmount(*op));
        else
          list.Add("money", -1, -1, 1, money::SignedAmount(*op));
      }
    // Close would pass kNoCategory itself to in.name, so that entry is named here as key -1.
    for (TSNV& e : list.entries())
      if (byCategory && e.key == kNoCategory) e.label = in.name ? in.name(kKeyCategories, -1) : std::string();
    closer.Close(list, SalesPeriodText(start, period), start, in, byCategory ? kKeyCategories : -1);
  }
}

}  // namespace

// An empty key list with `all` off passes nothing; the keys must stay sorted for the binary
// search.
bool SalesFilter::Passes(int32_t key) const { return all || std::binary_search(keys.begin(), keys.end(), key); }

// Sorts and removes duplicates. `single` is set when exactly one distinct key remains, so {3, 3}
// gives single 3 and {} gives -2.
SalesFilter SalesFilter::Of(std::vector<int32_t> keys) {
  SalesFilter f;
  f.all = false;
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  f.single = keys.size() == 1 ? keys[0] : -2;
  f.keys = std::move(keys);
  return f;
}

int SalesReportKey(int report) {
  switch (report) {
    case logs::kReportProducts: return kKeyGoods;
    case logs::kReportRegistrators: return kKeySources;
    case logs::kReportAffiliates: return kKeyAffiliates;
    case logs::kReportOffers: return kKeyOffers;
    case logs::kReportSalesCountries: return kKeyCountries;
    default: return -1;
  }
}

std::vector<int32_t> SalesRowOrders(int report, const logs::TReports& r, size_t row, const SalesInput& in) {
  std::vector<int32_t> out;
  // The money report, a row out of range and null orders give no drill-down. Indexes come out
  // ascending, each order at most once.
  if (report < logs::kReportGlobal || report >= logs::kReportMoney || row >= r.rows.size() || !in.orders) return out;
  const views::TReportData& d = r.rows[row];
  // Headings and the folded rest row (negative group key, label starting with two spaces) stand
  // for no single key.
  if (d.IsHeading() || (d.groupKey < 0 && d.label.rfind("  ", 0) == 0)) return out;
  const std::vector<store::TOrders>& orders = *in.orders;
  if (report == logs::kReportGlobal) {
    // The section is given by the headings above; the first row is the total.
    int section = -1;
    // Each kind -1 heading above the row moves to the next section, starting from -1 for the total
    // row. A row under the third heading gets section 2, the products section.
    for (size_t i = 0; i < row; ++i) section += r.rows[i].kind == -1 ? 1 : 0;
    for (size_t i = 0; i < orders.size(); ++i) {
      const store::TOrders& o = orders[i];
      if (!Done(o) || !InInterval(r.interval, o.created)) continue;
      int32_t keys[5];
      GlobalKeys(o, keys);
      // The total row takes every done order in the interval, including those with no section key.
      if (section < 0 || (section < 5 && keys[section] == d.groupKey)) out.push_back(static_cast<int32_t>(i));
    }
    return out;
  }
  const int kind = SalesReportKey(report);
  const int period = r.period == kSalesByYear ? kSalesByYear : kSalesByMonth;
  // The period: the row's own (one row per period) or its heading's.
  double start = d.periodDate;
  // With a single ticked key, every row is that key and carries its own period date. Otherwise the
  // row's group key is the key, and the nearest kind -1 heading above gives the period.
  int32_t key = in.filters[static_cast<size_t>(kind)].single;
  if (key < 0) {
    key = d.groupKey;
    for (size_t i = row; i-- > 0;)
      if (r.rows[i].kind == -1) {
        start = r.rows[i].periodDate;
        break;
      }
  }
  const double end = NextPeriod(start, period);
  for (size_t i = 0; i < orders.size(); ++i) {
    const store::TOrders& o = orders[i];
    // These are ByKey's tests (period, Counts, then the goods selection per line), so the orders
    // listed are the ones summed into the row.
    if (o.created < start || o.created >= end || !Counts(kind, o, r.interval, in.filters)) continue;
    for (const store::TOrderGood& line : o.lines) {
      if (!in.filters[kKeyGoods].Passes(line.goodsIndex)) continue;
      const int32_t k = LineKey(kind, o, line);
      // A non-negative key matches by value. Key -1 arises only for goods lines grouped by text,
      // so it also needs the line name to equal the row label. The first matching line adds the
      // order once.
      if (k == key && (k >= 0 || line.name == d.label)) {
        out.push_back(static_cast<int32_t>(i));
        break;
      }
    }
  }
  return out;
}

std::string SalesPeriodText(double date, int period) {
  const util::DateParts p = util::DecodeDateTime(date);
  // The month name comes from logs::MonthName after the year and a space; yearly periods give the
  // year alone.
  return period == kSalesByYear ? std::to_string(p.year) : std::to_string(p.year) + " " + logs::MonthName(p.month);
}

bool ComputeSalesReport(int report, logs::TReports& r, const SalesInput& in, const logs::ReportOptions& options) {
  // The range includes the money report, unlike SalesRowOrders; out of range, r is left unchanged.
  if (report < logs::kReportGlobal || report > logs::kReportMoney) return false;
  // Null tables are replaced by empty static ones, so the computations loop over nothing instead
  // of testing pointers.
  static const std::vector<store::TOrders> kNoOrders;
  static const std::vector<store::TMoneys> kNoMoney;
  SalesInput input = in;
  if (!input.orders) input.orders = &kNoOrders;
  if (!input.moneys) input.moneys = &kNoMoney;
  r.rows.clear();
  // Sorting is reset, so the rows keep the order in which their groups were closed.
  r.sort.fill(views::kSortNone);
  Closer closer(options, r.rows);
  if (report == logs::kReportGlobal)
    Global(r, input, closer);
  else if (report == logs::kReportMoney)
    Money(r, input, closer);
  else
    ByKey(report, r, input, closer);
  // Scales are applied only after every group has been closed through the Closer.
  logs::ApplyScales(closer.scales, r.rows);
  r.ready = true;
  r.scrollPosition = logs::LastHeadingPosition(r.rows);
  return true;
}

}  // namespace vondrel::book
