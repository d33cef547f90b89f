// The money book: the table of money operations (TMoneys, record
// kind "Money"), its folder lists and the operations on them. The folder
// lists are the five money folders of the Data file: 0 every operation in
// use within the money interval, 1..3 those of types 1..3, 4 the filter
// result of the search. Interface thread (the table belongs to the
// Workspace).
//
// Orders book their payments and delivery costs with CreateMoney; an
// order's profit (GetProfit) is computed by the order window from its goods'
// cost prices and comes with the orders and goods. What the book itself
// needs of orders and goods comes in through MoneyLinks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "store/records.h"
#include "util/big_time.h"

namespace vondrel::money {

enum MoneyType : uint8_t { kIncome = 1, kExpense = 2, kGoodsPurchase = 3 };

// The folders (tabs) of the money list.
enum MoneyFolder : int { kFolderAll = 0, kFolderIncome = 1, kFolderExpense = 2, kFolderGoods = 3, kFolderFilter = 4 };
constexpr int kMoneyFolders = 5;

using MoneyLists = std::array<std::vector<int32_t>, kMoneyFolders>;

// What the money book reads of the orders and goods. This
// edition loads neither; an empty member leaves the operation's own name.
struct MoneyLinks {
  // GetOrderData(order, style): the order summary (style 0 in the list, 4 in
  // the dialog); "" for a free slot.
  std::function<std::string(int32_t order, int style)> orderData;
  // The goods item's parsing name, or its name when that is empty.
  std::function<std::string(int32_t goods)> goodsName;
};

// The template of a new operation of `type` dated `now`.
store::TMoneys NewMoney(uint8_t type, double now);

// The signed amount of an operation in a balance: income adds, expenses
// and goods purchases subtract.
double SignedAmount(const store::TMoneys& op);

class MoneyBook {
 public:
  MoneyBook(std::vector<store::TMoneys>& moneys, MoneyLists& lists) : moneys_(moneys), lists_(lists) {}
  MoneyBook(const MoneyBook&) = delete;
  MoneyBook& operator=(const MoneyBook&) = delete;

  // Stores `op` as a new record (first free slot or appended, inUse 1),
  // reports the change and rebuilds the lists. Returns the index.
  int32_t CreateMoney(const store::TMoneys& op);
  // "Ok" of the dialog on an existing operation: the edited copy replaces
  // it (kept in use); the lists are rebuilt and re-sorted, the filter list
  // keeps its records. False for an index that is not in use.
  bool ReplaceMoney(int32_t index, const store::TMoneys& op);
  // Clears inUse and reports the change; false for an index not in use.
  // The caller rebuilds the lists (after a run of deletes).
  bool DeleteMoney(int32_t index);
  // The mark of the list's mark commands; reports the change when it changed.
  bool SetMarked(int32_t index, bool marked);

  // Lists 0..3 from the table and the interval (the filter list keeps the
  // records still in use), then SortMoneys.
  void UpdateMoneys();
  // Each list by date ascending; equal dates keep their order.
  void SortMoneys();
  // Replaces the filter list (then sorted).
  void SetFilterList(std::vector<int32_t> records);

  // Whether `date` lies in the money interval (by its day; all time: always).
  bool InInterval(double date) const;
  util::BigTime interval;  // all time until the user sets one; lasts the run
  // Period rows by month (true, "По месяцам" / "by Month") or by year; the
  // caller rebuilds the lists after a change.
  bool byMonth = true;

  // The period key of a date: year * 12 + month - 1 by month, else the year.
  int PeriodOf(double date) const;
  // The balance of a period over folder `folder`.
  double Balance(int folder, int period);

  const std::vector<int32_t>& List(int folder) const;
  // The record of 1-based `item` of `folder`, -1 when there is none.
  int32_t RecordOf(int folder, int32_t item) const;
  // The 1-based item of `record` in `folder`, 0 when it is not there.
  int32_t ItemOf(int folder, int32_t record) const;
  // The operation `index` when it is in use, else nullptr.
  const store::TMoneys* Get(int32_t index) const;
  const std::vector<store::TMoneys>& table() const { return moneys_; }

  // Called after every change of the table (creation, edit, deletion,
  // mark); the Workspace marks Money changed and saves it.
  std::function<void()> changed;

 private:
  void Changed();
  double KeyOf(int32_t record) const;
  void Invalidate() { balancesValid_.fill(false); }

  std::vector<store::TMoneys>& moneys_;
  MoneyLists& lists_;
  std::array<std::map<int, double>, kMoneyFolders> balances_;
  std::array<bool, kMoneyFolders> balancesValid_{};
};

}  // namespace vondrel::money
