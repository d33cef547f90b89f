/*
 * Drives OrderWindowModel end to end over a real temporary data folder, checking the prices, grid,
 * menus and commands of the order window. Each test builds a Window fixture, which stores an order
 * through OrderBook and opens it in the model; the test then calls model methods and checks the
 * working copy, the money operations, the composed mails and what the data folder holds after
 * Reopen. ScriptedUi answers the yes/no questions from a queue and records each question shown, so
 * the answers must be queued before the call that asks.
 */
#include "book/order_edit/order_window_model.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::book {
namespace {

using testing::OrderFolder;
using util::Answer;

// The fixed clock every Window's model reads; money dates and the client's last activity are
// compared against it.
constexpr double kNow = 46000.5;

// One data folder with a client, goods and the order window over them; the
// money operations in memory as the workspace holds them.
struct Window {
  // f is built from dir's path, which works only because dir is declared before f; Open runs in
  // the body, after every member, client included, exists.
  Window() : f(dir.path()) { Open(); }

  void Open() {
    // A fresh model over the fixture's books; tests that need different hooks replace them on
    // model after this.
    model = std::make_unique<OrderWindowModel>(*f.orders, f.companies, money, categories, data, ui);
    model->hooks.now = [] { return kNow; };
    model->hooks.close = [this] { closed = true; };
    // Composed mails are collected instead of opening a window, so tests can count and inspect
    // them.
    model->hooks.openCompose = [this](const mail::ComposeRequest& r) { composed.push_back(r); };
    model->hooks.deliveryMailBody = [](int32_t, const store::TOrders&) { return std::string("parcel left"); };
    model->hooks.orderMailBody = [](int32_t, const store::TOrders&) { return std::string("order accepted"); };
  }
  // A stored order of the client with lines (goods item or -1, quantity,
  // unit price), opened in the window.
  int32_t OpenOrder(std::vector<std::tuple<int32_t, int32_t, float>> lines, float deliveryPrice = -1) {
    OrderBook& b = *f.orders;
    // The order is started for the fixture's client and filled line by line before it is stored.
    b.StartOrder(client, 0, -1, 45000);
    for (auto [goods, quantity, price] : lines) {
      const int at = b.AddLine(goods, quantity);
      // The unit price is overwritten after AddLine, so the line price comes from the test, not
      // from the goods item.
      b.edited.lines[static_cast<size_t>(at)].unitPrice = price;
      if (goods < 0) b.edited.lines[static_cast<size_t>(at)].name = "Free";
    }
    // -1 keeps the delivery row hidden; 0 or more shows it.
    b.edited.deliveryPrice = deliveryPrice;
    // Numbers run N1, N2, ... by the count of stored orders, so the first order of a fixture is
    // "N1", as the mail subjects and captions expect.
    b.edited.data[store::kOrderNumber - 1] = "N" + std::to_string(b.orders().size() + 1);
    b.UpdateOrder();
    const int32_t order = b.CreateOrder();
    store::TMO entry;
    entry.when = 45000;
    entry.orderIndex = order;
    entry.kind = RU("Заказ");
    // The client's history gets an entry pointing at the new order before the window opens it.
    f.clientBook->AddHistory(client, entry);
    model->UpdateOrderWI(client, order);
    return order;
  }
  // The second payment method is the one that adds the cash-on-delivery surcharge in these tests.
  void NonFirstMethod() { model->SetField(store::kPaymentMethod, f.orders->lists.paymentMethods[1]); }
  // The texts of the name column of the page rows below the header.
  std::vector<std::string> GridNames() {
    // Opening the grid builds the page that the loop below reads.
    model->OpenGrid(600, 400);
    std::vector<std::string> names;
    for (int r = 0; r < model->engine.page.used; ++r) {
      const views::TDataS& row = model->engine.page.rows[static_cast<size_t>(r)];
      // Goods rows are prefixed with "#" so they can be told apart from the summary rows, which
      // keep their bare text.
      if (row.rowKind == views::kRowItem && row.itemNumber > 0) names.push_back("#" + row.cells[kLineName].text);
      if (row.rowKind == views::kRowSubHeading) names.push_back(row.cells[kLineName].text);
    }
    return names;
  }

  ::vondrel::testing::TempDir dir;
  OrderFolder f;
  std::vector<store::TMoneys> moneys;
  money::MoneyLists moneyLists;
  money::MoneyBook money{moneys, moneyLists};
  std::vector<store::TSC> categories;
  store::ProgramData data;
  ::vondrel::testing::ScriptedUi ui;
  std::unique_ptr<OrderWindowModel> model;
  int32_t client = f.AddClient("Ivan");
  bool closed = false;
  std::vector<mail::ComposeRequest> composed;
};

TEST(OrderWindowModelTest, SurchargeOfCashOnDeliveryFollowsThePaymentMethod) {
  // Expected surcharges come in tens: 123.4 gives 120, 125 gives 120, 135 gives 140 and 5 gives 0,
  // so the cases pin which way the halves go.
  struct Case { float goods; float surcharge; float total; };
  for (const Case c : {Case{1234, 120, 1354}, Case{1250, 120, 1370}, Case{1350, 140, 1490}, Case{50, 0, 50}}) {
    Window w;
    w.OpenOrder({{-1, 1, c.goods}});
    w.NonFirstMethod();
    EXPECT_FLOAT_EQ(w.model->edited().surcharge, c.surcharge) << c.goods;
    EXPECT_FLOAT_EQ(w.model->edited().total, c.total) << c.goods;
    // Switching to "100%" drops the surcharge, so the total falls back to the goods alone.
    w.model->SetField(store::kPaymentMethod, "100%");
    EXPECT_FLOAT_EQ(w.model->edited().total, c.goods) << c.goods;
  }
}

TEST(OrderWindowModelTest, SummaryRowsOfTheGrid) {
  struct Case {
    std::vector<std::tuple<int32_t, int32_t, float>> lines;
    float delivery;
    bool cashOnDelivery;
    std::vector<std::string> rows;
  };
  // The delivery row's caption names the fixture's city.
  const std::string delivery = RU("Возмещение доставки (Тверь)");
  // Cases: delivery -1 hides the delivery row, 0 shows it, two lines with a delivery add a goods
  // subtotal row, and cash on delivery adds the surcharge row instead.
  const std::vector<Case> cases{
      {{{-1, 1, 100}}, -1, false, {"#Free", RU("Итого")}},
      {{{-1, 1, 100}}, 0, false, {"#Free", delivery, RU("Итого")}},
      {{{-1, 1, 100}, {-1, 2, 5}}, 300, false, {"#Free", "#Free", RU("Стоимость товара"), delivery, RU("Итого")}},
      {{{-1, 1, 100}}, -1, true, {"#Free", RU("+ 10% за оплату курьеру наличными при получении"), RU("Итого")}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Window w;
    w.OpenOrder(cases[i].lines, cases[i].delivery);
    if (cases[i].cashOnDelivery) w.NonFirstMethod();
    EXPECT_EQ(w.GridNames(), cases[i].rows) << i;
    if (cases[i].delivery < 0) {
      // With no delivery the total with delivery equals the goods total.
      EXPECT_FLOAT_EQ(w.model->edited().totalWithDelivery, w.model->edited().total);
    }
  }
}

TEST(OrderWindowModelTest, IncludeDeliveryAndDiscountChangeThePrices) {
  Window w;
  // Goods total 2400 over three units, delivery 500: 500 / 3 = 166.67 per unit, so 1000 becomes
  // 1166 and 400 becomes 566, the fractions dropped.
  w.OpenOrder({{-1, 2, 1000}, {-1, 1, 400}}, 500);
  w.ui.Answer(Answer::Yes);
  ASSERT_TRUE(w.model->IncludeDelivery());
  EXPECT_FLOAT_EQ(w.model->edited().lines[0].unitPrice, 1166);
  EXPECT_FLOAT_EQ(w.model->edited().lines[1].unitPrice, 566);
  // The delivery is folded into the prices, so its row is hidden and the command cannot run again.
  EXPECT_FLOAT_EQ(w.model->edited().deliveryPrice, -1);
  EXPECT_FALSE(w.model->IncludeDeliveryEnabled());

  Window d;
  d.OpenOrder({{-1, 1, 999}}, 0);
  const std::vector<std::string> captions = d.model->DiscountCaptions();
  ASSERT_EQ(captions.size(), 5u);
  // 15% of 999 leaves 849.15, so the discount reads 150 (999 - 849) and the profit 798.
  EXPECT_EQ(captions[4], RU("15%,  Скидка: 150,  Прибыль: 798"));  // 849.15 - 6 % of 849.15
  d.ui.Answer(Answer::Yes);
  ASSERT_TRUE(d.model->ChooseDiscount(4));
  // The question is recorded with its "YN: " prefix by the scripted interface.
  EXPECT_EQ(d.ui.shown.back(), RU("YN: Добавить 15% скидку?"));
  EXPECT_FLOAT_EQ(d.model->edited().lines[0].unitPrice, 849);
  EXPECT_FLOAT_EQ(d.model->edited().deliveryPrice, 0);

  d.model->hooks.askPercent = [](std::string& t) { t = "0"; return true; };
  // A zero percent is refused and changes nothing.
  EXPECT_FALSE(d.model->ChooseCustomDiscount());
  d.model->hooks.askPercent = [](std::string& t) { t = "10"; return true; };
  EXPECT_TRUE(d.model->ChooseCustomDiscount());
  EXPECT_FLOAT_EQ(d.model->edited().lines[0].unitPrice, 764);  // round(849 * 0.9)
}

TEST(OrderWindowModelTest, GridCellEditsAndEditorMoves) {
  Window w;
  const int32_t disk = w.f.AddGood("Disk", 300, 100, 5);
  w.OpenOrder({{disk, 1, 300}, {-1, 1, 10}}, 0);
  w.model->OpenGrid(600, 400);
  const GridCell quantity{0, kLineQuantity};
  struct Case { GridCell cell; std::string text; int32_t quantity; float price; };
  // Quantity "-2.6" is read as 3 (sign dropped, rounded); text that is not a number gives 0 in
  // both columns; a price keeps its fraction.
  for (const Case& c : {Case{quantity, "-2.6", 3, 300}, Case{quantity, "x", 0, 300}, Case{{0, kLinePrice}, "12.5", 0, 12.5f},
                       Case{{0, kLinePrice}, "abc", 0, 0}}) {
    ASSERT_TRUE(w.model->SetCell(c.cell, c.text));
    EXPECT_EQ(w.model->edited().lines[0].quantity, c.quantity) << c.text;
    EXPECT_FLOAT_EQ(w.model->edited().lines[0].unitPrice, c.price) << c.text;
  }
  ASSERT_TRUE(w.model->SetCell({0, kLinePrice}, "100"));
  ASSERT_TRUE(w.model->SetCell(quantity, "2"));
  ASSERT_TRUE(w.model->SetCell({0, kLineWeight}, "1.5"));
  ASSERT_TRUE(w.model->SetCell({-1, kLineTotal}, "70"));
  // Weight 1.5 per unit times quantity 2 gives the order weight 3.
  EXPECT_FLOAT_EQ(w.model->edited().weight, 3);
  EXPECT_TRUE(w.model->WeightChanged());
  EXPECT_EQ(w.model->WeightText(), "3.00");
  // 2 x 100 for the goods line, 10 for the free line and 70 typed into the delivery row.
  EXPECT_FLOAT_EQ(w.model->edited().totalWithDelivery, 200 + 10 + 70);

  // The page's cells carry the editors: line cells and the delivery price.
  w.model->RefreshGrid();
  const int deliveryRow = w.model->RowOf({-1, kLineTotal});
  ASSERT_GT(deliveryRow, 0);
  // CellAt takes 1-based columns, hence kLineTotal + 1; on the delivery row the total cell edits
  // the delivery price.
  EXPECT_EQ(w.model->CellText(w.model->CellAt(deliveryRow, kLineTotal + 1)), "70");
  const int firstRow = w.model->RowOf({0, kLineName});
  // The total of a goods line has no editor, so CellAt gives the empty, invalid cell.
  EXPECT_EQ(w.model->CellAt(firstRow, kLineTotal + 1), GridCell{});
  EXPECT_EQ(w.model->CellText(w.model->CellAt(firstRow, kLineName + 1)), "Disk");

  struct Move { GridCell from; EditorMove key; GridCell to; };
  // Enter walks the line and then jumps to the next line's name; Down from the last line reaches
  // the delivery row and Up from it lands on that line's quantity; at the first line's edge the
  // cell stays put.
  for (const Move m : {Move{{0, kLineName}, EditorMove::Enter, {0, kLineSerial}},
                       Move{{0, kLineQuantity}, EditorMove::Enter, {1, kLineName}},
                       Move{{0, kLinePrice}, EditorMove::Down, {1, kLinePrice}},
                       Move{{1, kLinePrice}, EditorMove::Down, {-1, kLineTotal}},
                       Move{{-1, kLineTotal}, EditorMove::Up, {1, kLineQuantity}},
                       Move{{0, kLineName}, EditorMove::Left, {0, kLineName}},
                       Move{{0, kLineName}, EditorMove::Up, {0, kLineName}}})
    EXPECT_EQ(w.model->MoveCell(m.from, m.key), m.to) << m.from.line << "," << m.from.column;
}

// The columns fill the list: the total column takes the rest, and a list too
// narrow for the others fits every column.
TEST(OrderWindowModelTest, GridColumnsFillTheListWidth) {
  for (const int width : {400, 600, 1200}) {
    Window w;
    w.OpenOrder({{-1, 1, 10}}, -1);
    w.model->OpenGrid(width, 400);
    const views::TViewMode& m = w.model->engine.modes[views::kModeOrderLines];
    // The total column's right edge meets the list width in each case, including 400, where the
    // other columns must shrink.
    EXPECT_EQ(m.Right(kLineTotal), width) << width;
    EXPECT_GE(m.columns[kLineTotal].width, views::kMinColumnWidth) << width;
    // A narrower list refits the columns to the new width.
    w.model->GridWidthChanging(width / 2);
    EXPECT_EQ(m.Right(kLineTotal), width / 2) << width;
  }
}

TEST(OrderWindowModelTest, AddAndDeleteLinesWithTheSurchargeLineRule) {
  Window w;
  const int32_t disk = w.f.AddGood("Disk", 300, 100, 5);
  w.OpenOrder({{-1, 1, 10}}, 0);
  w.model->OpenGrid(600, 400);
  w.model->hooks.pickGoods = [disk] { return disk; };
  // The current line is 0, so the picked goods line is inserted before it and takes index 0.
  EXPECT_EQ(w.model->AddGoodsLine(), 0);  // before the current (first) line
  EXPECT_EQ(w.model->edited().lines[0].name, "Disk");
  EXPECT_FLOAT_EQ(w.model->edited().lines[0].unitPrice, 300);
  // A picked goods line starts with quantity 0 and the catalog price.
  EXPECT_EQ(w.model->edited().lines[0].quantity, 0);
  EXPECT_EQ(w.model->CurrentLine(), 0);
  w.model->hooks.pickGoods = [] { return -1; };
  // A cancelled picker adds nothing.
  EXPECT_EQ(w.model->AddGoodsLine(), -1);
  EXPECT_EQ(w.model->AddFreeLine(), 0);
  EXPECT_EQ(w.model->edited().lines.size(), 3u);

  w.ui.Answer(Answer::Yes);
  ASSERT_TRUE(w.model->DeleteLine());
  EXPECT_EQ(w.model->edited().lines.size(), 2u);
  // The question names the line; the free line just added has an empty name.
  EXPECT_EQ(w.ui.shown.back(), RU("YN: Удалить ()?"));

  w.model->edited().lines[0].lineKind = 3;
  w.NonFirstMethod();
  w.ui.Answer(Answer::Yes);
  ASSERT_TRUE(w.model->DeleteLine());
  EXPECT_EQ(w.model->edited().lines.size(), 2u);
  EXPECT_EQ(w.model->Field(store::kPaymentMethod), "100%");
  EXPECT_FLOAT_EQ(w.model->edited().surcharge, 0);

  // The Delete key of the grid is "Удалить", unless an editor has it.
  w.model->edited().lines[0].lineKind = 0;
  w.model->editorShown = true;
  // While an editor is shown the grid does not take the Delete key, so nothing is asked or
  // removed.
  EXPECT_FALSE(w.model->rows.KeyDownDataS(w.model->engine, views::Key::Delete, {}));
  w.model->editorShown = false;
  w.ui.Answer(Answer::Yes);
  // Without an editor the Delete key goes through "Удалить" and its question.
  w.model->rows.KeyDownDataS(w.model->engine, views::Key::Delete, {});
  EXPECT_EQ(w.model->edited().lines.size(), 1u);
}

TEST(OrderWindowModelTest, CancelAsksOnlyWhenSomethingChanged) {
  struct Case {
    const char* name;
    bool change, weight;
    std::vector<Answer> answers;
    bool closes, saved;
    size_t questions;
  };
  // Unchanged closes silently; a change asks once and saves only on Yes; a changed weight asks a
  // second question, where Yes keeps the window open unsaved and No saves and closes.
  for (const Case& c : {Case{"unchanged", false, false, {}, true, false, 0},
                       Case{"changed, no", true, false, {Answer::No}, true, false, 1},
                       Case{"changed, yes", true, false, {Answer::Yes}, true, true, 1},
                       Case{"weight, back", true, true, {Answer::Yes, Answer::Yes}, false, false, 2},
                       Case{"weight, save", true, true, {Answer::Yes, Answer::No}, true, true, 2}}) {
    Window w;
    const int32_t order = w.OpenOrder({{-1, 1, 10}}, 0);
    if (c.change) w.model->SetField(store::kNotes, "call first");
    // Changing the line weight alters the order weight, which triggers the second question.
    if (c.weight) w.model->SetCell({0, kLineWeight}, "2");
    for (Answer a : c.answers) w.ui.Answer(a);
    EXPECT_EQ(w.model->Cancel(), c.closes) << c.name;
    EXPECT_EQ(w.closed, c.closes) << c.name;
    EXPECT_EQ(w.ui.shown.size(), c.questions) << c.name;
    // Reloading from disk shows whether Cancel really stored the notes.
    w.f.Reopen();
    EXPECT_EQ(w.f.orders->Get(order)->data[store::kNotes - 1] == "call first", c.saved) << c.name;
  }
}

TEST(OrderWindowModelTest, ShippedWritesOffStockBooksIncomeAndOpensTheMail) {
  struct Case { bool cashOnDelivery; float income; std::string note; };
  // Prepaid orders book goods plus delivery (2 x 1000 + 300); cash-on-delivery orders book only
  // the delivery, noted as its prepayment.
  for (const Case& c : {Case{false, 2 * 1000 + 300, ""}, Case{true, 300, RU("Предоплата за доставку")}}) {
    Window w;
    const int32_t disk = w.f.AddGood("Disk", 1000, 600, 5);
    const int32_t order = w.OpenOrder({{disk, 2, 1000}}, 300);
    if (c.cashOnDelivery) w.NonFirstMethod();
    // The one queued Yes answers the stock write-off question.
    w.ui.Answer(Answer::Yes);
    ASSERT_TRUE(w.model->Ship(false));
    ASSERT_EQ(w.moneys.size(), 1u);
    EXPECT_EQ(w.moneys[0].type, money::kIncome);
    EXPECT_FLOAT_EQ(w.moneys[0].amount, c.income);
    EXPECT_EQ(w.moneys[0].note, c.note);
    EXPECT_EQ(w.moneys[0].orderIndex, order);
    EXPECT_EQ(w.moneys[0].date, kNow);
    ASSERT_EQ(w.composed.size(), 1u);
    EXPECT_EQ(w.composed[0].kind, RU("Отправлен"));
    // The subject carries the order number; the text after "с " is empty in this fixture.
    EXPECT_EQ(w.composed[0].subject, RU("Заказ N1 с "));
    EXPECT_EQ(w.composed[0].body, "parcel left");
    EXPECT_EQ(w.composed[0].order, order);
    EXPECT_TRUE(w.closed);
    const store::TOrders& e = w.model->edited();
    // Expected profit: goods 2000 less cost 2 x 600 less 6% of the total with delivery, the rate
    // taken through float to match the model's arithmetic.
    const double profit = -(e.totalWithDelivery * double(0.06f)) + 2000 - 2 * 600;
    w.f.Reopen();
    // Two units were shipped, and the stock the test expects after it is 3.
    EXPECT_EQ(w.f.goodsBook->Get(disk)->stock, 3);
    EXPECT_NEAR(w.f.orders->Get(order)->profit, profit, 1e-2);
  }
}

TEST(OrderWindowModelTest, DeliveredSetsTheStateAndRefreshesFromTheClient) {
  Window w;
  const int32_t order = w.OpenOrder({{-1, 1, 500}}, -1);
  // The client is given an address and a state before delivery so the refresh from the client can
  // be seen.
  store::TUsers* u = w.f.clientBook->Mutable(w.client);
  u->data[store::kAddress - 1] = "Lenina 1";
  u->data[store::kState - 1] = RU("Заказ");
  w.ui.Answer(Answer::Yes);  // write off
  w.ui.Answer(Answer::Yes);  // the client's state follows
  ASSERT_TRUE(w.model->Ship(true));
  // Delivery composes no mail, unlike shipping.
  EXPECT_TRUE(w.composed.empty());
  ASSERT_EQ(w.moneys.size(), 1u);
  EXPECT_FLOAT_EQ(w.moneys[0].amount, 500);
  w.f.Reopen();
  const store::TOrders& o = *w.f.orders->Get(order);
  EXPECT_EQ(o.data[store::kState - 1], RU("Вручен"));
  // The address comes from the client record into the stored order.
  EXPECT_EQ(o.data[store::kAddress - 1], "Lenina 1");
  // A delivered order moves to the done-orders folder.
  EXPECT_EQ(o.orderFolder, kDoneOrders);
  EXPECT_EQ(w.f.clientBook->Get(w.client)->data[store::kState - 1], RU("Вручен"));
  EXPECT_EQ(w.f.clientBook->Get(w.client)->lastActivity, kNow);
}

TEST(OrderWindowModelTest, DeliveryExpenseFindsItsCategoryIgnoringCase) {
  struct Case { std::vector<store::TSC> categories; int32_t category; };
  // The category is found by name ignoring case, "ДОСТАВКА" at index 1; with no such category the
  // expense gets -1.
  for (const Case& c : {Case{{{"Rent", 0}, {RU("ДОСТАВКА"), 0}}, 1}, Case{{{"Rent", 0}}, -1}}) {
    Window w;
    w.categories = c.categories;
    w.OpenOrder({{-1, 1, 500}}, -1);
    // The command is off until our delivery cost is above zero.
    EXPECT_FALSE(w.model->DeliveryExpenseEnabled());
    // A comma decimal is accepted; the question shows it as 250.50.
    w.model->SetDeliveryCostText("250,5");
    w.model->SetDeliveryService(1);
    w.ui.Answer(Answer::Yes);
    ASSERT_TRUE(w.model->DeliveryToExpenses());
    EXPECT_EQ(w.ui.shown.back(), RU("YN: Добавить доставку (250.50) в расходы?"));
    ASSERT_EQ(w.moneys.size(), 1u);
    EXPECT_EQ(w.moneys[0].type, money::kExpense);
    EXPECT_FLOAT_EQ(w.moneys[0].amount, 250.5f);
    EXPECT_EQ(w.moneys[0].categoryIndex, c.category);
    // The expense is named after delivery service 1 and the order number.
    EXPECT_EQ(w.moneys[0].name, RU("СПСР-Экспресс (Заказ N1)"));
  }
}

TEST(OrderWindowModelTest, ProcessSavesAttachesTheChannelsDocumentAndComposes) {
  struct Case { int channel; std::string attachment; };
  // Channel 0 attaches the bank receipt, channel 2 the invoice and channel 1 nothing.
  for (const Case& c : {Case{0, RU("N1 сбербанк квитанция.docx")}, Case{1, ""}, Case{2, RU("N1 счет.docx")}}) {
    Window w;
    w.model->fileDataFolder = w.dir.path() + "/FileData/";
    std::vector<bool> produced;
    w.model->hooks.produceDocument = [&produced](int32_t, bool bank) {
      produced.push_back(bank);
      // Even when production fails the mail still names the expected file under fileDataFolder.
      return std::string();  // failed: the mail still goes, naming the file
    };
    const int32_t order = w.OpenOrder({{-1, 1, 500}}, -1);
    w.model->SetField(store::kPaymentChannel, w.f.orders->lists.paymentChannels[static_cast<size_t>(c.channel)]);
    ASSERT_TRUE(w.model->Process());
    ASSERT_EQ(w.composed.size(), 1u);
    const mail::ComposeRequest& r = w.composed[0];
    EXPECT_EQ(r.kind, RU("Обработан"));
    EXPECT_EQ(r.body, "order accepted");
    EXPECT_EQ(r.client, w.client);
    if (c.attachment.empty()) {
      EXPECT_TRUE(r.attachments.empty());
      EXPECT_TRUE(produced.empty());
    } else {
      ASSERT_EQ(r.attachments.size(), 1u);
      EXPECT_EQ(r.attachments[0], w.model->fileDataFolder + c.attachment);
      // Only one document is produced, its bank flag true for channel 0 alone.
      EXPECT_EQ(produced, std::vector<bool>{c.channel == 0});
    }
    EXPECT_TRUE(w.closed);
    w.f.Reopen();
    // Process saved the working copy, so the stored order has the channel chosen.
    EXPECT_EQ(w.f.orders->Get(order)->data[store::kPaymentChannel - 1],
              w.f.orders->lists.paymentChannels[static_cast<size_t>(c.channel)]);
  }
  // Without a compose window the status line says the mail went nowhere.
  Window w;
  // No compose hook: Process still succeeds, and the status line reports the mail.
  w.model->hooks.openCompose = nullptr;
  w.OpenOrder({{-1, 1, 500}}, -1);
  ASSERT_TRUE(w.model->Process());
  EXPECT_FALSE(w.ui.status.empty());
}

TEST(OrderWindowModelTest, TheTestOrderIsNeverStoredAndItsCommandsDoNothing) {
  Window w;
  // -1 for both client and order gives a blank test order.
  w.model->UpdateOrderWI(-1, -1);
  EXPECT_TRUE(w.model->IsTestOrder());
  // The test order has no number, hence the two spaces before the company.
  EXPECT_EQ(w.model->Caption(), RU("Заказ  (Shop)"));
  EXPECT_EQ(w.model->Field(store::kState), RU("Заказ"));
  w.model->SetDeliveryCostText("100");
  w.NonFirstMethod();
  w.model->hooks.checkOnlineDelivery = [](int32_t, int32_t) { return true; };
  // Six Yes answers are queued, yet none is consumed: every command must return before asking,
  // which ui.shown being empty confirms.
  for (int i = 0; i < 6; ++i) w.ui.Answer(Answer::Yes);
  EXPECT_FALSE(w.model->Process());
  EXPECT_FALSE(w.model->Ship(false));
  EXPECT_FALSE(w.model->Ship(true));
  EXPECT_FALSE(w.model->CheckDelivered());
  EXPECT_FALSE(w.model->SpsrReturn());
  EXPECT_FALSE(w.model->DeliveryToExpenses());
  EXPECT_TRUE(w.moneys.empty());
  EXPECT_TRUE(w.composed.empty());
  EXPECT_TRUE(w.ui.shown.empty());
  EXPECT_TRUE(w.model->Cancel());
  w.model->Ok();
  // Neither Cancel nor Ok stores the test order.
  EXPECT_TRUE(w.f.orders->orders().empty());
}

TEST(OrderWindowModelTest, SpsrReturnAndTheTrackingCheck) {
  Window w;
  // Goods 1000, delivery 200; the non-first method adds a surcharge of 100.
  const int32_t order = w.OpenOrder({{-1, 1, 1000}}, 200);
  w.NonFirstMethod();
  ASSERT_TRUE(w.model->SpsrEnabled());
  w.ui.Answer(Answer::Yes);  // money from SPSR
  w.ui.Answer(Answer::No);   // the client's state stays
  ASSERT_TRUE(w.model->SpsrReturn());
  ASSERT_EQ(w.moneys.size(), 1u);
  // The return covers goods and surcharge, 1100; the delivery is left out.
  EXPECT_FLOAT_EQ(w.moneys[0].amount, 1100);  // the goods with the surcharge, no delivery
  EXPECT_EQ(w.moneys[0].note, RU("Возврат СПСР"));
  // The order's state is set to delivered even though the client's state was kept with No.
  EXPECT_EQ(w.f.orders->Get(order)->data[store::kState - 1], RU("Вручен"));

  // The check books the hand-over into the stored order; the window reloads it.
  const double handOver = util::EncodeDateTime(2026, 3, 5, 9, 7, 0);
  // The hook writes the hand-over time into the stored order itself; the model must reload to see
  // it.
  w.model->hooks.checkOnlineDelivery = [&w, handOver](int32_t, int32_t o) {
    w.f.orders->Mutable(o)->deliveredDate = handOver;
    return true;
  };
  ASSERT_TRUE(w.model->CheckDelivered());
  EXPECT_EQ(w.model->edited().deliveredDate, handOver);
  // The status shows hours and minutes unpadded, as HandOverText's "h:n" does.
  EXPECT_EQ(w.ui.status, RU("Заказ N1 вручен 05.03.2026 9:7"));
}

TEST(OrderWindowModelTest, DeliveryPriceFromTheServiceAndTheInformationPage) {
  Window w;
  w.OpenOrder({{-1, 1, 1000}}, 0);
  // The price cannot be asked for until the order has a weight and a service.
  EXPECT_FALSE(w.model->GetDeliveryPriceEnabled());
  // Quantity 1 with weight 2 gives the order weight the hook should receive.
  w.model->SetCell({0, kLineWeight}, "2");
  w.model->SetDeliveryService(2);
  ASSERT_TRUE(w.model->GetDeliveryPriceEnabled());
  double askedWeight = 0;
  w.model->hooks.getOnlineDelivery = [&askedWeight](uint8_t&, const std::string&, double weight, double) {
    askedWeight = weight;
    return 450.0;
  };
  ASSERT_TRUE(w.model->GetDeliveryPrice());
  EXPECT_EQ(askedWeight, 2);
  // 1000 goods plus the 450 the service returned.
  EXPECT_FLOAT_EQ(w.model->edited().totalWithDelivery, 1450);
  w.model->hooks.getOnlineDelivery = [](uint8_t&, const std::string&, double, double) { return 0.0; };
  // A zero price is treated as a failure and leaves the previous 450 in place.
  EXPECT_FALSE(w.model->GetDeliveryPrice());
  EXPECT_FLOAT_EQ(w.model->edited().deliveryPrice, 450);

  std::string opened;
  w.model->hooks.openOnlineDelivery = [&opened](uint8_t, const std::string& waybill) { opened = waybill; };
  // Without a waybill the information page cannot be opened.
  EXPECT_FALSE(w.model->OpenDeliveryInfoEnabled());
  w.model->SetField(store::kWaybill, "EE123");
  w.model->OpenDeliveryInfo();
  EXPECT_EQ(opened, "EE123");
}

TEST(OrderWindowModelTest, CaptionCompanyContractAndPrices) {
  Window w;
  const int32_t disk = w.f.AddGood("Disk", 300, 100, 5);
  // A second company copied from the first, with its own name and contract counter at 41.
  w.f.companies.push_back(w.f.companies[0]);
  w.f.companies[1].name = "Second";
  w.f.companies[1].contractNumber = store::TNumber{0, 41, "D-", "/A", ""};
  w.OpenOrder({{disk, 1, 250}}, -1);
  EXPECT_EQ(w.model->Caption(), RU("Заказ N1 (Shop)"));
  w.model->SetCompany(1);
  EXPECT_EQ(w.model->Caption(), RU("Заказ N1 (Second)"));
  bool saved = false;
  w.model->hooks.companiesChanged = [&saved] { saved = true; };
  w.ui.Answer(Answer::Yes);
  ASSERT_TRUE(w.model->CreateContract());
  EXPECT_EQ(w.ui.shown.back(), "YN: " + util::chooseText(RU("Создать новый договор"), "Create new agreement") + " Second ?");
  // The counter 41 becomes 42, placed between the prefix "D-" and the suffix "/A", followed by the
  // date part.
  EXPECT_EQ(w.model->Field(27), RU("№ D-42/A от 09.12.25"));
  // Creating the contract changed the company table, so the settings save hook ran.
  EXPECT_TRUE(saved);

  ASSERT_TRUE(w.model->UpdatePricesEnabled());
  w.ui.Answer(Answer::Yes);
  // The line priced 250 is reset to the catalog price 300.
  ASSERT_TRUE(w.model->UpdatePrices());
  EXPECT_FLOAT_EQ(w.model->edited().total, 300);

  // Positions are sources minus one, so position 1 is source 2, the own-service source.
  w.model->SetSourcePosition(1);
  EXPECT_EQ(w.model->edited().source, kOwnService);
  // The delivery was hidden at -1; toggling shows it.
  w.model->ToggleDelivery();
  EXPECT_TRUE(w.model->DeliveryShown());
  w.model->ToggleGoodsTotal();
  EXPECT_FALSE(w.model->GoodsTotalShown());
}

TEST(OrderWindowModelTest, CityCompletion) {
  const std::vector<std::string> cities{RU("Москва"), RU("Мурманск"), RU("Тверь")};
  struct Case { std::string text; size_t caret; std::string result; bool red; };
  // Matching compares as many leading characters as lie before the caret, lower-cased: "му" skips
  // Москва for Мурманск, "М" takes the first in list order, "тве" of "Тверская" gives Тверь, and
  // "Омск" matches nothing and is kept red.
  for (const Case& c : {Case{RU("му"), 2, RU("Мурманск"), false}, Case{RU("М"), 1, RU("Москва"), false},
                        Case{RU("Тверская"), 3, RU("Тверь"), false}, Case{RU("Омск"), 4, RU("Омск"), true},
                        Case{"", 0, "", false}}) {
    const CityCompletion got = CompleteCity(c.text, c.caret, cities);
    EXPECT_EQ(got.text, c.result) << util::Cp1251ToUtf8(c.text);
    EXPECT_EQ(got.caret, c.caret);
    EXPECT_EQ(got.red, c.red);
  }
  // An empty name list matches nothing, so even a full city name is marked red.
  EXPECT_TRUE(CompleteCity(RU("Тверь"), 5, {}).red);  // nothing to complete from: red
}

}  // namespace
}  // namespace vondrel::book
