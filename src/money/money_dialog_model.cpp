/*
 * Holds the operation dialog's state apart from widgets. The constructor copies the operation into
 * editable texts, and the setters follow typing, suggestion picks, category buttons and the goods
 * picker. Result reads the texts back into a copy of the operation. Number fields are read
 * leniently by FirstNumber and FirstWholeNumber, which take the first run of digits and skip
 * blanks that split groups of three. The goods form is fixed at construction from the edition and
 * the type, and it adds count and price fields; OfferStock rebuilds the result and hands a
 * purchase to the stock callback after a Yes.
 */
#include "money/money_dialog_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "util/convert.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"
#include "util/text.h"
#include "views/suggestions.h"

namespace vondrel::money {
namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Blank(char c) { return c == ' ' || c == '\xA0'; }
// A blank between groups of three digits, as the list shows numbers.
bool GroupBlank(std::string_view text, size_t i) {
  const size_t n = text.size();
  return Blank(text[i]) && i + 3 < n && Digit(text[i + 1]) && Digit(text[i + 2]) && Digit(text[i + 3]) &&
         (i + 4 == n || !Digit(text[i + 4]));
}

std::string CategoryName(const views::ColourList& categories, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < categories.size() ? categories[static_cast<size_t>(index)].name
                                                                       : std::string();
}

}  // namespace

// Skipping to the first digit ignores any sign, so "-40" gives 40. A "." or "," starts the
// fraction only when a digit follows, so "7." gives 7. A second point ends the number, so "1.2.3"
// gives 1.2.
float FirstNumber(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && !Digit(text[i])) ++i;
  if (i == n) return 0;
  std::string number;
  while (i < n) {
    if (Digit(text[i])) {
      number += text[i++];
    } else if (GroupBlank(text, i)) {
      ++i;  // a group blank
    } else {
      break;
    }
  }
  if (i + 1 < n && (text[i] == '.' || text[i] == ',') && Digit(text[i + 1])) {
    // The fraction is always written with "."; the tests read "12,5" as 12.5 under either decimal
    // separator.
    number += '.';
    for (++i; i < n && Digit(text[i]); ++i) number += text[i];
  }
  return util::StrToFloatE(number);
}

// Any character that is not a digit or a group blank ends the number, so "12.7" gives 12 and "x 3
// pcs, 5" gives 3.
int32_t FirstWholeNumber(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && !Digit(text[i])) ++i;
  int64_t value = 0;
  for (; i < n; ++i) {
    if (Digit(text[i])) {
      // Clamping at every step keeps value * 10 + 9 within int64_t, so "99999999999" ends at
      // INT32_MAX instead of overflowing.
      value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
    } else if (!GroupBlank(text, i)) {
      break;
    }
  }
  return static_cast<int32_t>(value);
}

std::string AmountInput(float amount) {
  // A zero amount shows an empty field.
  if (amount == 0) return {};
  std::string text = util::FloatToStr2(-2, amount);
  // Removes group blanks from the formatted text, so 1234.5 is shown as "1234.50".
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

std::vector<std::string> MoneyNameSuggestions(const std::vector<store::TMoneys>& table, std::string_view text) {
  std::vector<std::string> names;
  // Only the names of records in use are offered.
  for (const store::TMoneys& op : table)
    if (op.inUse) names.push_back(op.name);
  views::SuggestionList list;
  views::FillSuggestions(views::kSuggestFromNames, text, names, list);
  return std::move(list.entries);
}

AddMoneyModel::AddMoneyModel(const store::TMoneys& op, const std::vector<store::TMoneys>& table,
                             views::ColourList& categories, const MoneyLinks& links, GoodsPurchaseLinks purchase)
    : op_(op),
      table_(table),
      categories_(categories),
      purchase_(std::move(purchase)),
      goodsForm_(util::logEdition == 0 && op.type == kGoodsPurchase) {
  if (goodsForm_) {
    // The goods form shows the item's name, empty when no item is set or no goodsName callback is
    // given.
    name_ = op_.goodsIndex >= 0 && purchase_.goodsName ? purchase_.goodsName(op_.goodsIndex) : std::string();
    countText = std::to_string(op_.count);
    priceText = AmountInput(op_.unitPrice);
  } else {
    // An operation of an order shows its summary in style 4; Result keeps op_.name for it.
    name_ = op_.orderIndex >= 0 && links.orderData ? links.orderData(op_.orderIndex, 4) : op_.name;
  }
  amountText = AmountInput(op_.amount);
  noteText = op_.note;
  // A category index outside the list gives an empty name, which the tests show as "None" (item
  // 0).
  picker_ = views::UpdateType(CategoryName(categories_, op_.categoryIndex), categories_);
}

std::string AddMoneyModel::Caption() const {
  using util::chooseText;
  switch (op_.type) {
    case kIncome: return chooseText(RU("Доходы"), "Income");
    case kExpense: return chooseText(RU("Расходы"), "Expense");
    case kGoodsPurchase: return chooseText(RU("Товары"), "Goods");
    default: return {};
  }
}

std::string AddMoneyModel::NameLabel() const {
  return goodsForm_ ? util::chooseText(RU("Товар:"), "Goods:") : util::chooseText(RU("Название:"), "Name:");
}

bool AddMoneyModel::PickGoods() {
  if (!goodsForm_ || !purchase_.pickGoods) return false;
  const int32_t goods = purchase_.pickGoods();
  if (goods < 0) return false;
  op_.goodsIndex = goods;
  name_ = purchase_.goodsName ? purchase_.goodsName(goods) : std::string();
  return true;
}

bool AddMoneyModel::SetName(const std::string& text) {
  name_ = text;
  // name_ always follows the text, but the suggestions are refilled only when the trimmed,
  // lower-cased text changes: "re" followed by "Re " refills once.
  const std::string prefix = util::LowerCase(util::DeleteSEChar(text));
  if (prefix == prefix_) return false;
  prefix_ = prefix;
  suggestions_ = MoneyNameSuggestions(table_, text);
  return true;
}

void AddMoneyModel::TakeSuggestion(const std::string& name) {
  name_ = name;
  int32_t category = -1;
  bool found = false;
  // The whole table is scanned, so the last matching record's category wins. With no match the
  // picker is left alone; a match without a category selects "None".
  for (const store::TMoneys& op : table_)
    if (op.inUse && op.name == name) {
      category = op.categoryIndex;
      found = true;
    }
  if (found) picker_ = views::UpdateType(CategoryName(categories_, category), categories_);
}

bool AddMoneyModel::AddCategory(const views::EditValueFn& edit) {
  return views::AddColourEntry(categories_, picker_, views::MoneyCategoryTexts(), edit);
}

bool AddMoneyModel::ChangeCategory(const views::EditValueFn& edit) {
  return views::ChangeColourEntry(categories_, picker_, views::MoneyCategoryTexts(), edit);
}

bool AddMoneyModel::DeleteCategory(util::Ui& ui) {
  return views::DeleteColourEntry(categories_, picker_, views::MoneyCategoryTexts(), ui);
}

void AddMoneyModel::SetDate(int year, int month, int day) {
  // The fractional part, the time of day, is kept; a non-finite date starts at midnight.
  const double time = std::isfinite(op_.date) ? op_.date - std::floor(op_.date) : 0;
  op_.date = util::EncodeDate(year, month, day) + time;
}

bool AddMoneyModel::OkEnabled() const {
  // Only income may be nameless. The goods form also needs a picked item and a count other than 0.
  if (op_.type != kIncome && name_.empty()) return false;
  return !goodsForm_ || (op_.goodsIndex >= 0 && !countMissing());
}

store::TMoneys AddMoneyModel::Result() const {
  store::TMoneys op = op_;
  // An operation of an order keeps its stored name, since name_ then holds the order summary.
  if (goodsForm_ || op_.orderIndex < 0) op.name = name_;
  if (goodsForm_) {
    op.count = FirstWholeNumber(countText);
    // The price is read as a whole number: "50.9" stores 50.
    op.unitPrice = static_cast<float>(FirstWholeNumber(priceText));
  }
  op.amount = FirstNumber(amountText);
  op.note = noteText;
  // Item 0 of the picker is "None" and stores -1. Other items are looked up by their text in the
  // category list.
  op.categoryIndex = picker_.chosen > 0 ? views::GetSC(categories_, picker_.ChosenText()) : -1;
  return op;
}

bool AddMoneyModel::OfferStock(util::Ui& ui) const {
  // Built from the current fields, so the count and amount offered match what "Ok" stores.
  const store::TMoneys op = Result();
  if (!goodsForm_ || op.goodsIndex < 0 || op.count <= 0) return false;
  if (!ui.MessageBoxYN(util::chooseText(RU("Добавить в товары?"), "Add to goods?"))) return false;
  // False without an addPurchase callback, even after Yes.
  return purchase_.addPurchase && purchase_.addPurchase(op.goodsIndex, op.count, op.amount);
}

}  // namespace vondrel::money
