/*
 * Builds the rows of one page for two views of an OrderBook. One is the order list of a folder
 * tab, followed by a summary of the marked orders or by a two-column details panel with the
 * current order's history. The other is the goods grid of the order being edited, followed by its
 * summary rows. ItemCount and RecordOf map 1-based list items to records through the book's
 * folders, and OrderCellTexts turns one order into row texts. Every producer takes rows with
 * page.Add and stops when it returns null, so a full page truncates what follows.
 */
#include "book/order_view.h"

#include <algorithm>
#include <cmath>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"
#include "views/view_mode.h"

namespace vondrel::book {
namespace {

// Codes are 1-based: code 1 reads data[0]; the code is not range-checked here.
const std::string& Field(const store::TOrders& o, int code) { return o.data[static_cast<size_t>(code - 1)]; }

constexpr int kLabelWidth = 110;
constexpr int32_t kLabelColour = 0xE6E6E1;
constexpr int32_t kValueColour = 0xF0F0F0;
constexpr int32_t kSelectedEntryColour = 0xFFE6E6;  // RGB 230, 230, 255
constexpr int kIconMail = 1;

// A zero date means unset and shows as an empty text.
std::string Date(double when) { return when != 0 ? util::FormatDateTime("dd.mm.yyyy", when) : std::string(); }

bool Registered(const store::TOrders& o) { return o.source == kRegNow || o.source == kRegSoft; }

// Registered orders show two decimals, all others none: 1234.5 shows as "1 234".
std::string SumText(const store::TOrders& o) { return util::FloatToStr2(Registered(o) ? 2 : 0, o.sum); }

// A label and its value in the half of the row that starts at `left`.
void Pair(views::TDataS& row, int cell, int left, int width, const std::string& label, const std::string& value) {
  // The label takes kLabelWidth and the value the rest of `width`, at least 1; with left 400 and
  // width 400 the value starts at 510, 290 wide.
  views::TStringX& l = row.cells[static_cast<size_t>(cell)];
  l.text = label;
  l.left = left;
  l.width = kLabelWidth;
  l.backColour = kLabelColour;
  views::TStringX& v = row.cells[static_cast<size_t>(cell + 1)];
  v.text = value;
  v.left = left + kLabelWidth;
  v.width = std::max(width - kLabelWidth, 1);
  v.backColour = kValueColour;
}

struct Line {
  std::string label, value;
  int32_t colour = 0;
};

}  // namespace

std::string DeliveryDays(double sent, double delivered) {
  if (sent == 0 || delivered == 0) return {};
  // Both dates are cut to whole days and both ends count: sent 6 March 23:00 and delivered 9 March
  // 01:00 give 9 - 6 + 1 = 4.
  return std::to_string(static_cast<int64_t>(std::trunc(delivered)) - static_cast<int64_t>(std::trunc(sent)) + 1);
}

OrderCells OrderCellTexts(const OrderBook& book, const store::TOrders& o) {
  OrderCells c;
  c.date = Date(o.created);
  c.state = Field(o, store::kState);
  c.number = Field(o, store::kOrderNumber);
  // The product's name wins; the free goods text is used when there is no product index or
  // GetProduct finds none.
  const store::TGoods2* product = o.productIndex >= 0 ? book.goods().GetProduct(o.productIndex) : nullptr;
  c.goods = product ? product->name : Field(o, store::kGoodsText);
  // A zero quantity leaves the cell empty.
  if (o.quantity != 0) c.quantity = std::to_string(o.quantity);
  c.sum = SumText(o);
  c.method = Field(o, store::kPaymentMethod);
  c.channel = Field(o, store::kPaymentChannel);
  c.name = Field(o, store::kName);
  // A company, when present, is appended in brackets: "Ivan (Acme)".
  if (!Field(o, store::kCompany).empty()) c.name += " (" + Field(o, store::kCompany) + ")";
  c.email = Field(o, 30);
  c.city = Field(o, store::kCity);
  c.address = Field(o, store::kAddress);
  c.phone = Field(o, store::kPhone);
  c.waybill = Field(o, store::kWaybill);
  c.deliveryCost = util::FloatToStr2S(0, o.ourDeliveryCost);
  c.sent = Date(o.sentDate);
  c.deliveryDays = DeliveryDays(o.sentDate, o.deliveredDate);
  return c;
}

int OrderView::ItemCount(int mode, int tab) {
  if (mode == views::kModeOrderLines) return static_cast<int>(book_.edited.lines.size());
  // Tabs 0 through kOrderFilter index the folders; any other tab has no items.
  if (tab < 0 || tab > kOrderFilter) return 0;
  return static_cast<int>(book_.folders()[static_cast<size_t>(tab)].size());
}

int32_t OrderView::RecordOf(int tab, int32_t item) const {
  // Items are 1-based; a record the book does not yield also gives -1.
  if (tab < 0 || tab > kOrderFilter || item < 1) return -1;
  const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
  if (static_cast<size_t>(item) > list.size()) return -1;
  const int32_t record = list[static_cast<size_t>(item - 1)];
  return book_.Get(record) ? record : -1;
}

void OrderView::Produce(int mode, views::TViewMode& view, views::ViewPage& page) {
  if (mode == views::kModeOrderLines)
    ProduceLines(view, page);
  else
    ProduceOrders(view, page);
}

void OrderView::ProduceOrders(views::TViewMode& view, views::ViewPage& page) {
  const int tab = view.currentTab;
  const int minList = page.used + 1;
  // A listRows of kPageRows or more resets to half the page. The list then spans at least one row
  // past what the page holds and leaves 8 rows below when it can: capacity 40 on an empty page
  // allows 1 to 32.
  if (view.listRows >= views::kPageRows) view.listRows = page.capacity / 2;
  view.listRows = std::clamp(view.listRows, minList, std::max(minList, page.capacity - 8));
  for (int32_t item = view.scrollTop + 1; item <= view.itemCount && page.used < view.listRows; ++item) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return;
    row->itemNumber = item;
    const int32_t record = RecordOf(tab, item);
    // An item without a record keeps its numbered but empty row, so rows stay aligned with items.
    if (record < 0) continue;
    row->rowRecord = record;
    const store::TOrders& o = *book_.Get(record);
    const OrderCells c = OrderCellTexts(book_, o);
    row->cells[kOrdNumber].text = std::to_string(item);
    // The mass-mail icon takes precedence over the folder icon, which is the base plus the order's
    // folder.
    row->cells[kOrdNumber].icon =
        massQueued && massQueued(record) ? kIconQueuedForMassMail : kIconOrderFolderBase + o.orderFolder;
    row->cells[kOrdDate].text = c.date;
    row->cells[kOrdState].text = c.state;
    row->cells[kOrdState].textColour = book_.StateColour(c.state);
    row->cells[kOrdOrderNumber].text = c.number;
    row->cells[kOrdGoods].text = c.goods;
    row->cells[kOrdQuantity].text = c.quantity;
    row->cells[kOrdSum].text = c.sum;
    row->cells[kOrdPaymentMethod].text = c.method;
    row->cells[kOrdPaymentChannel].text = c.channel;
    row->cells[kOrdName].text = c.name;
    row->cells[kOrdEmail].text = c.email;
    if (countryCode) row->cells[kOrdCountry].text = countryCode(o.country);
    if (countryName) row->cells[kOrdCountry].text2 = countryName(o.country);
    row->cells[kOrdCity].text = c.city;
    row->cells[kOrdAddress].text = c.address;
    row->cells[kOrdPhone].text = c.phone;
    row->cells[kOrdWaybill].text = c.waybill;
    row->cells[kOrdDeliveryCost].text = c.deliveryCost;
    row->cells[kOrdSent].text = c.sent;
    row->cells[kOrdDeliveryDays].text = c.deliveryDays;
  }
  // Empty rows pad the list to listRows, so the panel always starts at the same row; padding also
  // ends when the page is full.
  while (page.used < view.listRows && page.Add(views::kRowItem)) {
  }
  // Summary text, when present, replaces the details panel.
  if (marking && !marking->orderSelectionSummary.empty()) {
    ProduceSummary(page);
    return;
  }
  const int32_t order = currentOrder ? currentOrder() : -1;
  // With no currentOrder the index is -1, Get yields nothing and no panel is built.
  if (book_.Get(order)) ProduceDetails(order, page);
}

void OrderView::ProduceSummary(views::ViewPage& page) {
  views::TDataS* heading = page.Add(views::kRowHeading);
  if (!heading) return;
  heading->cells[0].text = RU("Детали заказа:");
  heading->cells[0].width = 200;
  // Without surfaceWidth a width of 800 is assumed.
  const int width = surfaceWidth ? surfaceWidth() : 800;
  auto line = [&](const std::string& text) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return false;
    row->cells[0].text = text;
    row->cells[0].left = 0;
    row->cells[0].width = std::max(width, 1);
    return true;
  };
  const std::string& text = marking->orderSelectionSummary;
  // One row per '\r'-separated piece: "a\rb" gives two rows and a trailing '\r' a final empty one;
  // a full page ends the split.
  for (size_t start = 0;;) {
    const size_t end = text.find('\r', start);
    if (!line(text.substr(start, end == std::string::npos ? std::string::npos : end - start))) return;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Added only if the page still has room after the pieces.
  line(util::chooseText(RU("Прибыль: "), "Profit: ") + util::FloatToStr2(0, marking->selectionProfit) + "    " +
       util::chooseText(RU("Доля (94%): "), "Share (94%): ") + util::FloatToStr2(0, marking->selectionShare));
}

void OrderView::ProduceDetails(int32_t order, views::ViewPage& page) {
  const store::TOrders& o = *book_.Get(order);
  views::TDataS* heading = page.Add(views::kRowHeading);
  if (!heading) return;
  heading->rowRecord = order;
  heading->cells[0].text = RU("Детали заказа:");
  heading->cells[0].width = 200;

  std::vector<Line> left;
  left.push_back({RU("Дата:"), Date(o.created)});
  left.push_back({RU("Состояние:"), Field(o, store::kState), book_.StateColour(Field(o, store::kState))});
  left.push_back({RU("Номер:"), Field(o, store::kOrderNumber)});
  left.push_back({RU("Товары:"), OrderCellTexts(book_, o).goods});
  std::string sum = SumText(o);
  // Profit and tax join the sum text only when nonzero: 1234.5 with profit 400 reads "1 234
  // (Profit: 400)" in English.
  if (o.profit != 0)
    sum += "    (" + util::chooseText(RU("Прибыль: "), "Profit: ") + util::FloatToStr2(-2, o.profit) + ")";
  if (o.tax != 0)
    sum += "    (" + util::chooseText(RU("+ Налог: "), " + Tax: ") + util::FloatToStr2(-2, o.tax) + ")";
  left.push_back({RU("Сумма:"), sum});
  if (Registered(o)) left.push_back({RU("Колличество:"), std::to_string(o.quantity)});
  // Own shipped and service orders get payment and delivery lines; registered ones get quantity,
  // fields 22, 19, 20 and 21, plus the channel for kRegNow; any other source only the first five
  // lines.
  if (o.source == kOwnShipped || o.source == kOwnService) {
    left.push_back({RU("Способ оплаты:"), Field(o, store::kPaymentMethod)});
    left.push_back({RU("Оплата через:"), Field(o, store::kPaymentChannel)});
    left.push_back({RU("Номер накладной:"), Field(o, store::kWaybill)});
    left.push_back({RU("Цена доставки:"), util::FloatToStr2S(0, o.ourDeliveryCost)});
    left.push_back({RU("Отправлен:"), Date(o.sentDate)});
    left.push_back({RU("Вручен:"), Date(o.deliveredDate)});
  } else if (Registered(o)) {
    left.push_back({RU("Принят через:"), Field(o, 22)});
    if (o.source == kRegNow) left.push_back({RU("Оплата через:"), Field(o, store::kPaymentChannel)});
    left.push_back({RU("Заказ через:"), Field(o, 19)});
    left.push_back({"LinkID:", Field(o, 20)});
    left.push_back({"Referrer:", Field(o, 21)});
  }
  // The country name comes first, the region after a comma.
  std::string region = countryName ? countryName(o.country) : std::string();
  if (!Field(o, store::kRegion).empty()) region += ", " + Field(o, store::kRegion);
  std::string ip;
  // Zero means no address; otherwise the lowest byte is printed first.
  if (o.ip != 0) {
    const auto b = static_cast<uint32_t>(o.ip);
    ip = std::to_string(b & 0xFF) + "." + std::to_string((b >> 8) & 0xFF) + "." + std::to_string((b >> 16) & 0xFF) +
         "." + std::to_string(b >> 24);
  }
  const std::vector<Line> right = {{RU("Имя:"), Field(o, store::kName)},       {RU("Компания:"), Field(o, store::kCompany)},
                                   {"Email:", Field(o, 30)},                   {RU("Страна:"), region},
                                   {RU("Город:"), Field(o, store::kCity)},     {RU("Адрес:"), Field(o, store::kAddress)},
                                   {RU("Телефон:"), Field(o, store::kPhone)}, {"IP:", ip}};
  const int width = surfaceWidth ? surfaceWidth() : 800;
  // Each half is width/2 but never narrower than a label plus 1; width 800 puts the right pair at
  // 400.
  const int half = std::max(width / 2, kLabelWidth + 1);
  // Rows run to the longer column; past its end, the shorter one leaves its cells untouched.
  for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return;
    row->rowRecord = order;
    if (i < left.size()) {
      Pair(*row, 0, 0, half, left[i].label, left[i].value);
      // Only the left value is coloured, and only the state line has a nonzero colour.
      row->cells[1].textColour = left[i].colour;
    }
    if (i < right.size()) Pair(*row, 2, half, width - half, right[i].label, right[i].value);
  }
  // One row per history entry: time, then kind(mailIndex, orderIndex) and the text; a mail index
  // of 0 or more adds the mail icon, and the entry at historyIndex is highlighted.
  for (size_t i = 0; i < o.history.size(); ++i) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return;
    const store::TMO& e = o.history[i];
    row->rowRecord = order;
    views::TStringX& when = row->cells[0];
    when.text = util::FormatDateTime("dd.mm.yyyy hh:nn", e.when);
    when.left = 0;
    when.width = kLabelWidth;
    views::TStringX& what = row->cells[1];
    what.text = e.kind + "(" + std::to_string(e.mailIndex) + ", " + std::to_string(e.orderIndex) + ")  " + e.text;
    what.left = kLabelWidth;
    what.width = std::max(width - kLabelWidth, 1);
    if (e.mailIndex >= 0) what.icon = kIconMail;
    if (static_cast<int32_t>(i) == o.historyIndex) when.backColour = what.backColour = kSelectedEntryColour;
  }
}

void OrderView::ProduceLines(views::TViewMode& view, views::ViewPage& page) {
  const store::TOrders& o = book_.edited;
  const int32_t lines = static_cast<int32_t>(o.lines.size());
  // The grid is not capped by listRows; lines run to the last one or until the page is full.
  for (int32_t item = view.scrollTop + 1; item <= lines; ++item) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return;
    const store::TOrderGood& line = o.lines[static_cast<size_t>(item - 1)];
    row->itemNumber = item;
    row->rowRecord = item - 1;
    double weight = line.lineWeight;
    // A negative weight means the goods record's weight, or 0 when Get finds none; with no goods
    // index the negative value is shown.
    if (line.lineWeight < 0 && line.goodsIndex >= 0) {
      const store::TGoods* g = book_.goods().Get(line.goodsIndex);
      weight = g ? g->weight : 0;
    }
    row->cells[kLineNumber].text = std::to_string(item);
    row->cells[kLineName].text = line.name;
    row->cells[kLineSerial].text = line.serial;
    row->cells[kLineWeight].text = util::FloatToStr2(2, weight);
    row->cells[kLinePrice].text = util::FloatToStr2(-2, line.unitPrice);
    row->cells[kLineQuantity].text = std::to_string(line.quantity);
    row->cells[kLineTotal].text = util::FloatToStr2(-2, line.lineTotal);
  }
  // The summary rows follow the last line, on the page that shows it.
  auto summary = [&](const std::string& label, double value) {
    views::TDataS* row = page.Add(views::kRowSubHeading);
    if (!row) return;
    row->cells[kLineName].text = label;
    row->cells[kLineTotal].text = util::FloatToStr2(-2, value);
  };
  // An empty method list counts as the first method, so no surcharge row.
  const bool firstMethod = book_.lists.paymentMethods.empty() ||
                           Field(o, store::kPaymentMethod) == book_.lists.paymentMethods[0];
  if (!firstMethod) summary(RU("+ 10% за оплату курьеру наличными при получении"), o.surcharge);
  // A negative total or delivery price hides its row; the goods total also needs two or more
  // lines.
  if (o.total >= 0 && o.lines.size() >= 2) summary(RU("Стоимость товара"), o.total);
  if (o.deliveryPrice >= 0) summary(RU("Возмещение доставки (") + Field(o, store::kCity) + ")", o.deliveryPrice);
  // The grand total is always attempted, as the last row.
  summary(RU("Итого"), o.totalWithDelivery);
}

}  // namespace vondrel::book
