// The operation dialog (TAddMoney) without widgets. The edition is read when
// the model is made. In the log edition (logEdition set) a goods purchase is
// entered like income and expense, with the free name field; no goods item
// is chosen, the count and price of a purchase are neither shown nor
// changed, and nothing is added to stock. In the full edition a goods
// purchase names a goods item chosen with the goods picker, takes a count and
// a unit price, and "Ok" may add the goods to stock. The Qt dialog
// (app/money/money_dialog.h) shows this model. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "money/money_book.h"
#include "util/ui.h"
#include "views/colour_list.h"

namespace vondrel::money {

// The first number in a text, 0 when there is none: digits (groups of three
// may be split by a blank, as the list shows them) with an optional
// fraction after "." or ",".
float FirstNumber(std::string_view text);
// An amount as the dialog shows it for editing: no group blanks, at most
// two decimals, "" for 0.
std::string AmountInput(float amount);

// The first whole number in a text, 0 when there is none: the whole part of
// FirstNumber, at most INT32_MAX.
int32_t FirstWholeNumber(std::string_view text);

// What a goods purchase of the full edition needs of the goods catalogue.
// An empty member chooses, names or books nothing.
struct GoodsPurchaseLinks {
  // The goods item's name, "" for an item not in use.
  std::function<std::string(int32_t goods)> goodsName;
  // The goods picker: the chosen item, -1 when cancelled.
  std::function<int32_t()> pickGoods;
  // "Добавить в товары?" answered Yes: `count` items bought for `amount`
  // into the item's stock and cost price (the item is saved).
  std::function<bool(int32_t goods, int32_t count, double amount)> addPurchase;
};

// FillSuggestions, source 1: the names of the operations in use that begin
// with the trimmed, lower-cased text (compared lower-cased, listed as
// written), each once, sorted; none for an empty text.
std::vector<std::string> MoneyNameSuggestions(const std::vector<store::TMoneys>& table, std::string_view text);

class AddMoneyModel {
 public:
  // `op` is a copy of the operation to edit (the template for a new one);
  // `categories` is the money category list, edited in place by the
  // category buttons.
  AddMoneyModel(const store::TMoneys& op, const std::vector<store::TMoneys>& table, views::ColourList& categories,
                const MoneyLinks& links = {}, GoodsPurchaseLinks purchase = {});

  // The folder name of the type: "Доходы", "Расходы" or "Товары".
  std::string Caption() const;
  // "Название:" / "Name:"; "Товар:" / "Goods:" for the goods form.
  std::string NameLabel() const;
  // An operation of an order shows the order's summary, read-only; the
  // goods form shows the chosen item's name, read-only.
  bool nameReadOnly() const { return goodsForm_ || op_.orderIndex >= 0; }
  const std::string& nameText() const { return name_; }

  // Typing in the name field. True when the suggestions were refilled (the
  // trimmed, lower-cased text differs from the last one they were made for).
  bool SetName(const std::string& text);
  const std::vector<std::string>& suggestions() const { return suggestions_; }
  // Enter on a suggestion: the name, and the category of the last earlier
  // operation of that name.
  void TakeSuggestion(const std::string& name);

  // The category drop-down ("Тип:" / "Type:") and its buttons.
  const views::Picker& picker() const { return picker_; }
  void ChooseCategory(int index) { picker_.Choose(index); }
  bool AddCategory(const views::EditValueFn& edit);
  bool ChangeCategory(const views::EditValueFn& edit);
  bool DeleteCategory(util::Ui& ui);

  // The full edition's goods purchase: the name field names the goods item,
  // with "Выбрать", "Количество:" and "Цена:".
  bool goodsForm() const { return goodsForm_; }
  int32_t goodsIndex() const { return op_.goodsIndex; }
  // "Выбрать": the goods picker; true when an item was chosen (it becomes
  // the purchase's item and its name the name).
  bool PickGoods();
  std::string countText;  // "Количество:"
  std::string priceText;  // "Цена:"
  // The count field is drawn in red while its number is 0.
  bool countMissing() const { return FirstWholeNumber(countText) == 0; }

  std::string amountText;
  std::string noteText;
  double date() const { return op_.date; }
  // A new day for the operation; its time of day stays.
  void SetDate(int year, int month, int day);

  // "Ok" is enabled for income, or when the name is not empty; for the goods
  // form only with a goods item and a count that is not 0.
  bool OkEnabled() const;
  // The operation as "Ok" stores it.
  store::TMoneys Result() const;
  // After "Ok", for the goods form with an item and a count above 0: asks
  // "Добавить в товары?" and on Yes adds the purchase to the item's stock.
  // True when it was added.
  bool OfferStock(util::Ui& ui) const;

 private:
  store::TMoneys op_;
  const std::vector<store::TMoneys>& table_;
  views::ColourList& categories_;
  GoodsPurchaseLinks purchase_;
  bool goodsForm_ = false;
  std::string name_;
  std::string prefix_;  // suggestionPrefix
  std::vector<std::string> suggestions_;
  views::Picker picker_;
};

}  // namespace vondrel::money
