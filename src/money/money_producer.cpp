/*
 * Builds the money list's page rows: for each operation shown it fills number, date, name, amount,
 * category and note cells, and it puts a period row with that period's balance before the first
 * shown operation and at every change of period. Periods, balances and the ordered record lists
 * come from the book. The page is filled from the first item after the scroll position until the
 * page refuses a row. RowsFor uses the same heading rule to count rows without building them, so
 * the two must change together.
 */
#include "money/money_producer.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"
#include "views/colour_list.h"

namespace vondrel::money {
namespace {

// Columns of mode 10.
enum Column : int { kColNumber = 0, kColDate = 1, kColName = 2, kColAmount = 3, kColType = 4, kColNote = 5 };

// Month is 1-based and must lie in 1..12. The CP1251 names are converted once, on first use, into
// a function-local static array.
const std::string& RussianMonth(int month) {
  static const std::string* names = [] {
    static std::string n[12];
    const char* utf8[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                            "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    for (int i = 0; i < 12; ++i) n[i] = util::Utf8ToCp1251(utf8[i]);
    return n;
  }();
  return names[month - 1];
}

}  // namespace

// Any type other than income or expense falls through to the goods colour.
int32_t MoneyTypeColour(int type) {
  return type == kIncome ? kIncomeColour : type == kExpense ? kExpenseColour : kGoodsColour;
}

int MoneyAccuracy(const store::ProgramData& data) {
  // Out-of-range settings are pinned, so a stored 7 formats with 2 decimals and a negative one
  // with 0.
  return std::clamp<int32_t>(data.settings[store::kSetMoneyAccuracy].value, 0, 2);
}

std::string MoneyText(double amount, int accuracy) { return util::FloatToStr2(accuracy, amount); }

// A month key is year * 12 + month - 1: 2009 * 12 + 2 gives year 2009, month 3, "March 2009". For
// a year key the key is the year itself.
std::string PeriodText(int period, bool byMonth) {
  if (!byMonth) return std::to_string(period);
  // Negative keys round down, not toward zero: -1 gives year -1 and month -1 + 12 + 1 = 12.
  const int year = period >= 0 ? period / 12 : -((-period + 11) / 12);
  const int month = period - year * 12 + 1;
  const std::string name = util::interfaceLanguage == 1 ? util::MonthNameEn(month) : RussianMonth(month);
  return name + " " + std::to_string(year);
}

std::string OperationName(const store::TMoneys& op, const MoneyLinks& links) {
  if (op.type == kGoodsPurchase && op.goodsIndex >= 0 && links.goodsName) {
    std::string text = links.goodsName(op.goodsIndex);
    // The price is amount / count, so amount 500 and count 10 show "Item3    (50,  10 pcs.)". A
    // zero count skips the suffix and never divides.
    if (op.amount != 0 && op.count > 0)
      text += "    (" + util::FloatToStr2(-2, static_cast<double>(op.amount) / op.count) + ",  " +
              std::to_string(op.count) + util::chooseText(RU(" шт.)"), " pcs.)");
    return text;
  }
  // Goods names win over the order summary; the order's text is asked for with style 0.
  if (op.orderIndex >= 0 && links.orderData) return links.orderData(op.orderIndex, 0);
  return op.name;
}

// The mode is ignored; the count is the length of the tab's record list.
int MoneyProducer::ItemCount(int, int tab) { return static_cast<int>(book_.List(tab).size()); }

int MoneyProducer::RowsFor(int tab, int32_t first, int32_t last) const {
  int rows = 0;
  int previous = 0;
  // Each item takes one row, plus a period row for the first item and for each change of period.
  // For March, March, April with first 0 and last 3 that is 5. When first equals last there are no
  // rows.
  for (int32_t item = first + 1; item <= last; ++item) {
    const store::TMoneys* op = book_.Get(book_.RecordOf(tab, item));
    // A record with no operation keeps the previous period and so never opens a new period row.
    const int period = op ? book_.PeriodOf(op->date) : previous;
    if (item == first + 1 || period != previous) ++rows;
    previous = period;
    ++rows;
  }
  return rows;
}

void MoneyProducer::Produce(int, views::TViewMode& view, views::ViewPage& page) {
  const int tab = view.currentTab;
  const int accuracy = MoneyAccuracy(data_);
  const views::ColourList& categories = data_.colourLists[views::kMoneyCategories];
  const bool typeColours = tab == kFolderAll || tab == kFolderFilter;
  int previous = 0;
  for (int32_t item = view.scrollTop + 1; item <= view.itemCount; ++item) {
    const int32_t record = book_.RecordOf(tab, item);
    const store::TMoneys* op = book_.Get(record);
    const int period = op ? book_.PeriodOf(op->date) : previous;
    // This test must stay the same as the one in RowsFor.
    if (item == view.scrollTop + 1 || period != previous) {
      // Spans the number, date and name columns; the balance under the amount.
      views::TDataS* heading = page.Add(views::kRowGroupHeading);
      // A null row means the page can take no more; production stops there, even in the middle of
      // a period.
      if (!heading) return;
      views::TStringX& label = heading->cells[kColNumber];
      label.text = PeriodText(period, book_.byMonth);
      label.left = 0;
      // The label runs from the left edge up to the amount column, and is at least 1 pixel wide.
      label.width = std::max(view.columns[kColAmount].left, 1);
      // The balance covers the whole period in this tab, including items scrolled above the page.
      heading->cells[kColAmount].text = MoneyText(book_.Balance(tab, period), accuracy);
    }
    previous = period;
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return;
    row->itemNumber = item;
    row->rowRecord = record;
    // The 30-pixel first column shows the type's icon; the row number is its hint.
    row->cells[kColNumber].hint = std::to_string(item);
    // A row with no operation keeps only its number, record and hint.
    if (!op) continue;
    row->emphasised = op->marked != 0;
    row->cells[kColNumber].icon = kMoneyIconBase + op->type;
    row->cells[kColDate].text = util::FormatDateTime("dd.mm.yyyy", op->date);
    row->cells[kColName].text = OperationName(*op, links_);
    views::TStringX& amount = row->cells[kColAmount];
    amount.text = MoneyText(op->amount, accuracy);
    // Only the All and Filter folders mix types, so only they colour amounts. In a type folder the
    // colour stays at its default.
    if (typeColours) amount.textColour = MoneyTypeColour(op->type);
    // Category indexes outside the list, including -1, leave the type cell empty.
    if (op->categoryIndex >= 0 && static_cast<size_t>(op->categoryIndex) < categories.size()) {
      const store::TSC& category = categories[static_cast<size_t>(op->categoryIndex)];
      row->cells[kColType].text = category.name;
      row->cells[kColType].textColour = category.colour;
    }
    row->cells[kColNote].text = op->note;
  }
}

}  // namespace vondrel::money
