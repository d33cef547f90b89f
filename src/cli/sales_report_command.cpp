// vondrel-cli sales-report KIND [options]
#include <cstdio>

#include "book/goods_book.h"
#include "book/sales_report_input.h"
#include "book/sales_reports.h"
#include "cli/command.h"
#include "cli/report_args.h"
#include "logs/reports/report_text.h"
#include "store/block_store.h"
#include "store/file_io.h"
#include "store/kinds.h"
#include "store/whole_file.h"

namespace vondrel::cli {
namespace {

constexpr char kUsage[] =
    "Usage: vondrel-cli [--data DIR] sales-report KIND [options]\n"
    "\n"
    "  Prints a sales report of the order book as the report view shows it.\n"
    "  KIND is one of: global, products, registrators, affiliates, offers,\n"
    "  countries, money. The orders are those of the done folder; the report's\n"
    "  stored selections apply.\n"
    "\n"
    "  --period P          month or year (day is taken as month)\n"
    "  --type T            money: 0 or total, 1 or by-type\n"
    "  --from YYYY-MM-DD --to YYYY-MM-DD\n"
    "  --last N            the last N days\n"
    "  --all               all time\n"
    "                      (period, type and interval default to the report's own)\n"
    "  --csv               CSV as the report command gives it, the profit last\n";

// Returns the report constant for a lower-case name, or 0 for an unknown one, which the caller
// refuses.
int KindReport(const std::string& kind) {
  const std::pair<const char*, int> kinds[] = {
      {"global", logs::kReportGlobal},     {"products", logs::kReportProducts}, {"registrators", logs::kReportRegistrators},
      {"affiliates", logs::kReportAffiliates}, {"offers", logs::kReportOffers}, {"countries", logs::kReportSalesCountries},
      {"money", logs::kReportMoney}};
  for (const auto& [name, report] : kinds)
    if (kind == name) return report;
  return 0;
}

// Only the start pause is changed, to zero; every other BlockStore option keeps its default.
store::BlockStoreOptions ReadOnly() {
  store::BlockStoreOptions o;
  o.startPause = std::chrono::milliseconds(0);
  return o;
}

}  // namespace

// Arguments are read from index 0, and exactly one positional argument, KIND, is allowed. --period
// and --type are lowered as they are read, so the later comparisons see "month", "by-type" and so
// on.
int SalesReportCommand(const Command& c, util::Ui& ui) {
  if (WantsHelp(c)) {
    std::fputs(kUsage, stdout);
    return kDone;
  }
  std::vector<std::string> plain;
  std::string period, type, error;
  IntervalArgs interval;
  bool csv = false;
  for (size_t i = 0; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    const int taken = interval.Take(c.args, i, error);
    if (taken < 0) return UsageError(error, kUsage);
    if (taken > 0) continue;
    if (a == "--period" || a == "--type") {
      // A value is required even when it would be refused later, e.g. "--type" given last.
      if (i + 1 >= c.args.size()) return UsageError(a + " needs a value", kUsage);
      (a == "--period" ? period : type) = Lower(c.args[++i]);
    } else if (a == "--csv") {
      csv = true;
    } else if (a.rfind("--", 0) == 0) {
      return UsageError("unknown option " + a, kUsage);
    } else {
      plain.push_back(a);
    }
  }
  if (plain.size() != 1) return UsageError("sales-report needs KIND", kUsage);
  const int report = KindReport(Lower(plain[0]));
  if (report == 0) return UsageError("unknown sales report kind \"" + plain[0] + "\"", kUsage);
  // The interval is checked on a throwaway BigTime before the data is opened, so the later Apply
  // on r.interval can ignore its result.
  if (util::BigTime probe; !interval.Apply(probe, error)) return UsageError(error, kUsage);

  core::HeadlessData h(ui);
  if (!OpenData(h, c, false)) return kFailed;
  logs::ReportSet stored;
  stored.ReadSlots(h.data.reportSlots);
  logs::TReports r = stored[report];
  if (!period.empty()) {
    if (period != "day" && period != "month" && period != "year")
      return UsageError("--period needs day, month or year", kUsage);
    // Sales reports have only monthly and yearly periods, so "day" is accepted and mapped to
    // month.
    r.period = period == "year" ? book::kSalesByYear : book::kSalesByMonth;
  }
  if (!type.empty()) {
    // --type is allowed only for the money report: "0" or "total" gives kMoneyTotal, and "1" or
    // "by-type" gives kMoneyByCategory.
    if (report != logs::kReportMoney) return UsageError("--type is for the money report", kUsage);
    if (type != "0" && type != "1" && type != "total" && type != "by-type")
      return UsageError("--type needs total or by-type", kUsage);
    r.reportType = type == "1" || type == "by-type" ? book::kMoneyByCategory : book::kMoneyTotal;
  }
  interval.Apply(r.interval, error);

  // The tables the report reads, from their files.
  std::vector<store::TOrders> orders;
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  std::vector<store::TAffiliates> affiliates, offers;
  std::vector<store::TMoneys> moneys;
  const std::string& folder = h.dataFolder();
  // Orders, goods, products, affiliates and offers each come from their own block file. Their load
  // results are not checked, so a table that cannot be read stays empty.
  store::BlockStore files[] = {
      {store::kKindOrder, folder, store::MakeTable(orders), ReadOnly()},
      {store::kKindGood, folder, store::MakeTable(goods), ReadOnly()},
      {store::kKindGood2, folder, store::MakeTable(products), ReadOnly()},
      {store::kKindAffiliate, folder, store::MakeTable(affiliates), ReadOnly()},
      {store::kKindOffer, folder, store::MakeTable(offers), ReadOnly()}};
  for (store::BlockStore& f : files) f.LoadFileData();
  std::string bytes;
  store::WholeTables whole;
  whole.moneys = &moneys;
  const std::string moneyPath = folder + store::KindName(store::kKindMoney) + ".dat";
  // A money file that is missing, unreadable or empty leaves `moneys` empty without a message. A
  // decode failure is reported through Fail, but the report still runs and the exit code stays
  // kDone.
  if (store::ReadWholeFile(moneyPath, bytes).ok() && !bytes.empty() &&
      !store::DecodeWholeFile(store::kKindMoney, bytes, whole))
    Fail(moneyPath + " is damaged; what precedes the damage was read");
  // The goods and products are joined with the goods lists and the goods-type colour list, so the
  // report can name and group products.
  book::GoodsBook goodsBook(goods, products, h.data.folderLists.goodsLists, h.data.colourLists[views::kGoodsTypes]);
  logs::CountryTable countries;
  book::SalesTables tables;
  tables.orders = &orders;
  tables.moneys = &moneys;
  tables.goods = &goodsBook;
  tables.affiliates = &affiliates;
  tables.offers = &offers;
  tables.categories = &h.data.colourLists[views::kMoneyCategories];
  // The country table is loaded only for the country and global reports. If that load fails,
  // tables.countries stays null.
  if (report == logs::kReportSalesCountries || report == logs::kReportGlobal)
    tables.countries = h.LoadCountries(countries, false) ? &countries : nullptr;
  // Report constants start at 1 and reportSlots at 0, so report 3 reads slot 2. The slot holds the
  // report's stored selections.
  const store::TReportSlot& slot = h.data.reportSlots[static_cast<size_t>(report - 1)];
  book::ComputeSalesReport(report, r, book::SalesReportInput(tables, &slot), logs::ReportOptionsFrom(h.data.settings));
  // The second ReportAsCsv argument is true for every kind except the money report.
  const std::string out = csv ? logs::ReportAsCsv(r, report != logs::kReportMoney) : logs::ReportAsText(report, r);
  std::fwrite(out.data(), 1, out.size(), stdout);
  // The command succeeds whenever the arguments are valid and the data folder opens; read or
  // decode problems with the tables do not change the exit code.
  return kDone;
}

}  // namespace vondrel::cli
