// The order window (TOrderU) without widgets: the working copy of one order
// (OrderBook::edited) loaded from a stored order or a blank test order, the
// fields of the window, the goods grid (view mode 9 on an engine of its own)
// with its in-place cell editors, the menus and the commands that save,
// book money, write off stock, produce documents and hand mails to the
// compose window. What lives in modules built on top of the book (delivery,
// documents) or in a window (the goods picker, the compose window) comes in
// through the hooks. The Qt window (app/book/order_window.h) only lays out
// widgets over this. Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "book/order_book.h"
#include "book/order_view.h"
#include "mail/compose_request.h"
#include "money/money_book.h"
#include "store/data_file.h"
#include "util/ui.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::book {

// The delivery-service names of the "Служба доставки:" list; index 0 (no
// service) is empty.
const std::vector<std::string>& DeliveryServiceNames();

// The fixed items of "Добавить скидку", in menu order ("X%" follows them).
constexpr double kDiscountPercents[] = {5, 8, 10, 12, 15};

// Completion of "Город доставки:": the text before the caret, lower-cased,
// against the same number of leading characters of each name in list order.
// A match gives that name with the caret kept; no match keeps the text and
// marks it red. An empty text completes to nothing and is not red.
struct CityCompletion {
  std::string text;
  size_t caret = 0;
  bool red = false;
};
CityCompletion CompleteCity(std::string_view text, size_t caret, const std::vector<std::string>& names);

// "dd.mm.yyyy h:n": the hand-over time as the tracking message shows it.
std::string HandOverText(double when);

// Edit codes the grid's cells carry (TStringX::editCode): a line's column
// (kLineName .. kLineQuantity) + 1, or the delivery price of its summary row.
constexpr int32_t kEditDeliveryPrice = 100;

// A cell of the grid that an in-place editor sits on.
// The keys that move an in-place editor.
enum class EditorMove { Enter, Up, Down, Left, Right };

struct GridCell {
  int line = -1;    // goods line (0-based); -1 the delivery row
  int column = 0;   // OrderLineColumn; kLineTotal on the delivery row
  bool valid() const { return column > 0; }
  bool operator==(const GridCell&) const = default;
};

struct OrderWindowHooks {
  // The goods dialog as a picker: the chosen item, -1 on "Cancel".
  std::function<int32_t()> pickGoods;
  // "X%": a number asked in "Добавить скидку" / "Скидка (%):"; false on Cancel.
  std::function<bool(std::string& text)> askPercent;
  // Opens the compose window on a prepared mail; empty: no compose window.
  std::function<void(const mail::ComposeRequest&)> openCompose;
  // The order-accepted mail body (order_mail.h by default).
  std::function<std::string(int32_t client, const store::TOrders& order)> orderMailBody;
  // Produces the Sberbank receipt (bank = true) or the invoice of stored
  // `order`; the file written, "" when it failed.
  std::function<std::string(int32_t order, bool bank)> produceDocument;
  // The shipping mail body of `client` and the working copy.
  std::function<std::string(int32_t client, const store::TOrders& order)> deliveryMailBody;
  // The tracking check of stored `order` (books the hand-over itself).
  std::function<bool(int32_t client, int32_t order)> checkOnlineDelivery;
  // The delivery price for `service` (may change it), city, weight, goods total.
  std::function<double(uint8_t& service, const std::string& city, double weight, double total)> getOnlineDelivery;
  // The tracking page of a parcel.
  std::function<void(uint8_t service, const std::string& waybill)> openOnlineDelivery;
  // The company table changed (a contract counter): save the settings.
  std::function<void()> companiesChanged;
  // The order table or a client changed: the main window's lists rebuild.
  std::function<void()> ordersChanged;
  // The window closes / shows the working copy again.
  std::function<void()> close;
  std::function<void()> refresh;
  // The clock; util::Now when empty.
  std::function<double()> now;
};

class OrderWindowModel {
 public:
  OrderWindowModel(OrderBook& book, std::vector<store::TCompanys>& companies, money::MoneyBook& money,
                   const std::vector<store::TSC>& moneyCategories, store::ProgramData& data, util::Ui& ui);
  OrderWindowModel(const OrderWindowModel&) = delete;
  OrderWindowModel& operator=(const OrderWindowModel&) = delete;

  // UpdateOrderWI: the working copy from stored `order` of `client`, or a
  // blank test order that is never stored when `order` is not in use.
  void UpdateOrderWI(int32_t client, int32_t order);
  bool IsTestOrder() const { return order_ < 0; }
  int32_t order() const { return order_; }
  int32_t client() const { return client_; }
  // "Заказ " + number, + " (" + company + ")" for a valid company.
  std::string Caption() const;

  // --- fields ---
  store::TOrders& edited() { return book_.edited; }
  const store::TOrders& edited() const { return book_.edited; }
  const std::string& Field(int code) const { return book_.edited.data[static_cast<size_t>(code - 1)]; }
  // A text field; "Состояние:" makes the next save ask about the client's
  // state; the payment method recomputes the order.
  void SetField(int code, const std::string& text);
  // "Компания:": position in the order-source names (0..3 = sources 1..4).
  std::vector<std::string> SourceNames() const;
  void SetSourcePosition(int position);
  int SourcePosition() const { return edited().source >= 1 ? edited().source - 1 : -1; }
  // The "Компния" submenu: the names of the companies (empty when not in use).
  std::vector<std::string> CompanyNames() const;
  void SetCompany(int company);
  void SetDeliveryService(int service);
  // "Прибыль:", "Стоимость доставки:": read leniently.
  void SetProfitText(const std::string& text);
  void SetDeliveryCostText(const std::string& text);
  void SetSentDate(double date) { edited().sentDate = date; }
  void SetDeliveredDate(double date) { edited().deliveredDate = date; }
  void SetWaybillsReturned(bool on) { edited().waybillsReturned = on ? 1 : 0; }
  // "Вес:": two decimals, empty when 0; red when it changed since opening.
  std::string WeightText() const;
  bool WeightChanged() const;
  std::string ProfitText() const;
  std::string DeliveryCostText() const;
  // "Город доставки:" typed: the completed city written into the order.
  CityCompletion TypeCity(std::string_view text, size_t caret);
  std::vector<std::string> deliveryCities;  // the completion list (none kept today)

  // --- menus ---
  std::vector<std::string> DiscountCaptions();
  // A fixed discount item (after its question), "X%" (after the dialog).
  bool ChooseDiscount(int item);
  bool ChooseCustomDiscount();
  bool IncludeDeliveryEnabled() const { return edited().deliveryPrice > 0; }
  bool IncludeDelivery();
  bool GoodsTotalShown() const { return edited().total >= 0; }
  bool DeliveryShown() const { return edited().deliveryPrice >= 0; }
  void ToggleGoodsTotal();
  void ToggleDelivery();
  bool UpdatePricesEnabled() const;
  bool UpdatePrices();
  // "Добавить товар" / "Добавить строку" at the grid's current line
  // (appended when none); the new line becomes current. -1 when nothing added.
  int AddGoodsLine();
  int AddFreeLine();
  // "Удалить" and the Delete key on the current line.
  bool DeleteLine();
  int CurrentLine() const;  // 0-based, -1 none

  // --- grid ---
  // The engine shows mode 9 on a list of width x height.
  void OpenGrid(int width, int height);
  void GridWidthChanging(int width);
  // Rebuilds the grid's page and repaints.
  void RefreshGrid();
  // The cell of page row `row` (1-based) and column `column` (1-based) when
  // it is editable.
  GridCell CellAt(int row, int column) const;
  // The page row (1-based) that shows `cell`, 0 when it is not on the page.
  int RowOf(const GridCell& cell) const;
  std::string CellText(const GridCell& cell) const;
  // The editor's text written into the line (or the delivery price) and the
  // order recomputed. False for a cell that is not there.
  bool SetCell(const GridCell& cell, std::string_view text);
  // Where Enter (next editable cell of the line, then the next line),
  // Up/Down (the line above/below), Left/Right (the column beside) move the
  // editor; the same cell when there is nowhere to go.
  GridCell MoveCell(const GridCell& cell, EditorMove key) const;

  // --- commands (those that need a stored order do nothing on the test order) ---
  bool CreateContract();            // "Создать" beside "Договор:"
  bool Process();                   // "Обработать и создать письмо клиенту"
  bool Ship(bool delivered);        // "Заказ отправлен" / "Заказ вручен"
  bool CheckDelivered();            // "Вручен (проверить состояние доставки)"
  bool OpenDeliveryInfoEnabled() const;
  void OpenDeliveryInfo();          // "Открыть информацию по доставке"
  bool GetDeliveryPriceEnabled() const;
  bool GetDeliveryPrice();          // "Получить стоимость доставки"
  bool SpsrEnabled() const { return !FirstMethod(); }
  bool SpsrReturn();                // "СПСР возврат"
  bool DeliveryExpenseEnabled() const { return edited().ourDeliveryCost > 0; }
  bool DeliveryToExpenses();        // "Добавить доставку в расходы"
  void Ok();
  // "Отмена" and Escape: true when the window closes.
  bool Cancel();
  // Whether the working copy differs from the stored order.
  bool Changed() const;

  OrderWindowHooks hooks;
  std::string fileDataFolder;  // where order documents are written ("/" at the end)
  std::string webMoneyWallet;  // for the order-accepted mail

  views::ViewEngine engine;
  class Rows : public views::ListInteraction {
   public:
    explicit Rows(OrderWindowModel& owner) : owner_(owner) {}
    // Delete removes the current line through "Удалить".
    bool KeyDownDataS(views::ViewEngine& e, views::Key key, views::Modifiers mods) override;
    // A left press on an editable cell opens its editor (hooks.setEdit).
    void MouseDownDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers mods, int x,
                        int y) override;

   private:
    OrderWindowModel& owner_;
  };
  Rows rows{*this};
  // Set while an in-place editor is shown (the Delete key is then the editor's).
  bool editorShown = false;

 private:
  // Mode 9 with the edit codes of its editable cells.
  class Lines : public views::ViewProducer {
   public:
    explicit Lines(OrderBook& book) : view_(book) {}
    int ItemCount(int mode, int tab) override { return view_.ItemCount(mode, tab); }
    void Produce(int mode, views::TViewMode& view, views::ViewPage& page) override;

   private:
    OrderView view_;
  };

  double Now() const;
  bool FirstMethod() const;
  std::string Number() const { return Field(store::kOrderNumber); }
  std::string SourceName() const;
  // UpdateOrderNow with the pending state question; false on the test order.
  bool Save(bool askState);
  void Compose(const std::string& body, int stateEntry, std::vector<std::string> attachments);
  void BookIncome(double amount, const std::string& note);
  void Recompute();
  void Close();
  int InsertLine(int32_t goodsIndex);

  OrderBook& book_;
  std::vector<store::TCompanys>& companies_;
  money::MoneyBook& money_;
  const std::vector<store::TSC>& moneyCategories_;
  util::Ui& ui_;
  Lines lines_;
  int32_t client_ = -1;
  int32_t order_ = -1;
  double openWeight_ = 0;
  bool stateChanged_ = false;
};

}  // namespace vondrel::book
