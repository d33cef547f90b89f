/*
 * Builds the modal order window TOrderU over an order window model. It has a menu bar with a
 * toolbar that mirrors its commands, a two-column grid of order fields, and the order-lines list
 * drawn by the model's view engine, with an in-place cell editor laid over it. Services outside
 * the order book (goods picker, discount input, mail compose, documents, delivery services and
 * saving) reach the model through hooks set in the constructor. Field widgets write into the model
 * as they are edited. LoadFields writes the model back into all fields under a loading flag, and
 * Recomputed refreshes the weight, the grid and the command states.
 */
#include "app/book/order_window.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/book/goods_window.h"
#include "app/common/dialog_parts.h"
#include "app/common/form_placement.h"
#include "app/common/list_surface.h"
#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"
#include "core/folders.h"
#include "delivery/delivery.h"
#include "documents/order_documents.h"
#include "util/dates.h"
#include "views/colour_list.h"

namespace vondrel::app {
namespace {

// The key of this window's placement in the program data.
constexpr const char* kFormName = "OrderU";

// A named line edit. Read-only ones are filled only by code, such as the dates set through the
// calendar.
QLineEdit* Line(const char* name, bool readOnly = false) {
  auto* e = Named(new QLineEdit, name);
  e->setReadOnly(readOnly);
  return e;
}

// NoInsert keeps text typed into an editable combo out of its item list; the typed text still
// reaches currentTextChanged.
QComboBox* Combo(const char* name, const std::vector<std::string>& items, bool editable) {
  auto* c = Named(new QComboBox, name);
  c->setEditable(editable);
  c->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& i : items) c->addItem(ToQt(i));
  return c;
}

// A zero date shows as an empty field, which is the same value the date picker's Clear stores.
std::string DateText(double date) { return date == 0 ? std::string() : util::FormatDateTime("dd.mm.yyyy", date); }

}  // namespace

TOrderU::TOrderU(core::Workspace& ws, int32_t client, int32_t order, QWidget* parent)
    : QDialog(parent), ws_(ws),
      model_(ws.orderBook, ws.data.companies, ws.moneyBook, ws.data.colourLists[views::kMoneyCategories], ws.data,
             ws.ui()) {
  setObjectName(kFormName);
  resize(1000, 660);
  // The document hook below passes this folder to ProduceOrderDocument.
  model_.fileDataFolder = ws.folders[0] + "FileData/";
  model_.webMoneyWallet = ws.webMoneyWallet;
  // Loads the order into the model before any widget exists; LoadFields at the end of the
  // constructor fills the widgets from it.
  model_.UpdateOrderWI(client, order);

  // What lives outside the book: the goods picker, the compose window, the
  // documents and the delivery services.
  book::OrderWindowHooks& h = model_.hooks;
  // PickGoods is called without a kit pointer, so the picker's kit box is not read here.
  h.pickGoods = [this] { return PickGoods(this, ws_.goodsBook, ws_.data, ws_.ui()); };
  h.askPercent = [this](std::string& text) {
    return InputText(this, util::chooseText(RU("Добавить скидку"), "Add a discount"),
                     util::chooseText(RU("Скидка (%):"), "Discount (%):"), text, {}, &ws_.data.windowPlacements);
  };
  h.openCompose = [this](const mail::ComposeRequest& r) {
    if (ws_.hooks.openCompose) {
      ws_.hooks.openCompose(r);
    } else {
      // Without a compose window the request is dropped, and only the status line reports it.
      ws_.ui().SetStatus(util::chooseText(RU("Окно письма недоступно: письмо клиенту не создано."),
                                          "No compose window: the mail to the client was not made."));
    }
  };
  // bank selects the bank receipt, otherwise the invoice. A failure puts its error on the status
  // line and answers an empty path.
  h.produceDocument = [this](int32_t o, bool bank) {
    const std::string folder = core::ProgramFileFolder(ws_.environment(), "doc");
    const documents::DocumentResult r = documents::ProduceOrderDocument(
        ws_.orderBook, o, bank ? documents::kBankReceipt : documents::kInvoice, folder.empty() ? "" : folder + "doc/",
        model_.fileDataFolder);
    if (!r.ok) ws_.ui().SetStatus(r.error);
    return r.ok ? r.path : std::string();
  };
  h.deliveryMailBody = [this](int32_t c, const store::TOrders& o) {
    return delivery::DeliveryMailBody(ws_.orderBook, c, o);
  };
  h.checkOnlineDelivery = [this](int32_t c, int32_t o) {
    return delivery::CheckOnlineDelivery(ws_.deliverySettings, ws_.orderBook, c, o, ws_.ui());
  };
  h.getOnlineDelivery = [this](uint8_t& service, const std::string& city, double weight, double total) {
    return delivery::GetOnlineDelivery(ws_.deliverySettings, service, city, weight, total, ws_.ui());
  };
  h.openOnlineDelivery = [this](uint8_t service, const std::string& waybill) {
    delivery::OpenOnlineDelivery(ws_.deliverySettings, service, waybill, ws_.ui());
  };
  // Company changes are saved at once; the result of the save is ignored.
  h.companiesChanged = [this] { (void)ws_.SaveDataNow(); };
  // Hides the editor and records the placement, then calls QDialog::done directly, so the dialog
  // always ends as Accepted and no override of done runs.
  h.close = [this] {
    HideEditor();
    RecordFSize(*this, ws_.data.windowPlacements, kFormName);
    QDialog::done(QDialog::Accepted);
  };
  // The model uses this hook to ask for a full reload of the fields.
  h.refresh = [this] { LoadFields(); };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 0, 4, 4);
  auto* bar = Named(new QMenuBar, "OrderMenu");
  column->setMenuBar(bar);
  QMenu* file = bar->addMenu(Choose("Файл", "File"));
  QMenu* goods = bar->addMenu(Choose("Товар", "Goods"));
  // Must run before the toolbar below, because the toolbar links to the actions that BuildMenus
  // creates.
  BuildMenus(file, goods);

  auto* tools = Named(new QToolBar, "OrderToolBar");
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A toolbar button triggers its menu action and copies that action's enabled state whenever it
  // changes, so UpdateCommands only needs to set the menu actions.
  auto tool = [&](const char* ru, const char* en, const char* name, QAction* same) {
    QAction* a = tools->addAction(Choose(ru, en));
    a->setObjectName(name);
    connect(a, &QAction::triggered, same, &QAction::trigger);
    connect(same, &QAction::changed, a, [a, same] { a->setEnabled(same->isEnabled()); });
  };
  tool("Обработать", "Process", "ToolProcess", process_);
  tool("Отправлен", "Shipped", "ToolShipped", shipped_);
  tool("Вручен", "Delivered", "ToolDelivered", check_);
  tool("Проверить", "Track", "ToolTrack", info_);
  tool("СПСР", "SPSR", "ToolSpsr", spsr_);
  tool("Доставка", "Delivery", "ToolDeliveryPrice", price_);
  QAction* addGoods = tools->addAction(Choose("Товар", "Goods"));
  addGoods->setObjectName("ToolGoods");
  QAction* addLine = tools->addAction(Choose("Строка", "Line"));
  addLine->setObjectName("ToolLine");
  // AddGoodsLine answers a negative value when it added nothing, and then nothing is recomputed.
  connect(addGoods, &QAction::triggered, this, [this] {
    if (model_.AddGoodsLine() >= 0) Recomputed();
  });
  connect(addLine, &QAction::triggered, this, [this] {
    model_.AddFreeLine();
    Recomputed();
  });
  column->addWidget(tools);

  auto* grid = new QGridLayout;
  BuildFields(grid);
  column->addLayout(grid);

  auto* listRow = new QHBoxLayout;
  listRow->setSpacing(0);
  list_ = Named(new ListSurface, "OrderLines");
  list_->setMinimumHeight(160);
  scroll_ = Named(new QScrollBar(Qt::Vertical), "OrderLinesScrollBar");
  listRow->addWidget(list_, 1);
  listRow->addWidget(scroll_);
  column->addLayout(listRow, 1);
  // A child of the surface, so its geometry is in surface coordinates, the same as the grid's
  // column edges.
  cellEdit_ = Named(new QLineEdit(list_), "OrderCellEdit");
  cellEdit_->hide();
  cellEdit_->installEventFilter(this);
  // Each keystroke is written to the cell; a value the model refuses leaves the totals alone.
  connect(cellEdit_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (!model_.SetCell(editCell_, FromQt(t))) return;
    Recomputed();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = Named(new QPushButton("Ok"), "Ok");
  auto* cancel = Named(new QPushButton(Choose("Отмена", "Cancel")), "Cancel");
  for (QPushButton* b : {ok, cancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  // Ok only asks the model; the window ends when the model calls the close hook.
  connect(ok, &QPushButton::clicked, this, [this] { model_.Ok(); });
  connect(cancel, &QPushButton::clicked, this, &TOrderU::reject);
  column->addLayout(buttons);

  list_->SetEngine(&model_.engine);
  list_->installEventFilter(this);
  model_.rows.measure = list_;
  // The row interaction opens the editor on the cell at a grid row and column, and hides it again,
  // through these hooks.
  model_.rows.hooks.setEdit = [this](int row, int col) { ShowEditor(model_.CellAt(row, col)); };
  model_.rows.hooks.hideEditors = [this] { HideEditor(); };
  // Marking changes the line selection, so the command states follow it.
  model_.rows.selection.markingChanged = [this](views::ViewEngine&, int) { UpdateCommands(); };
  connect(list_, &ListSurface::scrollBarsChanged, this, &TOrderU::SyncScrollBar);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    if (v != model_.engine.scrollMain.position) model_.engine.ScrollBar1Change(v);
  });
  // Runs while opened_ is still false, so the grid is not refreshed before OpenGrid has sized it.
  LoadFields();
}

// The surface is a child widget and outlives the model member, so it is detached from the engine
// first.
TOrderU::~TOrderU() { list_->SetEngine(nullptr); }

void TOrderU::BuildMenus(QMenu* file, QMenu* goods) {
  // Adds a named menu action that runs `run`, and returns it so its enabled or checked state can
  // be set later.
  auto item = [this](QMenu* menu, const char* ru, const char* en, const char* name, auto run) {
    QAction* a = menu->addAction(Choose(ru, en));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  process_ = item(file, "Обработать и создать письмо клиенту", "Process and write to the client", "ProcessAction",
                  [this] { model_.Process(); });
  shipped_ = item(file, "Заказ отправлен (списать товар и прибавить деньги)",
                  "Order shipped (write off goods, add money)", "ShippedAction", [this] { model_.Ship(false); });
  delivered2_ = item(file, "Заказ вручен (списать товар и прибавить деньги)",
                     "Order delivered (write off goods, add money)", "DeliveredAction", [this] { model_.Ship(true); });
  check_ = item(file, "Вручен (проверить состояние доставки)", "Delivered (check the delivery)", "CheckAction",
                [this] {
                  if (model_.CheckDelivered()) Recomputed();
                });
  info_ = item(file, "Открыть информацию по доставке", "Open the delivery information", "InfoAction",
               [this] { model_.OpenDeliveryInfo(); });
  price_ = item(file, "Получить стоимость доставки", "Get the delivery price", "PriceAction", [this] {
    if (model_.GetDeliveryPrice()) Recomputed();
  });
  spsr_ = item(file, "СПСР возврат", "SPSR return", "SpsrAction", [this] {
    if (model_.SpsrReturn()) LoadFields();
  });
  expense_ = item(file, "Добавить доставку в расходы", "Add the delivery to expenses", "ExpenseAction",
                  [this] { model_.DeliveryToExpenses(); });
  file->addSeparator();
  goodsTotal_ = item(file, "Стоимость товара", "Goods total", "GoodsTotalAction", [this] {
    model_.ToggleGoodsTotal();
    Recomputed();
  });
  deliveryRow_ = item(file, "Стоимость доставки", "Delivery price", "DeliveryRowAction", [this] {
    model_.ToggleDelivery();
    Recomputed();
  });
  // These two show on and off states, which UpdateCommands sets from the model.
  goodsTotal_->setCheckable(true);
  deliveryRow_->setCheckable(true);
  companies_ = file->addMenu(Choose("Компния", "Company"));
  companies_->setObjectName("CompanyMenu");
  // Rebuilt each time it opens, from the model's company list. Empty names get no entry but keep
  // their index, so entry i still sets company i; for example, names A, empty, C give entries for
  // indexes 0 and 2.
  connect(companies_, &QMenu::aboutToShow, this, [this] {
    companies_->clear();
    const std::vector<std::string> names = model_.CompanyNames();
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i].empty()) continue;
      QAction* a = companies_->addAction(ToQt(names[i]));
      a->setCheckable(true);
      a->setChecked(static_cast<int32_t>(i) == model_.edited().companyIndex);
      connect(a, &QAction::triggered, this, [this, i] {
        model_.SetCompany(static_cast<int>(i));
        setWindowTitle(ToQt(model_.Caption()));
      });
    }
  });
  // The command states are refreshed each time the menu opens.
  connect(file, &QMenu::aboutToShow, this, &TOrderU::UpdateCommands);

  item(goods, "Добавить товар", "Add goods", "AddGoodsAction", [this] {
    if (model_.AddGoodsLine() >= 0) Recomputed();
  });
  item(goods, "Добавить строку", "Add a line", "AddLineAction", [this] {
    model_.AddFreeLine();
    Recomputed();
  });
  deleteLine_ = item(goods, "Удалить", "Delete", "DeleteLineAction", [this] {
    if (model_.DeleteLine()) Recomputed();
  });
  goods->addSeparator();
  discount_ = goods->addMenu(Choose("Добавить скидку", "Add a discount"));
  discount_->setObjectName("DiscountMenu");
  // One action per fixed percent in the table's order, followed by X% for a typed value; index i
  // is the argument ChooseDiscount receives.
  for (int i = 0; i < static_cast<int>(std::size(book::kDiscountPercents)); ++i) {
    QAction* a = discount_->addAction(QString::number(book::kDiscountPercents[i]) + "%");
    connect(a, &QAction::triggered, this, [this, i] {
      if (model_.ChooseDiscount(i)) LoadFields();
    });
  }
  QAction* custom = discount_->addAction("X%");
  connect(custom, &QAction::triggered, this, [this] {
    if (model_.ChooseCustomDiscount()) LoadFields();
  });
  // The captions are relabelled each time the menu opens; the loop stops at whichever is shorter,
  // the captions or the actions.
  connect(discount_, &QMenu::aboutToShow, this, [this] {
    const std::vector<std::string> captions = model_.DiscountCaptions();
    const QList<QAction*> actions = discount_->actions();
    for (size_t i = 0; i < captions.size() && i < static_cast<size_t>(actions.size()); ++i)
      actions[static_cast<qsizetype>(i)]->setText(ToQt(captions[i]));
  });
  includeDelivery_ = item(goods, "Включить доставку в цену товара", "Include the delivery in the prices",
                          "IncludeDeliveryAction", [this] {
                            if (model_.IncludeDelivery()) LoadFields();
                          });
  updatePrices_ = item(goods, "Обновить цены из прайса", "Update the prices from the price list",
                       "UpdatePricesAction", [this] {
                         if (model_.UpdatePrices()) Recomputed();
                       });
  connect(goods, &QMenu::aboutToShow, this, &TOrderU::UpdateCommands);
}

void TOrderU::BuildFields(QGridLayout* grid) {
  const book::OrderBook& b = ws_.orderBook;
  std::vector<std::string> states;
  for (const store::TSC& s : ws_.data.colourLists[views::kClientStates]) states.push_back(s.name);
  state_ = Combo("StateCombo", states, true);
  // Each state item takes the colour of its list entry; combo index i is entry i because the names
  // were added in that order.
  for (int i = 0; i < state_->count(); ++i)
    state_->setItemData(i, ListSurface::ToColour(ws_.data.colourLists[views::kClientStates][static_cast<size_t>(i)].colour),
                        Qt::ForegroundRole);
  // Created, weight, sent and delivered are read-only. The weight is computed, and the dates come
  // from the calendar picker.
  created_ = Line("CreatedEdit", true);
  number_ = Line("NumberEdit");
  contract_ = Line("ContractEdit");
  profit_ = Line("ProfitEdit");
  source_ = Combo("SourceCombo", model_.SourceNames(), false);
  city_ = Line("CityEdit");
  method_ = Combo("PaymentMethodCombo", b.lists.paymentMethods, true);
  channel_ = Combo("PaymentChannelCombo", b.lists.paymentChannels, true);
  service_ = Combo("DeliveryServiceCombo", book::DeliveryServiceNames(), false);
  weight_ = Line("WeightEdit", true);
  sent_ = Line("SentEdit", true);
  delivered_ = Line("DeliveredEdit", true);
  waybill_ = Line("WaybillEdit");
  cost_ = Line("DeliveryCostEdit");
  // Filtered for the double-click that adds the delivery to expenses.
  cost_->installEventFilter(this);
  waybillsReturned_ = Named(new QCheckBox(Choose("Вернули накладные", "Waybills returned")), "WaybillsReturned");
  notes_ = Named(new QPlainTextEdit, "NotesMemo");
  notes_->setFixedHeight(70);

  auto* createContract = Named(new QPushButton(Choose("Создать", "Create")), "ContractButton");
  createContract->setAutoDefault(false);
  auto* contractRow = new QHBoxLayout;
  contractRow->addWidget(contract_, 1);
  contractRow->addWidget(createContract);
  // A date field with a "..." button that opens the calendar for the sent or the delivered date.
  auto dateRow = [this](QLineEdit* edit, const char* name, bool delivered) {
    auto* row = new QHBoxLayout;
    auto* pick = Named(new QToolButton, name);
    pick->setText("...");
    row->addWidget(edit, 1);
    row->addWidget(pick);
    connect(pick, &QToolButton::clicked, this, [this, delivered] { PickDate(delivered); });
    return row;
  };

  // Both label columns count rows from 0, so the left fields (grid columns 0 and 1) and the right
  // fields (columns 2 and 3) share rows.
  int r = 0;
  auto left = [&](const char* ru, const char* en, QWidget* w, QLayout* l = nullptr) {
    grid->addWidget(new QLabel(Choose(ru, en)), r, 0);
    if (w) grid->addWidget(w, r, 1);
    if (l) grid->addLayout(l, r, 1);
    ++r;
  };
  left("Состояние:", "State:", state_);
  left("Дата создания:", "Created:", created_);
  left("Заказ:", "Order:", number_);
  left("Договор:", "Agreement:", nullptr, contractRow);
  left("Прибыль:", "Profit:", profit_);
  left("Компания:", "Source:", source_);
  left("Город доставки:", "Delivery city:", city_);
  left("Способ оплаты:", "Payment method:", method_);
  left("Оплата через:", "Paid through:", channel_);
  r = 0;
  auto right = [&](const char* ru, const char* en, QWidget* w, QLayout* l = nullptr) {
    grid->addWidget(new QLabel(Choose(ru, en)), r, 2);
    if (w) grid->addWidget(w, r, 3);
    if (l) grid->addLayout(l, r, 3);
    ++r;
  };
  right("Служба доставки:", "Delivery service:", service_);
  right("Вес:", "Weight:", weight_);
  right("Отправлен:", "Shipped:", nullptr, dateRow(sent_, "SentPicker", false));
  right("Вручен:", "Delivered:", nullptr, dateRow(delivered_, "DeliveredPicker", true));
  right("Номер накладной:", "Waybill:", waybill_);
  right("Стоимость доставки:", "Delivery cost:", cost_);
  // The checkbox takes a row of its own in the field column, without a label.
  grid->addWidget(waybillsReturned_, r++, 3);
  right("Заметки", "Notes", notes_);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  // Line edits use textEdited, which setText never emits, so LoadFields needs no loading guard for
  // them.
  auto text = [this](QLineEdit* e, int code) {
    connect(e, &QLineEdit::textEdited, this, [this, code](const QString& t) { model_.SetField(code, FromQt(t)); });
  };
  text(number_, store::kOrderNumber);
  connect(number_, &QLineEdit::textEdited, this, [this] { setWindowTitle(ToQt(model_.Caption())); });
  text(contract_, 27);
  text(waybill_, store::kWaybill);
  // Combos also report changes made by code, so the loading flag skips the ones LoadFields makes.
  // A payment-method change alters the totals and is recomputed.
  auto combo = [this](QComboBox* c, int code) {
    connect(c, &QComboBox::currentTextChanged, this, [this, code](const QString& t) {
      if (loading_) return;
      model_.SetField(code, FromQt(t));
      if (code == store::kPaymentMethod) Recomputed();
      UpdateCommands();
    });
  };
  combo(state_, store::kState);
  combo(method_, store::kPaymentMethod);
  combo(channel_, store::kPaymentChannel);
  // The source and service combos send positions, not text.
  connect(source_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!loading_) model_.SetSourcePosition(i);
  });
  connect(service_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (loading_) return;
    model_.SetDeliveryService(i);
    UpdateCommands();
  });
  connect(profit_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.SetProfitText(FromQt(t)); });
  connect(cost_, &QLineEdit::textEdited, this, [this](const QString& t) {
    model_.SetDeliveryCostText(FromQt(t));
    UpdateCommands();
  });
  connect(city_, &QLineEdit::textEdited, this, [this](const QString& t) {
    // The caret is passed as the length of FromQt of the text before it, so it counts in the
    // model's string units rather than Qt characters.
    const book::CityCompletion c = model_.TypeCity(FromQt(t), FromQt(t.left(city_->cursorPosition())).size());
    // Blocks the field's signals while the completion replaces the text.
    const QSignalBlocker block(city_);
    const QString completed = ToQt(c.text);
    if (completed != t) {
      city_->setText(completed);
      // c.caret is converted back to Qt characters through the matching prefix of the completed
      // text.
      city_->setCursorPosition(static_cast<int>(ToQt(c.text.substr(0, c.caret)).size()));
    }
    // The field turns red when the model flags the typed city.
    city_->setStyleSheet(c.red ? "color: red" : "");
    Recomputed();  // the delivery row names the city
  });
  connect(waybillsReturned_, &QCheckBox::toggled, this, [this](bool on) {
    if (!loading_) model_.SetWaybillsReturned(on);
  });
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) model_.SetField(store::kNotes, FromQt(notes_->toPlainText()));
  });
  connect(waybill_, &QLineEdit::textEdited, this, [this] { UpdateCommands(); });
  connect(createContract, &QPushButton::clicked, this, [this] {
    // The field is updated only when an agreement was created.
    if (model_.CreateContract()) contract_->setText(ToQt(model_.Field(27)));
  });
}

void TOrderU::LoadFields() {
  // While the flag is true, the combo, checkbox and notes handlers ignore the changes made below.
  loading_ = true;
  const store::TOrders& o = model_.edited();
  setWindowTitle(ToQt(model_.Caption()));
  state_->setCurrentText(ToQt(model_.Field(store::kState)));
  // The state's colour is shown as the text colour of the combo's edit line.
  state_->lineEdit()->setStyleSheet(
      QString("color: %1").arg(ListSurface::ToColour(ws_.orderBook.StateColour(model_.Field(store::kState))).name()));
  created_->setText(ToQt(DateText(o.created)));
  number_->setText(ToQt(model_.Field(store::kOrderNumber)));
  contract_->setText(ToQt(model_.Field(27)));
  profit_->setText(ToQt(model_.ProfitText()));
  source_->setCurrentIndex(model_.SourcePosition());
  city_->setText(ToQt(model_.Field(store::kCity)));
  city_->setStyleSheet("");
  method_->setCurrentText(ToQt(model_.Field(store::kPaymentMethod)));
  channel_->setCurrentText(ToQt(model_.Field(store::kPaymentChannel)));
  // A stored service past the end of the list shows the first entry; for example, 7 with five
  // services selects 0.
  service_->setCurrentIndex(o.deliveryService < service_->count() ? o.deliveryService : 0);
  sent_->setText(ToQt(DateText(o.sentDate)));
  delivered_->setText(ToQt(DateText(o.deliveredDate)));
  waybill_->setText(ToQt(model_.Field(store::kWaybill)));
  cost_->setText(ToQt(model_.DeliveryCostText()));
  waybillsReturned_->setChecked(o.waybillsReturned != 0);
  notes_->setPlainText(ToQt(model_.Field(store::kNotes)));
  loading_ = false;
  // Called after the flag is cleared, so the weight, grid and commands match the loaded order.
  Recomputed();
}

void TOrderU::Recomputed() {
  weight_->setText(ToQt(model_.WeightText()));
  // The weight turns red when WeightChanged reports a change.
  weight_->setStyleSheet(model_.WeightChanged() ? "color: red" : "");
  // Before the first show the grid has not been opened yet.
  if (opened_) model_.RefreshGrid();
  if (cellEdit_->isVisible()) {
    // The editor follows its cell when the rows moved (a line added before it).
    const int row = model_.RowOf(editCell_);
    // Row 0 means the edited cell is no longer on the grid, so the editor is hidden.
    if (row == 0) HideEditor();
  }
  UpdateCommands();
}

void TOrderU::UpdateCommands() {
  // The four shipping commands, SPSR and the expense command need an order that is not a test
  // order.
  const bool stored = !model_.IsTestOrder();
  for (QAction* a : {process_, shipped_, delivered2_, check_}) a->setEnabled(stored);
  spsr_->setEnabled(stored && model_.SpsrEnabled());
  expense_->setEnabled(stored && model_.DeliveryExpenseEnabled());
  info_->setEnabled(model_.OpenDeliveryInfoEnabled());
  price_->setEnabled(model_.GetDeliveryPriceEnabled());
  goodsTotal_->setChecked(model_.GoodsTotalShown());
  deliveryRow_->setChecked(model_.DeliveryShown());
  includeDelivery_->setEnabled(model_.IncludeDeliveryEnabled());
  updatePrices_->setEnabled(model_.UpdatePricesEnabled());
  // Delete needs a current line; CurrentLine answers -1 when there is none.
  deleteLine_->setEnabled(model_.CurrentLine() >= 0);
}

// The blocker stops setValue from emitting valueChanged back into ScrollBar1Change.
void TOrderU::SyncScrollBar() {
  const views::ScrollBarState& st = model_.engine.scrollMain;
  QSignalBlocker block(scroll_);
  scroll_->setRange(0, st.max);
  scroll_->setPageStep(st.pageSize);
  scroll_->setValue(st.position);
  scroll_->setEnabled(st.enabled);
}

void TOrderU::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs only once, because OpenGrid needs the surface's real size, which exists after the first
  // show.
  if (opened_) return;
  opened_ = true;
  if (ApplyFSize(*this, ws_.data.windowPlacements, kFormName, false)) setWindowState(windowState() | Qt::WindowMaximized);
  model_.OpenGrid(list_->width(), list_->height());
  SyncScrollBar();
  UpdateCommands();
}

// Escape and Cancel end here; the model decides whether the window actually closes.
void TOrderU::reject() {
  HideEditor();
  model_.Cancel();  // closes through the model when it may
}

void TOrderU::ShowEditor(const book::GridCell& cell) {
  const int row = model_.RowOf(cell);
  // An invalid cell, or one off the grid (row 0), hides the editor instead.
  if (!cell.valid() || row == 0) {
    HideEditor();
    return;
  }
  const views::TViewMode& m = model_.engine.modes[views::kModeOrderLines];
  const int left = m.columns[static_cast<size_t>(cell.column)].left;
  const int width = m.Right(cell.column) - left;
  editCell_ = cell;
  cellEdit_->setText(ToQt(model_.CellText(cell)));
  cellEdit_->setAlignment(cell.column == book::kLineName || cell.column == book::kLineSerial ? Qt::AlignLeft
                                                                                              : Qt::AlignRight);
  // Rows count from 1, so row r lies at (r-1) * kRowHeight; row 3, for example, starts two row
  // heights down. The box starts 3 pixels left of the column and is at least 30 pixels wide.
  cellEdit_->setGeometry(left - 3, (row - 1) * views::kRowHeight, std::max(width, 30), views::kRowHeight);
  cellEdit_->selectAll();
  cellEdit_->show();
  cellEdit_->raise();
  cellEdit_->setFocus();
  // Tells the model that an editor is open.
  model_.editorShown = true;
}

void TOrderU::HideEditor() {
  if (cellEdit_) cellEdit_->hide();
  model_.editorShown = false;
  // Clearing the cell leaves later edits and moves without a target.
  editCell_ = {};
}

void TOrderU::MoveEditor(book::EditorMove move) {
  const book::GridCell next = model_.MoveCell(editCell_, move);
  // A move onto another line selects it as item line + 1, because items count from 1 and lines
  // from 0, and scrolls it into view.
  if (next.line >= 0 && next.line != model_.CurrentLine()) {
    model_.rows.SelectItem(model_.engine, views::kSelectSingle, next.line + 1);
    model_.engine.BringCursorIntoView();
  }
  // The grid is refreshed before ShowEditor, so RowOf sees the scrolled rows.
  model_.RefreshGrid();
  ShowEditor(next);
  UpdateCommands();
}

void TOrderU::PickDate(bool delivered) {
  QDialog pick(this);
  pick.setObjectName(delivered ? "DeliveredCalendar" : "SentCalendar");
  pick.setWindowTitle(delivered ? Choose("Вручен:", "Delivered:") : Choose("Отправлен:", "Shipped:"));
  auto* layout = new QVBoxLayout(&pick);
  auto* calendar = Named(new QCalendarWidget, "Calendar");
  const double now = delivered ? model_.edited().deliveredDate : model_.edited().sentDate;
  // The calendar opens on the stored date, or on today when no date is set.
  const util::DateParts p = util::DecodeDateTime(now != 0 ? now : util::Now());
  calendar->setSelectedDate(QDate(p.year, p.month, p.day));
  layout->addWidget(calendar);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* clear = box->addButton(Choose("Очистить", "Clear"), QDialogButtonBox::ResetRole);
  layout->addWidget(box);
  // Stays -1 when a calendar day is taken; Clear sets it to 0, which is stored as no date and
  // shown as an empty field.
  double chosen = -1;
  connect(box, &QDialogButtonBox::accepted, &pick, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, &pick, &QDialog::reject);
  // Activating a day accepts, the same as Ok.
  connect(calendar, &QCalendarWidget::activated, &pick, &QDialog::accept);
  connect(clear, &QPushButton::clicked, &pick, [&pick, &chosen] {
    chosen = 0;
    pick.accept();
  });
  // Cancel leaves the date as it was.
  if (pick.exec() != QDialog::Accepted) return;
  if (chosen != 0) {
    const QDate d = calendar->selectedDate();
    chosen = util::EncodeDate(d.year(), d.month(), d.day());
  }
  if (delivered)
    model_.SetDeliveredDate(chosen);
  else
    model_.SetSentDate(chosen);
  (delivered ? delivered_ : sent_)->setText(ToQt(DateText(chosen)));
}

bool TOrderU::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::Resize) {
    model_.GridWidthChanging(static_cast<QResizeEvent*>(event)->size().width());
    // Column positions change with the width, so an open editor would sit over the wrong cell.
    HideEditor();
  }
  // Double-clicking the delivery cost adds it to expenses, the same as the menu command.
  if (watched == cost_ && event->type() == QEvent::MouseButtonDblClick) {
    model_.DeliveryToExpenses();
    return true;
  }
  if (watched == cellEdit_ && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: MoveEditor(book::EditorMove::Enter); return true;
      case Qt::Key_Up: MoveEditor(book::EditorMove::Up); return true;
      case Qt::Key_Down: MoveEditor(book::EditorMove::Down); return true;
      case Qt::Key_Left:
        // Left leaves the cell only when the caret is at the start and nothing is selected; in 250
        // with the caret after 2, the key just moves the caret.
        if (cellEdit_->cursorPosition() > 0 || cellEdit_->hasSelectedText()) break;
        MoveEditor(book::EditorMove::Left);
        return true;
      case Qt::Key_Right:
        // Right leaves the cell only when the caret is at the end and nothing is selected.
        if (cellEdit_->cursorPosition() < cellEdit_->text().size() || cellEdit_->hasSelectedText()) break;
        MoveEditor(book::EditorMove::Right);
        return true;
      case Qt::Key_Escape:
        // Escape in the editor closes only the editor and returns focus to the list; Escape on the
        // list cancels the window below.
        HideEditor();
        list_->setFocus();
        return true;
      default: break;
    }
  }
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    reject();
    return true;
  }
  if (watched == list_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // "Удалить" on the current line; the fields follow the new totals.
    if (model_.DeleteLine()) Recomputed();
    // The Delete key is swallowed even when DeleteLine removed nothing.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Blocks until the model closes the window.
void OpenOrderWindow(QWidget* parent, core::Workspace& ws, int32_t client, int32_t order) {
  TOrderU window(ws, client, order, parent);
  window.exec();
}

}  // namespace vondrel::app
