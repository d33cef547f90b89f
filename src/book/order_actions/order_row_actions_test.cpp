/*
 * Drives OrderRowActions through a real ViewEngine and ListInteraction with clicks, right-click
 * menus and the Delete key. Results are checked in the stored orders, often after reopening the
 * folder. The fixture declares the client actions before the order actions, so the order wrappers
 * chain onto the client hooks. It selects English and lets ScriptedUi answer the prompts and
 * record them. Orders are written straight into the tables and saved, and Show rebuilds the folder
 * lists and starts the order view on a tab.
 */
#include "book/order_actions/order_row_actions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "book/client_row_actions.h"
#include "book/order_view.h"
#include "book/test_orders.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

using views::MouseButton;

// The order view over a real data folder on a 1000 x 600 surface without
// the site strip: row 1 the folder tabs, row 2 the header, item k on row
// k + 2. The client actions come first, as in the main window.
class OrderRowActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Init(1000, 600);
    engine.metrics.SetUniform(7);
    engine.siteStripShown = false;
    engine.started = true;
    engine.SetProducer(views::kModeOrders, &producer);
    engine.SetRowInteraction(&rows);
    rows.ui = &ui;
    producer.marking = &rows.state;
    // The producer reads the cursor order through the actions under test; currentClient returns
    // the fixture's `client`, which each test sets.
    producer.currentOrder = [this] { return actions.GetOrderNow(); };
    actions.currentClient = [this] { return client; };
  }
  // Writes to the tables directly, so the order appears in the view only after Show calls
  // UpdateOrders.
  int32_t Add(const std::string& number, double created, uint8_t folder = kMiscOrders) {
    store::TOrders o = NewOrder(b.lists);
    o.data[store::kOrderNumber - 1] = number;
    o.created = created;
    o.orderFolder = folder;
    o.companyIndex = 0;
    o.source = kOwnShipped;
    f.tables->orders.push_back(o);
    const int32_t index = static_cast<int32_t>(f.tables->orders.size()) - 1;
    b.Save(index);
    return index;
  }
  void Show(int tab = kAllOrders) {
    b.UpdateOrders();
    engine.modes[views::kModeOrders].currentTab = tab;
    engine.CreateDataSBegin(views::kModeOrders);
  }
  // Item k sits on row k + 2, which starts at (k + 1) * kRowHeight; the 5 lands inside it. For
  // example, item 1 gives 2 * kRowHeight + 5.
  int ItemY(int item) const { return (item + 1) * views::kRowHeight + 5; }
  void Click(int item, views::Modifiers mods = {}) {
    engine.MouseDown(MouseButton::Left, mods, 300, ItemY(item));
    engine.MouseUp(MouseButton::Left, mods, 300, ItemY(item));
  }
  // A right click opens the row menu; separators are skipped so only tags are compared.
  std::vector<int> MenuTags(int item) {
    engine.MouseDown(MouseButton::Right, {}, 300, ItemY(item));
    engine.MouseUp(MouseButton::Right, {}, 300, ItemY(item));
    std::vector<int> tags;
    for (const views::MenuEntry& e : rows.menu)
      if (!e.separator) tags.push_back(e.tag);
    return tags;
  }
  // Returns false when the menu has no entry with that tag.
  bool Choose(int tag) {
    for (const views::MenuEntry& e : rows.menu)
      if (e.tag == tag) return rows.MenuButtonClick(engine, e);
    return false;
  }
  std::vector<std::string> PageTexts() const {
    std::vector<std::string> texts;
    for (int r = 0; r < engine.page.used; ++r) texts.push_back(engine.page.rows[static_cast<size_t>(r)].cells[0].text);
    return texts;
  }

  // Language 1 gives the English prompt texts that the tests compare, such as "Delete order N2 ?".
  util::ScopedLanguage english{1};
  ::vondrel::testing::TempDir dir;
  testing::OrderFolder f{dir.path()};
  OrderBook& b = *f.orders;
  vondrel::testing::ScriptedUi ui;
  store::ProgramData data;
  views::ViewEngine engine{data};
  views::ListInteraction rows;
  OrderView producer{b};
  // Built before `actions` because members are initialised in declaration order, so the order
  // actions wrap hooks the client actions already set.
  ClientRowActions clientActions{*f.clientBook, engine, rows, ui};
  OrderRowActions actions{b, engine, rows, ui};
  int32_t client = -1;
};

TEST_F(OrderRowActionsTest, FolderActionsMoveEveryMarkedOrderAndTheMenuOffersTheOtherFolders) {
  Add("N1", 1);
  Add("N2", 2);
  Add("N3", 3, kDoneOrders);
  Show();
  Click(1);
  // A click followed by a shift-click marks items 1 and 2.
  Click(2, {.shift = true});
  const std::vector<int> tags = MenuTags(2);
  for (int tag : {int{kActOrderFolder}, kActOrderFolder + 1, int{kActDeleteOrder}})
    EXPECT_NE(std::find(tags.begin(), tags.end(), tag), tags.end()) << tag;
  // Tag 30 sets folder 3; it is absent while the marked orders are miscellaneous, which fits the
  // menu offering only the other folders.
  EXPECT_EQ(std::find(tags.begin(), tags.end(), kActOrderFolder + 2), tags.end());
  EXPECT_EQ(MenuTags(3)[0], kActOrderFolder + 1);  // a done order: cancelled, miscellaneous

  MenuTags(2);  // the marking of 1 and 2 was replaced by 3: mark again
  Click(1);
  Click(2, {.shift = true});
  MenuTags(2);
  // Tag 29 calls SetFolder(2), which the checks below read back as kCancelledOrders.
  ASSERT_TRUE(Choose(kActOrderFolder + 1));
  // Reopening loads the orders from disk, which shows that SetFolder saved each order.
  f.Reopen();
  EXPECT_EQ(f.tables->orders[0].orderFolder, kCancelledOrders);
  EXPECT_EQ(f.tables->orders[1].orderFolder, kCancelledOrders);
  EXPECT_EQ(f.tables->orders[2].orderFolder, kDoneOrders);
}

TEST_F(OrderRowActionsTest, DeleteAsksByNumberAndTheClientViewKeepsItsOwnDelete) {
  Add("N1", 1);
  Add("N2", 2);
  Show();
  Click(2);
  MenuTags(2);
  ASSERT_TRUE(Choose(kActDeleteOrder));
  // The first prompt gets a No, so order N2 is still in use.
  ASSERT_EQ(ui.shown, std::vector<std::string>{"YN: Delete order N2 ?"});
  EXPECT_EQ(f.tables->orders[1].inUse, 1);

  ui.Answer(util::Answer::Yes);
  MenuTags(2);
  ASSERT_TRUE(Choose(kActDeleteOrder));
  EXPECT_EQ(engine.Current().itemCount, 1);
  // Accepts either form of deletion: the record removed from the table, or kept with inUse 0.
  EXPECT_TRUE(f.tables->orders.size() < 2 || f.tables->orders[1].inUse == 0);

  // Tag 18 in the client view still deletes the client.
  f.AddClient("Ann");
  f.clientBook->UpdateUsers();
  engine.currentMode = views::kModeClients;
  engine.modes[views::kModeClients].currentTab = kAllClients;
  engine.modes[views::kModeClients].currentItem = 1;
  ui.shown.clear();
  views::MenuEntry entry;
  entry.tag = kActDeleteOrder;
  // Tag 18 dispatched in the client view has to reach the client delete that OrderRowActions kept
  // as its fallback.
  rows.actions.MenuButtonClick(entry);
  EXPECT_EQ(ui.shown, std::vector<std::string>{"YN: Delete user Ann ?"});
}

TEST_F(OrderRowActionsTest, DeleteKeyDeletesEveryMarkedOrder) {
  Add("N1", 1);
  Add("N2", 2);
  Add("N3", 3);
  Show();
  Click(1);
  // A ctrl-click adds item 2 to the marking, leaving item 3 unmarked.
  Click(2, {.ctrl = true});
  ui.Answer(util::Answer::Yes);
  // The Delete key goes through deleteRecord, which only queues the orders, and then rebuildLists,
  // which deletes them.
  ASSERT_TRUE(rows.KeyDownDataS(engine, views::Key::Delete, {}));
  // One prompt covers both marked orders and shows their total.
  EXPECT_EQ(ui.shown, std::vector<std::string>{"YN: " + RU("Удалить Заказ?") + "\r(Total: 2)"});
  f.Reopen();
  std::vector<int> inUse;
  for (const store::TOrders& o : f.tables->orders) inUse.push_back(o.inUse);
  // Items 1 and 2 of the date-sorted tab are orders 0 and 1; order 2 remains in use.
  EXPECT_EQ(inUse, (std::vector<int>{0, 0, 1}));
}

TEST_F(OrderRowActionsTest, MarkedOrdersShowTheirSummaryInTheDetailsPane) {
  const int32_t item = f.AddGood("Disk", 100, 50, 0);
  for (int i = 0; i < 2; ++i) {
    b.edited = NewOrder(b.lists);
    b.AddLine(item, 1 + i);
    b.edited.profit = 40;
    b.edited.created = i + 1;
    b.edited.data[store::kOrderNumber - 1] = "S" + std::to_string(i);
    // The first order takes index 0 and the second index 1, with 1 and 2 units of the item.
    ASSERT_EQ(b.CreateOrder(), i);
  }
  Show();
  Click(1);
  // A single marked order leaves the summary text empty.
  EXPECT_TRUE(rows.state.orderSelectionSummary.empty());
  std::vector<std::string> texts = PageTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), RU("Дата:")), texts.end());  // one order: its details

  Click(2, {.shift = true});
  // Three units in total at 100 each give 300.
  EXPECT_EQ(rows.state.orderSelectionSummary,
            "1. Disk (3" + RU(" шт.)") + " - 300\r\r" + RU("Стоимость товара: ") + "300\r" + RU("Итого: ") + "300");
  // Each order carries a profit of 40, so the two give 80.
  EXPECT_FLOAT_EQ(rows.state.selectionProfit, 80);
  // Share 282 is 94% of 300.
  EXPECT_FLOAT_EQ(rows.state.selectionShare, 282);
  texts = PageTexts();
  const auto at = std::find(texts.begin(), texts.end(), RU("Детали заказа:"));
  ASSERT_NE(at, texts.end());
  const std::vector<std::string> pane(at + 1, texts.end());
  EXPECT_EQ(pane, (std::vector<std::string>{"1. Disk (3" + RU(" шт.)") + " - 300", "", RU("Стоимость товара: ") + "300",
                                            RU("Итого: ") + "300", "Profit: 80    Share (94%): 282"}));
}

TEST_F(OrderRowActionsTest, AnOrderFromTheSelectedEntryAndTheClientsOrdersInTheFilterTab) {
  const int32_t item = f.AddGood("Disk", 100, 50, 0);
  client = f.AddClient("Ann");
  // Every number request returns "N-9", so the new order's number is known in advance.
  b.takeNumber = [](int32_t) { return NumberResult{true, "N-9", ""}; };
  b.edited = NewOrder(b.lists);
  b.AddLine(item, 2);
  b.edited.created = 5;
  b.edited.data[store::kOrderNumber - 1] = "N-1";
  const int32_t first = b.CreateOrder();
  Add("other", 1);
  // The history entry names order `first`, and historyIndex 0 selects it as the client's selected
  // entry.
  f.clientBook->AddHistory(client, {5, -1, first, RU("Заказ"), "N-1"});
  f.tables->users[static_cast<size_t>(client)].historyIndex = 0;

  // Nothing without a current client, or on "No".
  client = -1;
  EXPECT_EQ(actions.OrderFromSelected(10), -1);
  client = 0;
  EXPECT_EQ(actions.OrderFromSelected(10), -1);
  ui.Answer(util::Answer::Yes);
  const int32_t made = actions.OrderFromSelected(10);
  ASSERT_GE(made, 0);
  const store::TOrders& o = f.tables->orders[static_cast<size_t>(made)];
  EXPECT_EQ(o.data[store::kOrderNumber - 1], "N-9");
  ASSERT_EQ(o.lines.size(), 1u);
  // The source order's line is carried over with its quantity of 2.
  EXPECT_EQ(o.lines[0].quantity, 2);

  // Tag 47 through the client actions: the client's two orders, by date.
  clientActions.showClientOrders = [this](int32_t c) { actions.ShowClientOrders(c); };
  // Bob's history names no order, so false is returned and nothing is shown.
  EXPECT_FALSE(actions.ShowClientOrders(f.AddClient("Bob")));
  ASSERT_TRUE(actions.ShowClientOrders(client));
  EXPECT_EQ(engine.currentMode, views::kModeOrders);
  EXPECT_EQ(engine.Current().currentTab, kOrderFilter);
  // The order made at 10 comes after the one created at 5; the order "other" is not in Ann's
  // history.
  EXPECT_EQ(b.folders()[kOrderFilter], (std::vector<int32_t>{first, made}));
  EXPECT_EQ(engine.Current().itemCount, 2);
  // The first filtered item is the cursor row.
  EXPECT_EQ(actions.GetOrderNow(), first);
}

}  // namespace
}  // namespace vondrel::book
