#include "money/money_dialog_model.h"

#include <gtest/gtest.h>

#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::money {
namespace {

store::TMoneys Named(const std::string& name, int32_t category, uint8_t inUse = 1) {
  store::TMoneys op = NewMoney(kExpense, 1);
  op.name = name;
  op.categoryIndex = category;
  op.inUse = inUse;
  return op;
}

TEST(FirstNumberTest, TheFirstNumberFoundZeroWhenNone) {
  util::ScopedDecimalSeparator comma(',');
  EXPECT_FLOAT_EQ(FirstNumber("12,5"), 12.5f);
  EXPECT_FLOAT_EQ(FirstNumber("12.5"), 12.5f);
  EXPECT_FLOAT_EQ(FirstNumber("  about 300 rub. and 20"), 300);
  EXPECT_FLOAT_EQ(FirstNumber("1 234,50"), 1234.5f);  // as the list shows it
  EXPECT_FLOAT_EQ(FirstNumber("1 23"), 1);            // not a group of three
  EXPECT_FLOAT_EQ(FirstNumber("-40"), 40);            // amounts are positive
  EXPECT_FLOAT_EQ(FirstNumber("7."), 7);
  EXPECT_FLOAT_EQ(FirstNumber("1.2.3"), 1.2f);
  EXPECT_FLOAT_EQ(FirstNumber(""), 0);
  EXPECT_FLOAT_EQ(FirstNumber("none"), 0);
  util::ScopedDecimalSeparator point('.');
  EXPECT_FLOAT_EQ(FirstNumber("12,5"), 12.5f);
  EXPECT_EQ(AmountInput(1234.5f), "1234.50");
  EXPECT_EQ(AmountInput(300), "300");
  EXPECT_EQ(AmountInput(0), "");
}

TEST(SuggestionsTest, NamesInUseBeginningWithTheTrimmedTextOnceSorted) {
  const std::vector<store::TMoneys> table = {Named("Rent office", 0), Named("rent flat", 1), Named("Rent office", 2),
                                             Named("Salary", 3), Named("Rental car", 0, 0)};
  EXPECT_EQ(MoneyNameSuggestions(table, "  RE. "), (std::vector<std::string>{"rent flat", "Rent office"}));
  EXPECT_TRUE(MoneyNameSuggestions(table, "  ").empty());
  EXPECT_TRUE(MoneyNameSuggestions(table, "x").empty());
}

class AddMoneyTest : public ::testing::Test {
 protected:
  util::ScopedLanguage english{1};
  util::ScopedDecimalSeparator point{'.'};
  views::ColourList categories = {{"Rent", 0x0000FF}, {"Food", 0x00FF00}};
  std::vector<store::TMoneys> table = {Named("Rent office", 0), Named("Lunch", 1), Named("Rent office", 1),
                                       Named("Tax", -1)};
};

TEST_F(AddMoneyTest, ANewExpenseNeedsANameIncomeDoesNot) {
  AddMoneyModel income(NewMoney(kIncome, 100.25), table, categories);
  EXPECT_EQ(income.Caption(), "Income");
  EXPECT_EQ(income.NameLabel(), "Name:");
  EXPECT_TRUE(income.OkEnabled());
  AddMoneyModel expense(NewMoney(kExpense, 100.25), table, categories);
  EXPECT_EQ(expense.Caption(), "Expense");
  EXPECT_FALSE(expense.OkEnabled());
  expense.SetName("Paper");
  EXPECT_TRUE(expense.OkEnabled());
  EXPECT_EQ(expense.picker().chosen, 0);  // "None"
  EXPECT_TRUE(expense.picker().enabled);
  EXPECT_FALSE(expense.picker().changeEnabled);
  EXPECT_EQ(expense.amountText, "");
}

// With logEdition a goods purchase is entered like any other operation and
// leaves goods and stock alone.
TEST_F(AddMoneyTest, AGoodsPurchaseBehavesLikeAnExpense) {
  store::TMoneys op = NewMoney(kGoodsPurchase, 10);
  op.count = 4;  // carried, never shown
  op.unitPrice = 12;
  AddMoneyModel m(op, table, categories);
  EXPECT_EQ(m.Caption(), "Goods");
  EXPECT_EQ(m.NameLabel(), "Name:");
  EXPECT_FALSE(m.nameReadOnly());
  EXPECT_FALSE(m.OkEnabled());
  m.SetName("Boxes");
  m.amountText = "250";
  ASSERT_TRUE(m.OkEnabled());
  const store::TMoneys r = m.Result();
  EXPECT_EQ(r.name, "Boxes");
  EXPECT_FLOAT_EQ(r.amount, 250);
  EXPECT_EQ(r.goodsIndex, -1);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.unitPrice, 12);
  EXPECT_EQ(r.type, kGoodsPurchase);
}

TEST_F(AddMoneyTest, OkStoresTheFieldsReadLeniently) {
  store::TMoneys op = table[2];
  op.amount = 1234.5f;
  op.note = "old";
  op.date = util::EncodeDate(2009, 3, 2) + 0.5;
  AddMoneyModel m(op, table, categories);
  EXPECT_EQ(m.nameText(), "Rent office");
  EXPECT_EQ(m.amountText, "1234.50");
  EXPECT_EQ(m.noteText, "old");
  EXPECT_EQ(m.picker().ChosenText(), "Food");
  m.amountText = "about 99.5 rub";
  m.noteText = "new";
  m.SetDate(2010, 1, 31);
  m.ChooseCategory(1);  // "Rent"
  store::TMoneys r = m.Result();
  EXPECT_FLOAT_EQ(r.amount, 99.5f);
  EXPECT_EQ(r.note, "new");
  EXPECT_DOUBLE_EQ(r.date, util::EncodeDate(2010, 1, 31) + 0.5);  // the time of day stays
  EXPECT_EQ(r.categoryIndex, 0);
  m.ChooseCategory(0);
  EXPECT_EQ(m.Result().categoryIndex, -1);
  m.amountText = "";
  EXPECT_EQ(m.Result().amount, 0);
}

TEST_F(AddMoneyTest, CompletionOffersEarlierNamesAndTakesTheLastOnesCategory) {
  AddMoneyModel m(NewMoney(kExpense, 1), table, categories);
  EXPECT_TRUE(m.SetName("re"));
  EXPECT_EQ(m.suggestions(), std::vector<std::string>{"Rent office"});
  EXPECT_FALSE(m.SetName("Re "));  // the same trimmed, lower-cased text: not refilled
  EXPECT_TRUE(m.SetName("t"));
  EXPECT_EQ(m.suggestions(), std::vector<std::string>{"Tax"});
  m.TakeSuggestion("Rent office");
  EXPECT_EQ(m.nameText(), "Rent office");
  EXPECT_EQ(m.picker().ChosenText(), "Food");  // the last "Rent office" has category 1
  m.TakeSuggestion("Tax");
  EXPECT_EQ(m.picker().chosen, 0);
}

TEST_F(AddMoneyTest, CategoryButtonsEditTheList) {
  AddMoneyModel m(NewMoney(kExpense, 1), table, categories);
  views::EditValueFn edit = [](const std::string& title, const std::string&, int32_t& colour, std::string& name,
                               const std::vector<std::string>& taken) {
    EXPECT_EQ(title, "Type creation");
    EXPECT_EQ(taken, (std::vector<std::string>{"None", "Rent", "Food"}));
    name = "Travel";
    colour = 0x123456;
    return true;
  };
  ASSERT_TRUE(m.AddCategory(edit));
  EXPECT_EQ(categories.size(), 3u);
  EXPECT_EQ(m.picker().ChosenText(), "Travel");
  testing::ScriptedUi ui;
  ui.Answer(util::Answer::Yes);
  ASSERT_TRUE(m.DeleteCategory(ui));
  EXPECT_EQ(ui.shown, std::vector<std::string>{"YN: Do you want to delete type: Travel ?"});
  EXPECT_EQ(categories.size(), 2u);
  EXPECT_EQ(m.picker().chosen, 0);
  m.ChooseCategory(2);
  ASSERT_TRUE(m.ChangeCategory([](const std::string& title, const std::string&, int32_t&, std::string& name,
                                   const std::vector<std::string>&) {
    EXPECT_EQ(title, "Type changes");
    EXPECT_EQ(name, "Food");
    name = "Meals";
    return true;
  }));
  EXPECT_EQ(categories[1].name, "Meals");
  EXPECT_EQ(m.Result().categoryIndex, 1);
}

TEST_F(AddMoneyTest, AnOperationOfAnOrderShowsTheOrderReadOnlyAndKeepsItsName) {
  store::TMoneys op = NewMoney(kIncome, 1);
  op.name = "Payment";
  op.orderIndex = 5;
  MoneyLinks links;
  links.orderData = [](int32_t order, int style) { return "Order " + std::to_string(order) + "/" + std::to_string(style); };
  AddMoneyModel m(op, table, categories, links);
  EXPECT_TRUE(m.nameReadOnly());
  EXPECT_EQ(m.nameText(), "Order 5/4");
  EXPECT_EQ(m.Result().name, "Payment");
}

}  // namespace
}  // namespace vondrel::money
