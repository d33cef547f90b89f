// The producer of view mode 10, the money list (CreateDataSMoney): one row
// per operation of the current folder, and before the first row shown and
// before every row whose period (month or year) differs from the previous
// row's, a period row with the balance of that period over the folder.
// Interface thread.
#pragma once
#include <cstdint>
#include <string>

#include "money/money_book.h"
#include "store/data_file.h"
#include "views/view_producer.h"

namespace vondrel::money {

// The icon of an operation's type in the first column: 39 + type.
constexpr int kMoneyIconBase = 39;
// Amount colours in the "Все" and "Фильтр" folders (0x00BBGGRR).
constexpr int32_t kIncomeColour = 0x00C800;   // (0, 200, 0)
constexpr int32_t kExpenseColour = 0x0000C8;  // (200, 0, 0)
constexpr int32_t kGoodsColour = 0x009696;    // (150, 150, 0)
// The colour of an operation type's amounts (and of its icon); goods for any other type.
int32_t MoneyTypeColour(int type);

// The decimals of the money accuracy setting, 0..2.
int MoneyAccuracy(const store::ProgramData& data);
// An amount with the accuracy's decimals ("0", "0.0", "0.00").
std::string MoneyText(double amount, int accuracy);
// A period key (MoneyBook::PeriodOf) as "mmmm yyyy" or "yyyy", the month
// named in the interface language.
std::string PeriodText(int period, bool byMonth);
// The name column of an operation: a goods purchase with an item names the
// item and, when amount and count are set, "    (" + price per item +
// ",  " + count + " шт.)"; an operation of an order shows the order's
// summary; otherwise the name. Links not given leave the name.
std::string OperationName(const store::TMoneys& op, const MoneyLinks& links);

class MoneyProducer : public views::ViewProducer {
 public:
  MoneyProducer(MoneyBook& book, const store::ProgramData& data, const MoneyLinks& links)
      : book_(book), data_(data), links_(links) {}

  int ItemCount(int mode, int tab) override;
  void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

  // The page rows that items first + 1 .. last of `tab` take, period rows included.
  int RowsFor(int tab, int32_t first, int32_t last) const;

 private:
  MoneyBook& book_;
  const store::ProgramData& data_;
  const MoneyLinks& links_;
};

}  // namespace vondrel::money
