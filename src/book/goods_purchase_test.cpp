// A goods purchase booked in the money dialog (full edition) and an order
// shipped afterwards, over one data folder: the stock and cost price the
// purchase leaves, the profit the shipped order takes from that cost price
// and the stock after the sale, read back from the files.
#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "money/money_dialog_model.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

TEST(GoodsPurchase, StockAndCostPriceAfterAPurchaseAndASale) {
  struct Case {
    int32_t stock;
    float cost;
    const char* count;
    const char* amount;
    int32_t stockAfterPurchase;
    float costAfterPurchase;
    int32_t sold;
  };
  const Case cases[] = {
      {5, 40, "10", "500", 15, 47, 4},  // round((5 x 40 + 500) / 15)
      {-3, 40, "10", "500", 7, 50, 7},  // a negative stock counts as 0
  };
  util::ScopedValue<uint8_t> full{util::logEdition, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock);
    ::vondrel::testing::TempDir dir;
    testing::OrderFolder f(dir.path());
    const int32_t lamp = f.AddGood("Lamp", 100, c.cost, c.stock);

    money::GoodsPurchaseLinks links;
    links.goodsName = [&f](int32_t g) { return f.goodsBook->Get(g) ? f.goodsBook->Get(g)->name : std::string(); };
    links.pickGoods = [lamp] { return lamp; };
    links.addPurchase = [&f](int32_t g, int32_t count, double amount) {
      return f.goodsBook->AddPurchase(g, count, amount);
    };
    std::vector<store::TMoneys> table;
    views::ColourList categories;
    money::AddMoneyModel dialog(money::NewMoney(money::kGoodsPurchase, 10), table, categories, {}, links);
    ASSERT_TRUE(dialog.PickGoods());
    dialog.countText = c.count;
    dialog.amountText = c.amount;
    ASSERT_TRUE(dialog.OkEnabled());
    vondrel::testing::ScriptedUi ui;
    ui.Answer(util::Answer::Yes);
    ASSERT_TRUE(dialog.OfferStock(ui));
    f.Reopen();
    EXPECT_EQ(f.goodsBook->Get(lamp)->stock, c.stockAfterPurchase);
    EXPECT_FLOAT_EQ(f.goodsBook->Get(lamp)->cost, c.costAfterPurchase);

    // The order is shipped: its profit takes the new cost price, the stock falls.
    OrderBook& b = *f.orders;
    b.edited = NewOrder(b.lists);
    b.edited.companyIndex = 0;
    b.AddLine(lamp, c.sold);
    const double sales = 100.0 * c.sold;
    EXPECT_NEAR(b.GetProfit(true, 0), sales - c.sold * c.costAfterPurchase - sales * double(0.06f), 1e-3);
    f.Reopen();
    EXPECT_EQ(f.goodsBook->Get(lamp)->stock, c.stockAfterPurchase - c.sold);
  }
}

}  // namespace
}  // namespace vondrel::book
