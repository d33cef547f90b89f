/*
 * Keeps the money table and its five folder lists in step. Creation, replacement, deletion and
 * marking write the shared table. UpdateMoneys rebuilds folders 0..3 from the records in use
 * within the interval, prunes the filter list and sorts every list by date. Every change passes
 * through Changed, which drops the cached per-period balances before calling `changed`; Balance
 * refills a folder's sums lazily on its next read. Deletion leaves the lists as they are, so
 * callers run UpdateMoneys after it.
 */
#include "money/money_book.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/dates.h"

namespace vondrel::money {
namespace {

// The sort key of a date; a date that is not a number sorts first and
// keeps the comparison a strict ordering.
double SortKey(double date) { return std::isnan(date) ? -std::numeric_limits<double>::infinity() : date; }

}  // namespace

// An index outside the table gets minus infinity, like a NaN date, so it sorts first instead of
// being read past the end.
double MoneyBook::KeyOf(int32_t record) const {
  if (record < 0 || static_cast<size_t>(record) >= moneys_.size()) return -std::numeric_limits<double>::infinity();
  return SortKey(moneys_[static_cast<size_t>(record)].date);
}

// Only the fields set here differ from a default-constructed TMoneys; count and amount keep their
// defaults (0 in the tests).
store::TMoneys NewMoney(uint8_t type, double now) {
  store::TMoneys op;
  op.inUse = 1;
  op.marked = 0;
  op.goodsIndex = op.orderIndex = op.categoryIndex = -1;
  op.date = now;
  op.type = type;
  return op;
}

// Every type except kIncome counts negative: an expense of 200 gives -200 and a goods purchase of
// 100 gives -100.
double SignedAmount(const store::TMoneys& op) {
  return op.type == kIncome ? static_cast<double>(op.amount) : -static_cast<double>(op.amount);
}

void MoneyBook::Changed() {
  Invalidate();
  if (changed) changed();
}

// Finds the first record with inUse 0 and appends only when none is free, so the slots of deleted
// records are reused. With records 0 and 2 in use and 1 free, the next operation lands at 1 and
// the table stays at size 3.
int32_t MoneyBook::CreateMoney(const store::TMoneys& op) {
  size_t index = 0;
  while (index < moneys_.size() && moneys_[index].inUse) ++index;
  if (index == moneys_.size()) moneys_.emplace_back();
  moneys_[index] = op;
  moneys_[index].inUse = 1;
  UpdateMoneys();
  Changed();
  return static_cast<int32_t>(index);
}

// The lists are rebuilt because the edit may have moved the operation to another date or type.
bool MoneyBook::ReplaceMoney(int32_t index, const store::TMoneys& op) {
  if (!Get(index)) return false;
  moneys_[static_cast<size_t>(index)] = op;
  moneys_[static_cast<size_t>(index)].inUse = 1;
  UpdateMoneys();
  Changed();
  return true;
}

// Only the flag changes; the lists still hold the index until UpdateMoneys, but Balance skips it
// through Get.
bool MoneyBook::DeleteMoney(int32_t index) {
  if (!Get(index)) return false;
  moneys_[static_cast<size_t>(index)].inUse = 0;
  Changed();
  return true;
}

bool MoneyBook::SetMarked(int32_t index, bool marked) {
  if (!Get(index)) return false;
  uint8_t& m = moneys_[static_cast<size_t>(index)].marked;
  // An unchanged mark returns false and reports nothing.
  if ((m != 0) == marked) return false;
  m = marked ? 1 : 0;
  Changed();
  return true;
}

bool MoneyBook::InInterval(double date) const {
  if (interval.all) return true;
  // Compared by whole days: a date of 28 February + 0.75 lies in an interval ending on 28
  // February, because both floor to the same day.
  const double day = std::floor(date);
  return day >= std::floor(interval.from) && day <= std::floor(interval.to);
}

void MoneyBook::UpdateMoneys() {
  // Only folders 0..3 are cleared; the filter list survives the rebuild.
  for (int f = kFolderAll; f <= kFolderGoods; ++f) lists_[f].clear();
  for (size_t i = 0; i < moneys_.size(); ++i) {
    const store::TMoneys& op = moneys_[i];
    if (!op.inUse || !InInterval(op.date)) continue;
    lists_[kFolderAll].push_back(static_cast<int32_t>(i));
    // A type doubles as its folder index (kIncome 1 is kFolderIncome 1, and so on); other types
    // appear only in folder 0.
    if (op.type >= kIncome && op.type <= kGoodsPurchase) lists_[op.type].push_back(static_cast<int32_t>(i));
  }
  std::vector<int32_t>& filter = lists_[kFolderFilter];
  // Filter records freed or out of range are dropped; the rest keep their order until the sort.
  filter.erase(std::remove_if(filter.begin(), filter.end(), [this](int32_t r) { return !Get(r); }), filter.end());
  SortMoneys();
}

void MoneyBook::SortMoneys() {
  for (std::vector<int32_t>& list : lists_)
    std::stable_sort(list.begin(), list.end(), [this](int32_t a, int32_t b) { return KeyOf(a) < KeyOf(b); });
  // UpdateMoneys and SetFilterList reach the cache drop through here, since both change what the
  // lists hold.
  Invalidate();
}

void MoneyBook::SetFilterList(std::vector<int32_t> records) {
  lists_[kFolderFilter] = std::move(records);
  SortMoneys();
}

int MoneyBook::PeriodOf(double date) const {
  // A NaN or infinite date falls into period 0.
  if (!std::isfinite(date)) return 0;
  const util::DateParts p = util::DecodeDateTime(date);
  // By month, March 2009 gives 2009 * 12 + 2 = 24110; by year it gives 2009.
  return byMonth ? p.year * 12 + (p.month - 1) : p.year;
}

// Sums every period of the folder at once on the first read after a change, then answers from the
// map until Invalidate. This is why the method is not const. A record freed since the last rebuild
// is skipped because Get returns null for it.
double MoneyBook::Balance(int folder, int period) {
  if (folder < 0 || folder >= kMoneyFolders) return 0;
  std::map<int, double>& sums = balances_[folder];
  if (!balancesValid_[folder]) {
    sums.clear();
    for (int32_t r : lists_[folder])
      if (const store::TMoneys* op = Get(r)) sums[PeriodOf(op->date)] += SignedAmount(*op);
    balancesValid_[folder] = true;
  }
  auto it = sums.find(period);
  return it == sums.end() ? 0 : it->second;
}

const std::vector<int32_t>& MoneyBook::List(int folder) const {
  static const std::vector<int32_t> none;
  // A static empty list lets a folder out of range still return a reference.
  return folder >= 0 && folder < kMoneyFolders ? lists_[folder] : none;
}

int32_t MoneyBook::RecordOf(int folder, int32_t item) const {
  const std::vector<int32_t>& list = List(folder);
  // Items are 1-based: item 0 or any item past the list's end gives -1.
  if (item < 1 || static_cast<size_t>(item) > list.size()) return -1;
  const int32_t r = list[static_cast<size_t>(item) - 1];
  return r >= 0 && static_cast<size_t>(r) < moneys_.size() ? r : -1;
}

int32_t MoneyBook::ItemOf(int folder, int32_t record) const {
  const std::vector<int32_t>& list = List(folder);
  auto it = std::find(list.begin(), list.end(), record);
  // The position plus one, so the first entry is item 1 and absence is 0.
  return it == list.end() ? 0 : static_cast<int32_t>(it - list.begin()) + 1;
}

const store::TMoneys* MoneyBook::Get(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= moneys_.size()) return nullptr;
  const store::TMoneys& op = moneys_[static_cast<size_t>(index)];
  return op.inUse ? &op : nullptr;
}

}  // namespace vondrel::money
