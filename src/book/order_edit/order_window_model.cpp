/*
 * Backs the order-editing window: it loads an order (or a blank test order) into `book_.edited`,
 * exposes its fields, and presents its lines as an editable grid through a view engine. Menus and
 * commands (discounts, delivery, price updates, contracts, shipping, income and expense records)
 * change that working copy through OrderBook and MoneyBook, then recompute, save or close. Cells
 * are marked editable by the Lines producer, mapped back to lines by CellAt, and moved between by
 * MoveCell. Window actions go out through optional hooks, each checked before it is called.
 * `order_` == -1 marks the test order, which is never saved.
 */
#include "book/order_edit/order_window_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "book/order_mail.h"
#include "book/products_window_model.h"
#include "util/convert.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"
#include "views/column_fit.h"

namespace vondrel::book {
namespace {

// The window uses a single view mode: the order lines.
constexpr int kMode = views::kModeOrderLines;

// Field codes are 1-based, so code 1 is `data[0]`.
std::string& DataField(store::TOrders& o, int code) { return o.data[static_cast<size_t>(code - 1)]; }

// Only the columns from the name through the quantity can be edited by the user.
bool Editable(int column) { return column >= kLineName && column <= kLineQuantity; }

}  // namespace

// The names for service codes 0 to 5 are built once, on the first call, and shared afterwards.
const std::vector<std::string>& DeliveryServiceNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (uint8_t s = 0; s < 6; ++s) n.push_back(DeliveryServiceName(s));
    return n;
  }();
  return names;
}

// The part of the text before the caret is lowered and matched as a prefix of each name, in list
// order. For example, "mo" against {"Minsk", "Moscow"} returns "Moscow" with the caret unchanged
// and the flag false. If nothing matches, the text comes back as typed with the flag true; empty
// text or a caret at 0 skips the search.
CityCompletion CompleteCity(std::string_view text, size_t caret, const std::vector<std::string>& names) {
  caret = std::min(caret, text.size());
  if (text.empty() || caret == 0) return {std::string(text), caret, false};
  const std::string typed = util::LowerCase(text.substr(0, caret));
  for (const std::string& n : names)
    if (n.size() >= typed.size() && util::LowerCase(std::string_view(n).substr(0, typed.size())) == typed)
      return {n, caret, false};
  return {std::string(text), caret, true};
}

// The hour and minute are not zero-padded, so 9:05 shows as "9:5".
std::string HandOverText(double when) {
  const util::DateParts p = util::DecodeDateTime(when);
  return util::FormatDateTime("dd.mm.yyyy", when) + " " + std::to_string(p.hour) + ":" + std::to_string(p.minute);
}

// Only rows added by this call (from `first` on) are marked. An edit code is the column plus one,
// so 0 means not editable. The delivery sub-heading, found by its text prefix, gets the special
// code on its total cell.
void OrderWindowModel::Lines::Produce(int mode, views::TViewMode& view, views::ViewPage& page) {
  const int first = page.used;
  view_.Produce(mode, view, page);
  const std::string delivery = RU("Возмещение доставки (");
  for (int r = first; r < page.used; ++r) {
    views::TDataS& row = page.rows[static_cast<size_t>(r)];
    if (row.rowKind == views::kRowItem && row.itemNumber > 0) {
      for (int c = kLineName; c <= kLineQuantity; ++c) row.cells[static_cast<size_t>(c)].editCode = c + 1;
    } else if (row.rowKind == views::kRowSubHeading &&
               row.cells[kLineName].text.compare(0, delivery.size(), delivery) == 0) {
      row.cells[kLineTotal].editCode = kEditDeliveryPrice;
    }
  }
}

OrderWindowModel::OrderWindowModel(OrderBook& book, std::vector<store::TCompanys>& companies,
                                   money::MoneyBook& money, const std::vector<store::TSC>& moneyCategories,
                                   store::ProgramData& data, util::Ui& ui)
    : engine(data), book_(book), companies_(companies), money_(money), moneyCategories_(moneyCategories), ui_(ui),
      lines_(book) {
  // The engine draws rows from `lines_` and sends input to `rows`. Item numbers are 1-based, so
  // item N maps to line N-1.
  engine.SetProducer(kMode, &lines_);
  engine.SetRowInteraction(&rows);
  engine.siteStripShown = false;
  rows.ui = &ui;
  rows.selection.recordOfItem = [](int, int, int32_t item) { return item - 1; };
  rows.hooks.orderLineEditorShown = [this] { return editorShown; };
  hooks.orderMailBody = [this](int32_t client, const store::TOrders& o) {
    return OrderMailBody(book_, client, o, webMoneyWallet);
  };
}

// A `now` hook, when set, replaces the clock.
double OrderWindowModel::Now() const { return hooks.now ? hooks.now() : util::Now(); }

// Returns true also when no payment methods are listed.
bool OrderWindowModel::FirstMethod() const {
  return book_.lists.paymentMethods.empty() || Field(store::kPaymentMethod) == book_.lists.paymentMethods[0];
}

std::string OrderWindowModel::SourceName() const { return CodeSourceName(edited().source); }

void OrderWindowModel::UpdateOrderWI(int32_t client, int32_t order) {
  client_ = client;
  if (const store::TOrders* stored = book_.Get(order)) {
    order_ = order;
    book_.edited = *stored;
  } else {
    // "Тестовый Заказ": a blank order to try the window on; never stored.
    order_ = -1;
    book_.edited = NewOrder(book_.lists);
    book_.edited.created = Now();
    book_.edited.source = kOwnShipped;
    DataField(book_.edited, store::kState) = book_.StateName(kStateNew);
    book_.UpdateOrder();
  }
  // Cancel compares against this baseline to warn that delivery was not recalculated after a
  // weight change.
  openWeight_ = edited().weight;
  stateChanged_ = false;
  editorShown = false;
  engine.markedItems.clear();
  views::TViewMode& m = engine.modes[kMode];
  m.scrollTop = 0;
  m.currentItem = edited().lines.empty() ? 0 : 1;
  if (m.currentItem > 0) engine.markedItems.push_back(1);
  rows.state.lastSelectedItem = -1;
}

std::string OrderWindowModel::Caption() const {
  std::string caption = RU("Заказ ") + Number();
  const int32_t c = edited().companyIndex;
  if (c >= 0 && static_cast<size_t>(c) < companies_.size()) caption += " (" + companies_[static_cast<size_t>(c)].name + ")";
  return caption;
}

// --- fields ---

void OrderWindowModel::SetField(int code, const std::string& text) {
  // Out-of-range codes and unchanged text are ignored. A state change makes the next Save ask
  // about the state. The totals are recomputed after a payment method change, because the totals
  // depend on it.
  if (code < 1 || code > store::kOrderDataFields) return;
  std::string& f = DataField(edited(), code);
  if (f == text) return;
  f = text;
  if (code == store::kState) stateChanged_ = true;
  if (code == store::kPaymentMethod) Recompute();
}

std::vector<std::string> OrderWindowModel::SourceNames() const {
  std::vector<std::string> names;
  for (int source = kOwnShipped; source <= kRegSoft; ++source) names.push_back(CodeSourceName(source));
  return names;
}

void OrderWindowModel::SetSourcePosition(int position) {
  // Position 0 stores source 1; positions beyond the span kOwnShipped to kRegSoft are ignored.
  if (position >= 0 && position <= kRegSoft - kOwnShipped) edited().source = static_cast<uint8_t>(position + 1);
}

std::vector<std::string> OrderWindowModel::CompanyNames() const {
  std::vector<std::string> names;
  // Unused companies keep an empty entry, so list positions match the indexes in `companies_`.
  for (const store::TCompanys& c : companies_) names.push_back(c.inUse ? c.name : std::string());
  return names;
}

void OrderWindowModel::SetCompany(int company) {
  if (company >= 0 && static_cast<size_t>(company) < companies_.size()) edited().companyIndex = company;
}

void OrderWindowModel::SetDeliveryService(int service) {
  if (service >= 0 && static_cast<size_t>(service) < DeliveryServiceNames().size())
    edited().deliveryService = static_cast<uint8_t>(service);
}

void OrderWindowModel::SetProfitText(const std::string& text) { edited().profit = util::StrToFloatE(text); }
void OrderWindowModel::SetDeliveryCostText(const std::string& text) {
  edited().ourDeliveryCost = util::StrToFloatE(text);
}

std::string OrderWindowModel::WeightText() const {
  // A zero weight shows as an empty box rather than as 0.
  return edited().weight == 0 ? std::string() : util::FloatToStr2(2, edited().weight);
}
bool OrderWindowModel::WeightChanged() const { return edited().weight != openWeight_; }
std::string OrderWindowModel::ProfitText() const { return util::FloatToStr2(-2, edited().profit); }
std::string OrderWindowModel::DeliveryCostText() const { return util::FloatToStr2(-2, edited().ourDeliveryCost); }

CityCompletion OrderWindowModel::TypeCity(std::string_view text, size_t caret) {
  // The completed text is written into the city field as well as returned.
  CityCompletion c = CompleteCity(text, caret, deliveryCities);
  DataField(edited(), store::kCity) = c.text;
  return c;
}

void OrderWindowModel::Recompute() { book_.UpdateOrder(); }

// --- menus ---

std::vector<std::string> OrderWindowModel::DiscountCaptions() {
  std::vector<std::string> captions;
  const double total = edited().totalWithDelivery;
  for (double p : kDiscountPercents)
    captions.push_back(util::FloatToStr2(0, p) + RU("%,  Скидка: ") + util::FloatToStr2(0, p * total / 100) +
                       RU(",  Прибыль: ") + util::FloatToStr2(0, book_.GetProfit(false, p)));
  return captions;
}

bool OrderWindowModel::ChooseDiscount(int item) {
  if (item < 0 || item >= static_cast<int>(std::size(kDiscountPercents))) return false;
  const double p = kDiscountPercents[item];
  if (!ui_.MessageBoxYN(RU("Добавить ") + util::FloatToStr2(0, p) + RU("% скидку?"))) return false;
  book_.AddDiscount(p);
  return true;
}

// A value that is not above zero, including a failed parse, is rejected.
bool OrderWindowModel::ChooseCustomDiscount() {
  std::string text;
  if (!hooks.askPercent || !hooks.askPercent(text)) return false;
  const double p = util::StrToFloatE(text);
  if (!(p > 0)) return false;
  book_.AddDiscount(p);
  return true;
}

bool OrderWindowModel::IncludeDelivery() {
  if (!IncludeDeliveryEnabled() || !ui_.MessageBoxYN(RU("Включить доставку в цену товара?"))) return false;
  return book_.IncludeDeliveryInPrice();
}

// The total is set to -1 while GoodsTotalShown() is true, otherwise to 0; no recompute follows.
void OrderWindowModel::ToggleGoodsTotal() { edited().total = GoodsTotalShown() ? -1.0f : 0.0f; }

void OrderWindowModel::ToggleDelivery() {
  // -1 removes the delivery line, so totalWithDelivery equals the total; 0 brings the line back,
  // and the recompute refreshes the sums.
  edited().deliveryPrice = DeliveryShown() ? -1.0f : 0.0f;
  Recompute();
}

// True when at least one line refers to a goods record that still exists.
bool OrderWindowModel::UpdatePricesEnabled() const {
  for (const store::TOrderGood& line : edited().lines)
    if (book_.goods().Get(line.goodsIndex)) return true;
  return false;
}

// Free lines and lines whose goods are gone keep their typed prices.
bool OrderWindowModel::UpdatePrices() {
  if (!UpdatePricesEnabled() || !ui_.MessageBoxYN(RU("Обновить цены из прайса?"))) return false;
  for (store::TOrderGood& line : edited().lines)
    if (const store::TGoods* g = book_.goods().Get(line.goodsIndex)) line.unitPrice = g->price;
  Recompute();
  return true;
}

// The engine's current item is 1-based; this returns a 0-based line index, or -1 when nothing is
// current.
int OrderWindowModel::CurrentLine() const {
  const int32_t item = engine.modes[kMode].currentItem;
  return item >= 1 && static_cast<size_t>(item) <= edited().lines.size() ? item - 1 : -1;
}

// The new line is added with quantity 0 at the current line, or with -1 when none is current. The
// item at `at` + 1 is then selected, because items are 1-based.
int OrderWindowModel::InsertLine(int32_t goodsIndex) {
  const int at = book_.AddLine(goodsIndex, 0, CurrentLine());
  engine.UpdateSMN();
  rows.SelectItem(engine, views::kSelectSingle, at + 1);
  return at;
}

// A missing pick hook, a cancelled pick or an unknown goods index adds nothing and returns -1.
int OrderWindowModel::AddGoodsLine() {
  const int32_t item = hooks.pickGoods ? hooks.pickGoods() : -1;
  if (!book_.goods().Get(item)) return -1;
  return InsertLine(item);
}

int OrderWindowModel::AddFreeLine() { return InsertLine(-1); }

bool OrderWindowModel::DeleteLine() {
  const int line = CurrentLine();
  if (line < 0) return false;
  store::TOrderGood& l = edited().lines[static_cast<size_t>(line)];
  if (!ui_.MessageBoxYN(RU("Удалить (") + l.name + ")?")) return false;
  if (l.lineKind == 3) {
    // The surcharge line of an imported order: the order is no longer paid
    // to the courier, so the line stays and the method becomes prepayment.
    if (!book_.lists.paymentMethods.empty()) DataField(edited(), store::kPaymentMethod) = book_.lists.paymentMethods[0];
  } else {
    edited().lines.erase(edited().lines.begin() + line);
  }
  // The current item is clamped to the new line count: deleting the third of three lines while it
  // is current leaves item 2 selected.
  Recompute();
  engine.UpdateSMN();
  const int32_t count = static_cast<int32_t>(edited().lines.size());
  engine.markedItems.clear();
  views::TViewMode& m = engine.modes[kMode];
  m.currentItem = std::min(m.currentItem, count);
  if (m.currentItem > 0) engine.markedItems.push_back(m.currentItem);
  return true;
}

// --- grid ---

void OrderWindowModel::OpenGrid(int width, int height) {
  engine.Init(width, height);
  engine.started = true;
  GridWidthChanging(width);
  const int32_t current = engine.modes[kMode].currentItem;
  engine.CreateDataSBegin(kMode);
  engine.modes[kMode].currentItem = current;
  RefreshGrid();
}

void OrderWindowModel::GridWidthChanging(int width) {
  views::TViewMode& m = engine.modes[kMode];
  // The widths of every column but the last are summed. For example, a width of 500 against 460
  // for the others leaves 40, which is below 60, so all columns are fitted.
  if (width <= 0 || m.columnCount <= 0) return;
  // The total column takes what the others leave; when that is too little
  // for an amount (the widths grow with the font), every column is fitted.
  constexpr int kTotalWidth = 60;
  int others = 0;
  for (int c = 0; c + 1 < m.columnCount; ++c) others += m.columns[static_cast<size_t>(c)].width;
  if (width - others < kTotalWidth) views::FitColumns(m, 0, width);
  views::SetHeadX(m, m.columnCount, width);  // also what the fitting's rounding left
  m.needsRefit = false;
  engine.SetDialogWidth(kMode, width);
}

void OrderWindowModel::RefreshGrid() {
  // Before OpenGrid there is no grid to refresh, so this does nothing.
  if (!engine.started) return;
  engine.UpdateSMN();
  engine.CreateDataS();
  engine.Repaint();
}

// Rows and columns are 1-based. The cell's edit code minus one gives the line column, and the
// delivery code maps to line -1. Anything else returns an empty cell that is not valid.
GridCell OrderWindowModel::CellAt(int row, int column) const {
  if (row < 1 || row > engine.page.used || column < 1 || column > views::kMaxColumns) return {};
  const views::TDataS& r = engine.page.rows[static_cast<size_t>(row - 1)];
  const int32_t code = r.cells[static_cast<size_t>(column - 1)].editCode;
  if (code == kEditDeliveryPrice) return {-1, kLineTotal};
  if (code > 0 && r.rowKind == views::kRowItem && Editable(code - 1)) return {r.rowRecord, code - 1};
  return {};
}

// Returns 0 when the cell is not on the page.
int OrderWindowModel::RowOf(const GridCell& cell) const {
  for (int r = 1; r <= engine.page.used; ++r)
    if (CellAt(r, cell.column + 1) == cell) return r;
  return 0;
}

std::string OrderWindowModel::CellText(const GridCell& cell) const {
  const store::TOrders& o = edited();
  // The delivery row has only its total; its other columns show empty.
  if (cell.line < 0) return cell.column == kLineTotal ? util::FloatToStr2(-2, o.deliveryPrice) : std::string();
  if (static_cast<size_t>(cell.line) >= o.lines.size()) return {};
  const store::TOrderGood& l = o.lines[static_cast<size_t>(cell.line)];
  switch (cell.column) {
    case kLineName: return l.name;
    case kLineSerial: return l.serial;
    case kLineWeight: {
      double w = l.lineWeight;
      // A negative line weight on a goods line falls back to the goods record's weight, or to 0 if
      // the record is gone. A free line shows its own value.
      if (w < 0 && l.goodsIndex >= 0) {
        const store::TGoods* g = book_.goods().Get(l.goodsIndex);
        w = g ? g->weight : 0;
      }
      return util::FloatToStr2(2, w);
    }
    case kLinePrice: return util::FloatToStr2(-2, l.unitPrice);
    case kLineQuantity: return std::to_string(l.quantity);
    default: return {};
  }
}

// Line -1 is the delivery row, where only the total can be set. Every accepted change is followed
// by a recompute.
bool OrderWindowModel::SetCell(const GridCell& cell, std::string_view text) {
  store::TOrders& o = edited();
  if (cell.line < 0) {
    if (cell.column != kLineTotal) return false;
    o.deliveryPrice = util::StrToFloatE(text);
  } else {
    if (static_cast<size_t>(cell.line) >= o.lines.size()) return false;
    store::TOrderGood& l = o.lines[static_cast<size_t>(cell.line)];
    switch (cell.column) {
      case kLineName: l.name = std::string(text); break;
      case kLineSerial: l.serial = std::string(text); break;
      case kLineWeight: l.lineWeight = util::StrToFloatE(text); break;
      case kLinePrice: l.unitPrice = util::StrToFloatE(text); break;
      case kLineQuantity: {
        // The quantity is rounded to the nearest whole number, made positive and capped at the
        // int32 maximum, so "-2.6" becomes 3.
        const double q = std::abs(std::nearbyint(static_cast<double>(util::StrToFloatE(text))));
        l.quantity = static_cast<int32_t>(std::min(q, 2147483647.0));
        break;
      }
      default: return false;
    }
  }
  Recompute();
  return true;
}

GridCell OrderWindowModel::MoveCell(const GridCell& cell, EditorMove key) const {
  const int lines = static_cast<int>(edited().lines.size());
  if (cell.line < 0) {  // the delivery row: Up goes back to the last line
    if (key == EditorMove::Up && lines > 0) return {lines - 1, kLineQuantity};
    return cell;
  }
  GridCell next = cell;
  switch (key) {
    case EditorMove::Enter:
      if (cell.column < kLineQuantity) {
        ++next.column;
      } else if (cell.line + 1 < lines) {
        ++next.line;
        next.column = kLineName;
      }
      break;
    case EditorMove::Right: next.column = std::min(cell.column + 1, static_cast<int>(kLineQuantity)); break;
    case EditorMove::Left: next.column = std::max(cell.column - 1, static_cast<int>(kLineName)); break;
    case EditorMove::Down:
      if (cell.line + 1 < lines) ++next.line;
      else if (DeliveryShown()) next = {-1, kLineTotal};
      break;
    case EditorMove::Up: next.line = std::max(cell.line - 1, 0); break;
  }
  return next;
}

bool OrderWindowModel::Rows::KeyDownDataS(views::ViewEngine& e, views::Key key, views::Modifiers mods) {
  if (key == views::Key::Delete) {
    // While the cell editor is open, Delete belongs to the editor, so the line is not deleted.
    if (owner_.editorShown) return false;
    owner_.DeleteLine();
    return true;
  }
  return ListInteraction::KeyDownDataS(e, key, mods);
}

void OrderWindowModel::Rows::MouseDownDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers mods,
                                            int x, int y) {
  // The base class updates the selection first; only a left click on an editable cell then opens
  // the editor.
  ListInteraction::MouseDownDataS(e, button, mods, x, y);
  if (button != views::MouseButton::Left) return;
  const views::RowColumn rc = e.GetXYDataS(x, y);
  if (owner_.CellAt(rc.row, rc.column).valid() && hooks.setEdit) hooks.setEdit(rc.row, rc.column);
}

// --- commands ---

bool OrderWindowModel::CreateContract() {
  // An order with no valid company cannot get a contract.
  const int32_t c = edited().companyIndex;
  if (c < 0 || static_cast<size_t>(c) >= companies_.size()) return false;
  store::TCompanys& company = companies_[static_cast<size_t>(c)];
  if (!ui_.MessageBoxYN(util::chooseText(RU("Создать новый договор"), "Create new agreement") + " " + company.name +
                        " ?"))
    return false;
  if (company.contractNumber.fromServer) return false;
  store::TNumber& n = company.contractNumber;
  // The company's counter advances, and the change is reported through companiesChanged. For
  // example, prefix "A-", counter 4 and no suffix give "№ A-5 от " followed by today's date.
  ++n.counter;
  if (hooks.companiesChanged) hooks.companiesChanged();
  DataField(edited(), 27) = RU("№ ") + n.prefix + std::to_string(n.counter) + n.suffix + RU(" от ") +
                            util::FormatDateTime("dd.mm.yy", Now());
  return true;
}

bool OrderWindowModel::Save(bool askState) {
  // The test order is never saved. A pending state change also makes UpdateOrderNow ask about the
  // state, and a successful save clears the flag.
  if (IsTestOrder()) return false;
  const bool ok = book_.UpdateOrderNow(order_, askState || stateChanged_, ui_);
  if (ok) {
    stateChanged_ = false;
    if (hooks.ordersChanged) hooks.ordersChanged();
  }
  return ok;
}

void OrderWindowModel::Close() {
  editorShown = false;
  if (hooks.close) hooks.close();
}

void OrderWindowModel::Compose(const std::string& body, int stateEntry, std::vector<std::string> attachments) {
  // Without a compose window, only a status line reports that no mail was made.
  if (!hooks.openCompose) {
    ui_.SetStatus(util::chooseText(RU("Окно письма недоступно: письмо клиенту не создано."),
                                   "No compose window: the mail to the client was not made."));
    return;
  }
  mail::ComposeRequest r;
  r.mail = -1;
  r.client = client_;
  r.order = order_;
  r.subject = RU("Заказ ") + Number() + RU(" с ") + SourceName();
  r.body = body;
  r.kind = book_.StateName(stateEntry);
  r.attachments = std::move(attachments);
  hooks.openCompose(r);
}

bool OrderWindowModel::Process() {
  if (!Save(false)) return false;
  std::vector<std::string> attachments;
  const std::vector<std::string>& channels = book_.lists.paymentChannels;
  const std::string& channel = Field(store::kPaymentChannel);
  // The first payment channel gets the bank receipt document and the third gets the invoice.
  const bool bank = !channels.empty() && channel == channels[0];
  const bool invoice = channels.size() > 2 && channel == channels[2];
  if (bank || invoice) {
    // A failed document does not stop the mail: the compose window shows
    // which attachments are missing.
    std::string path = hooks.produceDocument ? hooks.produceDocument(order_, bank) : std::string();
    // When no document path is returned, the expected file name in the data folder is attached
    // instead.
    if (path.empty())
      path = fileDataFolder + Number() + (bank ? RU(" сбербанк квитанция.docx") : RU(" счет.docx"));
    attachments.push_back(path);
  }
  const std::string body = hooks.orderMailBody ? hooks.orderMailBody(client_, edited()) : std::string();
  Compose(body, kStateProcessed, std::move(attachments));
  Close();
  return true;
}

void OrderWindowModel::BookIncome(double amount, const std::string& note) {
  // The income record is linked to this order by its index.
  store::TMoneys op = money::NewMoney(money::kIncome, Now());
  op.orderIndex = order_;
  op.amount = static_cast<float>(amount);
  op.note = note;
  money_.CreateMoney(op);
}

bool OrderWindowModel::Ship(bool delivered) {
  if (IsTestOrder() || !ui_.MessageBoxYN(RU("Списать товар со склада?"))) return false;
  store::TOrders& o = edited();
  // The profit is computed with write-off, so the stock of goods lines drops here.
  o.profit = static_cast<float>(book_.GetProfit(true, 0));
  if (o.totalWithDelivery > 0) {
    // Cash on delivery: only the prepaid delivery has come in so far.
    if (!FirstMethod()) {
      if (o.deliveryPrice > 0) BookIncome(o.deliveryPrice, RU("Предоплата за доставку"));
    } else {
      BookIncome(o.totalWithDelivery, "");
    }
  }
  if (o.source == kOwnService) {
    Save(false);
    // Own-service orders are saved and mailed with the delivered state. Delivered orders copy the
    // listed client fields, stamp the client's activity and save with the state question. Other
    // orders are saved and mailed as shipped.
    Compose(hooks.deliveryMailBody ? hooks.deliveryMailBody(client_, o) : std::string(), kStateDelivered, {});
  } else if (delivered) {
    DataField(o, store::kState) = book_.StateName(kStateDelivered);
    if (store::TUsers* u = book_.clients().Mutable(client_)) {
      u->lastActivity = Now();
      for (int code : {1, 2, 4, 5, 13, 14, 15, 16, 17, 18}) DataField(o, code) = u->data[static_cast<size_t>(code - 1)];
    }
    Save(true);
  } else {
    Save(false);
    Compose(hooks.deliveryMailBody ? hooks.deliveryMailBody(client_, o) : std::string(), kStateShipped, {});
  }
  Close();
  return true;
}

bool OrderWindowModel::CheckDelivered() {
  if (!Save(true)) return false;
  // Missing hooks or a failed online check stop here after the save.
  if (!hooks.checkOnlineDelivery || !hooks.checkOnlineDelivery(client_, order_)) return false;
  // The stored order is reloaded into `edited` before the hand-over date is read.
  if (const store::TOrders* stored = book_.Get(order_)) book_.edited = *stored;
  ui_.SetStatus(RU("Заказ ") + Number() + RU(" вручен ") + HandOverText(edited().deliveredDate));
  if (hooks.ordersChanged) hooks.ordersChanged();
  if (hooks.refresh) hooks.refresh();
  return true;
}

bool OrderWindowModel::OpenDeliveryInfoEnabled() const {
  return edited().deliveryService != 0 && !Field(store::kWaybill).empty();
}

void OrderWindowModel::OpenDeliveryInfo() {
  if (OpenDeliveryInfoEnabled() && hooks.openOnlineDelivery)
    hooks.openOnlineDelivery(edited().deliveryService, Field(store::kWaybill));
}

bool OrderWindowModel::GetDeliveryPriceEnabled() const {
  return edited().deliveryService != 0 && edited().weight != 0;
}

bool OrderWindowModel::GetDeliveryPrice() {
  if (!GetDeliveryPriceEnabled() || !hooks.getOnlineDelivery) return false;
  store::TOrders& o = edited();
  // The lookup uses the service, the city, the order weight and the goods total.
  const double price = hooks.getOnlineDelivery(o.deliveryService, Field(store::kCity), o.weight, o.total);
  // No price to be had (the reason was shown): a typed price stays.
  if (!(price > 0)) return false;
  o.deliveryPrice = static_cast<float>(price);
  Recompute();
  return true;
}

bool OrderWindowModel::SpsrReturn() {
  if (IsTestOrder() || !SpsrEnabled() || !ui_.MessageBoxYN(RU("Зачислить деньги от СПСР?"))) return false;
  // The order is marked handed over, its goods total is booked as income, and it is saved with the
  // state question.
  DataField(edited(), store::kState) = RU("Вручен");
  BookIncome(edited().total, RU("Возврат СПСР"));
  Save(true);
  return true;
}

bool OrderWindowModel::DeliveryToExpenses() {
  if (IsTestOrder() || !DeliveryExpenseEnabled()) return false;
  const double cost = edited().ourDeliveryCost;
  if (!ui_.MessageBoxYN(RU("Добавить доставку (") + util::FloatToStr2(-2, cost) + RU(") в расходы?"))) return false;
  store::TMoneys op = money::NewMoney(money::kExpense, Now());
  op.amount = static_cast<float>(cost);
  // The first category whose name matches "Доставка", ignoring case, is used; if none matches, the
  // category from NewMoney stays.
  const std::string wanted = util::LowerCase(RU("Доставка"));
  for (size_t i = 0; i < moneyCategories_.size(); ++i)
    if (util::LowerCase(moneyCategories_[i].name) == wanted) {
      op.categoryIndex = static_cast<int32_t>(i);
      break;
    }
  const size_t service = edited().deliveryService;
  // A service code outside the names list leaves the name empty, giving " (Заказ N)".
  const std::string serviceName = service < DeliveryServiceNames().size() ? DeliveryServiceNames()[service] : "";
  op.name = serviceName + RU(" (Заказ ") + Number() + ")";
  money_.CreateMoney(op);
  return true;
}

void OrderWindowModel::Ok() {
  Save(false);
  Close();
}

// The test order has no stored copy, so it never counts as changed.
bool OrderWindowModel::Changed() const {
  const store::TOrders* s = book_.Get(order_);
  if (!s) return false;
  const store::TOrders& e = edited();
  // Beyond the sums and fields, the lines, company and source: a changed
  // serial number or company is also worth the question.
  return e.data != s->data || e.created != s->created || e.sentDate != s->sentDate ||
         e.deliveredDate != s->deliveredDate || e.sum != s->sum || e.ourDeliveryCost != s->ourDeliveryCost ||
         e.weight != s->weight || e.profit != s->profit || e.total != s->total || e.surcharge != s->surcharge ||
         e.deliveryPrice != s->deliveryPrice || e.totalWithDelivery != s->totalWithDelivery ||
         e.deliveryService != s->deliveryService || e.waybillsReturned != s->waybillsReturned ||
         e.lines != s->lines || e.companyIndex != s->companyIndex || e.source != s->source;
}

bool OrderWindowModel::Cancel() {
  // Answering No to the save question closes without saving. After a weight change, Yes to
  // returning keeps the window open with nothing saved.
  if (Changed() && ui_.MessageBoxYN(RU("Сохранить изменения?"))) {
    if (WeightChanged() &&
        ui_.MessageBoxYN(RU("После изменения веса, не был произведен пересчет доставки.\r\rВернуться к заказу?")))
      return false;
    Save(false);
  }
  Close();
  return true;
}

}  // namespace vondrel::book
