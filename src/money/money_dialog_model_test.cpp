/*
 * Tests the number parsers, the name suggestions and AddMoneyModel under both editions. The
 * AddMoneyTest fixture fixes English texts, a "." decimal separator and the log edition, with two
 * categories and a table where "Rent office" appears twice under different categories.
 * GoodsPurchaseTest switches to the full edition and wires goods callbacks that name only item 7,
 * pick whatever `picked` holds and record each booking. Table-driven cases set the edition per
 * case with a scoped value, so each model reads the edition in force when it is built.
 */
#include "money/money_dialog_model.h"

#include <gtest/gtest.h>

#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/scoped_globals_test.h"

namespace vondrel::money {
namespace {

// An expense dated 1 with the given name and category; inUse 0 makes a free slot that the
// suggestions must skip.
store::TMoneys Named(const std::string& name, int32_t category, uint8_t inUse = 1) {
  store::TMoneys op = NewMoney(kExpense, 1);
  op.name = name;
  op.categoryIndex = category;
  op.inUse = inUse;
  return op;
}

TEST(FirstNumberTest, TheFirstNumberFoundZeroWhenNone) {
  util::ScopedDecimalSeparator comma(',');
  // Under a "," separator both "," and "." start the fraction.
  EXPECT_FLOAT_EQ(FirstNumber("12,5"), 12.5f);
  EXPECT_FLOAT_EQ(FirstNumber("12.5"), 12.5f);
  EXPECT_FLOAT_EQ(FirstNumber("  about 300 rub. and 20"), 300);
  EXPECT_FLOAT_EQ(FirstNumber("1 234,50"), 1234.5f);  // as the list shows it
  EXPECT_FLOAT_EQ(FirstNumber("1 23"), 1);            // not a group of three
  EXPECT_FLOAT_EQ(FirstNumber("-40"), 40);            // amounts are positive
  EXPECT_FLOAT_EQ(FirstNumber("7."), 7);
  // The second point ends the number.
  EXPECT_FLOAT_EQ(FirstNumber("1.2.3"), 1.2f);
  EXPECT_FLOAT_EQ(FirstNumber(""), 0);
  EXPECT_FLOAT_EQ(FirstNumber("none"), 0);
  util::ScopedDecimalSeparator point('.');
  // Under "." a "," still reads as the fraction.
  EXPECT_FLOAT_EQ(FirstNumber("12,5"), 12.5f);
  // No group blank is shown, and a fraction shows two decimals.
  EXPECT_EQ(AmountInput(1234.5f), "1234.50");
  EXPECT_EQ(AmountInput(300), "300");
  EXPECT_EQ(AmountInput(0), "");
}

TEST(FirstWholeNumberTest, TheWholePartOfTheFirstNumber) {
  const std::pair<const char*, int32_t> cases[] = {
      {"", 0},         {"none", 0}, {"12", 12},         {"12.7", 12},          {"x 3 pcs, 5", 3},
      {"1 234", 1234}, {"1 23", 1}, {"-4", 4},          {"99999999999", INT32_MAX},
  };
  // "x 3 pcs, 5" stops at the blank after 3, which is not a group blank; "99999999999" clamps to
  // INT32_MAX.
  for (const auto& [text, whole] : cases) EXPECT_EQ(FirstWholeNumber(text), whole) << text;
}

TEST(SuggestionsTest, NamesInUseBeginningWithTheTrimmedTextOnceSorted) {
  const std::vector<store::TMoneys> table = {Named("Rent office", 0), Named("rent flat", 1), Named("Rent office", 2),
                                             Named("Salary", 3), Named("Rental car", 0, 0)};
  // The text is reduced to the prefix "re". The free "Rental car" and the second "Rent office" are
  // left out. The list is sorted regardless of case, so "rent flat" comes first.
  EXPECT_EQ(MoneyNameSuggestions(table, "  RE. "), (std::vector<std::string>{"rent flat", "Rent office"}));
  EXPECT_TRUE(MoneyNameSuggestions(table, "  ").empty());
  EXPECT_TRUE(MoneyNameSuggestions(table, "x").empty());
}

class AddMoneyTest : public ::testing::Test {
 protected:
  util::ScopedLanguage english{1};
  util::ScopedDecimalSeparator point{'.'};
  // Every AddMoneyTest runs in the log edition unless a test overrides it.
  util::ScopedValue<uint8_t> logEdition{util::logEdition, 1};
  views::ColourList categories = {{"Rent", 0x0000FF}, {"Food", 0x00FF00}};
  // "Rent office" has category 0, then 1; "Tax" has none.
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
  // The drop-down is usable, but "None" cannot be changed.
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
  // The free name is still required, as for an expense.
  EXPECT_FALSE(m.OkEnabled());
  m.SetName("Boxes");
  m.amountText = "250";
  ASSERT_TRUE(m.OkEnabled());
  const store::TMoneys r = m.Result();
  EXPECT_EQ(r.name, "Boxes");
  EXPECT_FLOAT_EQ(r.amount, 250);
  // The log edition never picks an item, and count and price pass through unchanged.
  EXPECT_EQ(r.goodsIndex, -1);
  EXPECT_EQ(r.count, 4);
  EXPECT_EQ(r.unitPrice, 12);
  EXPECT_EQ(r.type, kGoodsPurchase);
}

TEST_F(AddMoneyTest, OkStoresTheFieldsReadLeniently) {
  store::TMoneys op = table[2];
  op.amount = 1234.5f;
  op.note = "old";
  // The time of day 0.5 must survive SetDate.
  op.date = util::EncodeDate(2009, 3, 2) + 0.5;
  AddMoneyModel m(op, table, categories);
  EXPECT_EQ(m.nameText(), "Rent office");
  EXPECT_EQ(m.amountText, "1234.50");
  EXPECT_EQ(m.noteText, "old");
  // table[2] has category 1, "Food".
  EXPECT_EQ(m.picker().ChosenText(), "Food");
  m.amountText = "about 99.5 rub";
  m.noteText = "new";
  m.SetDate(2010, 1, 31);
  m.ChooseCategory(1);  // "Rent"
  store::TMoneys r = m.Result();
  // The first number of "about 99.5 rub" is taken.
  EXPECT_FLOAT_EQ(r.amount, 99.5f);
  EXPECT_EQ(r.note, "new");
  EXPECT_DOUBLE_EQ(r.date, util::EncodeDate(2010, 1, 31) + 0.5);  // the time of day stays
  EXPECT_EQ(r.categoryIndex, 0);
  m.ChooseCategory(0);
  // Choosing "None" stores no category.
  EXPECT_EQ(m.Result().categoryIndex, -1);
  m.amountText = "";
  // An empty amount stores 0.
  EXPECT_EQ(m.Result().amount, 0);
}

TEST_F(AddMoneyTest, CompletionOffersEarlierNamesAndTakesTheLastOnesCategory) {
  AddMoneyModel m(NewMoney(kExpense, 1), table, categories);
  // "re" fills the suggestions with the one name in use that begins so.
  EXPECT_TRUE(m.SetName("re"));
  EXPECT_EQ(m.suggestions(), std::vector<std::string>{"Rent office"});
  EXPECT_FALSE(m.SetName("Re "));  // the same trimmed, lower-cased text: not refilled
  EXPECT_TRUE(m.SetName("t"));
  // "t" matches only "Tax"; "Rent office" is taken below regardless of the list.
  EXPECT_EQ(m.suggestions(), std::vector<std::string>{"Tax"});
  m.TakeSuggestion("Rent office");
  EXPECT_EQ(m.nameText(), "Rent office");
  EXPECT_EQ(m.picker().ChosenText(), "Food");  // the last "Rent office" has category 1
  m.TakeSuggestion("Tax");
  // "Tax" has no category, so the picker returns to "None".
  EXPECT_EQ(m.picker().chosen, 0);
}

TEST_F(AddMoneyTest, CategoryButtonsEditTheList) {
  AddMoneyModel m(NewMoney(kExpense, 1), table, categories);
  views::EditValueFn edit = [](const std::string& title, const std::string&, int32_t& colour, std::string& name,
                               const std::vector<std::string>& taken) {
    EXPECT_EQ(title, "Type creation");
    // The taken names include "None", which is item 0 of the picker.
    EXPECT_EQ(taken, (std::vector<std::string>{"None", "Rent", "Food"}));
    name = "Travel";
    colour = 0x123456;
    return true;
  };
  ASSERT_TRUE(m.AddCategory(edit));
  EXPECT_EQ(categories.size(), 3u);
  // The new entry becomes the chosen one.
  EXPECT_EQ(m.picker().ChosenText(), "Travel");
  testing::ScriptedUi ui;
  ui.Answer(util::Answer::Yes);
  ASSERT_TRUE(m.DeleteCategory(ui));
  EXPECT_EQ(ui.shown, std::vector<std::string>{"YN: Do you want to delete type: Travel ?"});
  EXPECT_EQ(categories.size(), 2u);
  // After deleting the chosen entry the picker is back on "None".
  EXPECT_EQ(m.picker().chosen, 0);
  // Item 2 is "Food": None, Rent, Food.
  m.ChooseCategory(2);
  ASSERT_TRUE(m.ChangeCategory([](const std::string& title, const std::string&, int32_t&, std::string& name,
                                   const std::vector<std::string>&) {
    EXPECT_EQ(title, "Type changes");
    EXPECT_EQ(name, "Food");
    name = "Meals";
    return true;
  }));
  EXPECT_EQ(categories[1].name, "Meals");
  // The renamed entry keeps index 1.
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
  // "5/4" shows the order and the dialog style 4 passed to orderData.
  EXPECT_EQ(m.nameText(), "Order 5/4");
  // Result keeps the stored name, not the summary.
  EXPECT_EQ(m.Result().name, "Payment");
}

// The full edition: a goods purchase names a goods item chosen with the
// picker, takes a count and a price, and may add the goods to stock.
class GoodsPurchaseTest : public AddMoneyTest {
 protected:
  GoodsPurchaseTest() {
    // Only item 7 has a name.
    purchase.goodsName = [](int32_t g) { return g == 7 ? std::string("Lamp") : std::string(); };
    purchase.pickGoods = [this] { return picked; };
    purchase.addPurchase = [this](int32_t g, int32_t count, double amount) {
      booked.push_back({g, count, amount});
      return true;
    };
  }
  struct Booking {
    int32_t goods, count;
    double amount;
  };
  util::ScopedValue<uint8_t> full{util::logEdition, 0};
  GoodsPurchaseLinks purchase;
  int32_t picked = 7;
  std::vector<Booking> booked;
};

TEST_F(GoodsPurchaseTest, TheGoodsFormPicksTheItemAndStoresCountAndPrice) {
  AddMoneyModel m(NewMoney(kGoodsPurchase, 10), table, categories, {}, purchase);
  ASSERT_TRUE(m.goodsForm());
  EXPECT_EQ(m.NameLabel(), "Goods:");
  EXPECT_TRUE(m.nameReadOnly());
  EXPECT_EQ(m.nameText(), "");
  // The count field starts from the operation's count 0, so it is drawn as missing.
  EXPECT_EQ(m.countText, "0");
  EXPECT_TRUE(m.countMissing());
  picked = -1;  // cancelled
  EXPECT_FALSE(m.PickGoods());
  EXPECT_EQ(m.goodsIndex(), -1);
  picked = 7;
  ASSERT_TRUE(m.PickGoods());
  EXPECT_EQ(m.nameText(), "Lamp");
  m.countText = "10 pcs";
  m.priceText = "50.9";
  m.amountText = "500";
  EXPECT_FALSE(m.countMissing());
  const store::TMoneys r = m.Result();
  EXPECT_EQ(r.goodsIndex, 7);
  EXPECT_EQ(r.name, "Lamp");
  EXPECT_EQ(r.count, 10);
  // The price is read as a whole number, so "50.9" stores 50.
  EXPECT_FLOAT_EQ(r.unitPrice, 50);
  EXPECT_FLOAT_EQ(r.amount, 500);
  // Income and expense keep the free name field in the full edition too.
  AddMoneyModel expense(NewMoney(kExpense, 10), table, categories, {}, purchase);
  EXPECT_FALSE(expense.goodsForm());
  EXPECT_EQ(expense.NameLabel(), "Name:");
  EXPECT_FALSE(expense.PickGoods());
  // An existing purchase shows its item, count and price.
  store::TMoneys op = r;
  AddMoneyModel again(op, table, categories, {}, purchase);
  EXPECT_EQ(again.nameText(), "Lamp");
  EXPECT_EQ(again.countText, "10");
  // The stored price 50 is shown without decimals.
  EXPECT_EQ(again.priceText, "50");
}

TEST_F(GoodsPurchaseTest, OkNeedsANameAndForAPurchaseAnItemAndACount) {
  struct Case {
    uint8_t edition, type;
    const char* name;
    bool pick;
    const char* count;
    bool ok;
  };
  // In the full edition a purchase needs a picked item and a count other than 0; "" counts as 0.
  // In the log edition only the name matters, even with count "0".
  const Case cases[] = {
      {0, kIncome, "", false, "0", true},          {0, kExpense, "", false, "0", false},
      {0, kExpense, "Paper", false, "0", true},    {0, kGoodsPurchase, "", false, "5", false},
      {0, kGoodsPurchase, "", true, "0", false},   {0, kGoodsPurchase, "", true, "", false},
      {0, kGoodsPurchase, "", true, "5", true},    {1, kGoodsPurchase, "Boxes", false, "0", true},
      {1, kGoodsPurchase, "", false, "5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.edition) << " " << int(c.type) << " '" << c.name << "' " << c.pick
                                      << " '" << c.count << "'");
    util::ScopedValue<uint8_t> edition(util::logEdition, c.edition);
    AddMoneyModel m(NewMoney(c.type, 10), table, categories, {}, purchase);
    // The goods form's name is read-only, so only other forms get a typed name.
    if (!m.goodsForm()) m.SetName(c.name);
    if (c.pick) m.PickGoods();
    m.countText = c.count;
    EXPECT_EQ(m.OkEnabled(), c.ok);
  }
}

TEST_F(GoodsPurchaseTest, AddingToGoodsIsAskedOnlyForAPurchaseWithAnItemAndACount) {
  struct Case {
    uint8_t edition;
    bool pick;
    const char* count;
    util::Answer answer;
    bool asked, added;
  };
  // Only a full-edition purchase with an item and a count above 0 is asked about. No asks but
  // books nothing, and the log edition never asks.
  const Case cases[] = {
      {0, true, "10", util::Answer::Yes, true, true},  {0, true, "10", util::Answer::No, true, false},
      {0, true, "0", util::Answer::Yes, false, false}, {0, false, "10", util::Answer::Yes, false, false},
      {1, false, "10", util::Answer::Yes, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.edition) << " " << c.pick << " " << c.count);
    util::ScopedValue<uint8_t> edition(util::logEdition, c.edition);
    booked.clear();
    store::TMoneys op = NewMoney(kGoodsPurchase, 10);
    op.name = "Boxes";
    AddMoneyModel m(op, table, categories, {}, purchase);
    if (c.pick) m.PickGoods();
    m.countText = c.count;
    // The amount 500 is what addPurchase receives.
    m.amountText = "500";
    testing::ScriptedUi ui;
    ui.Answer(c.answer);
    EXPECT_EQ(m.OfferStock(ui), c.added);
    EXPECT_EQ(ui.shown, c.asked ? std::vector<std::string>{"YN: Add to goods?"} : std::vector<std::string>{});
    ASSERT_EQ(booked.size(), c.added ? 1u : 0u);
    if (c.added) {
      EXPECT_EQ(booked[0].goods, 7);
      EXPECT_EQ(booked[0].count, 10);
      EXPECT_DOUBLE_EQ(booked[0].amount, 500);
    }
  }
}

}  // namespace
}  // namespace vondrel::money
