// The operation dialog (TAddMoney) without widgets, as it behaves in this
// edition (logEdition set): a goods purchase is entered like income and
// expense, with the free name field; no goods item is chosen, the count and
// price of a purchase are neither shown nor changed, and nothing is added
// to stock. The Qt dialog (app/money/money_dialog.h) shows this model.
// Interface thread.
#pragma once
#include <cstdint>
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
                const MoneyLinks& links = {});

  // The folder name of the type: "Доходы", "Расходы" or "Товары".
  std::string Caption() const;
  // "Название:" / "Name:".
  std::string NameLabel() const;
  // An operation of an order shows the order's summary, read-only.
  bool nameReadOnly() const { return op_.orderIndex >= 0; }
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

  std::string amountText;
  std::string noteText;
  double date() const { return op_.date; }
  // A new day for the operation; its time of day stays.
  void SetDate(int year, int month, int day);

  // "Ok" is enabled for income, or when the name is not empty.
  bool OkEnabled() const;
  // The operation as "Ok" stores it.
  store::TMoneys Result() const;

 private:
  store::TMoneys op_;
  const std::vector<store::TMoneys>& table_;
  views::ColourList& categories_;
  std::string name_;
  std::string prefix_;  // suggestionPrefix
  std::vector<std::string> suggestions_;
  views::Picker picker_;
};

}  // namespace vondrel::money
