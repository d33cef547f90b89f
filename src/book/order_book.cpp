/*
 * Implements the order book around the working copy `edited`. StartOrder builds the copy,
 * UpdateOrder and the discount, delivery and line helpers recompute it, and CreateOrder stores it
 * in a table slot while UpdateOrderNow writes it back. Orders are linked both ways with mails and
 * client history entries. The order table, mails and clients live in the client book's mail store,
 * and each change is saved there by index at once. UpdateOrders rebuilds the folder lists whenever
 * membership or a folder changes. NewOrderForClient runs creation in a fixed order: ask,
 * StartOrder, take a number, CreateOrder, then link the history.
 */
#include "book/order_book.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "mail/links.h"
#include "util/cp1251.h"
#include "util/format.h"

namespace vondrel::book {
namespace {

// Field codes are 1-based: code 1 is data[0], so a code below 1 is out of range.
std::string& Field(store::TOrders& o, int code) { return o.data[static_cast<size_t>(code - 1)]; }
const std::string& Field(const store::TOrders& o, int code) { return o.data[static_cast<size_t>(code - 1)]; }

// A percent as the notes show it: two decimals when it has a fraction.
std::string PercentText(double percent) {
  // 10 takes no decimals, 7.5 takes two.
  return util::FloatToStr2(percent == std::floor(percent) ? 0 : 2, percent);
}

// Appends `entry` to `history`, bubble-sorts it by time (only strictly later
// neighbours swap, so equal times keep their order) and returns the last index.
int32_t InsertSorted(std::vector<store::TMO>& history, const store::TMO& entry) {
  history.push_back(entry);
  for (size_t pass = history.size(); pass > 1; --pass)
    for (size_t i = 0; i + 1 < pass; ++i)
      if (history[i].when > history[i + 1].when) std::swap(history[i], history[i + 1]);
  // This is the last position, not where `entry` landed: an entry older than the rest still yields
  // size - 1.
  return static_cast<int32_t>(history.size()) - 1;
}

}  // namespace

OrderLists DefaultOrderLists() {
  return {{"100%", RU("Предоплата доставки")}, {RU("Сбербанк"), "WebMoney", RU("Счет на юридическое лицо")}};
}

store::TOrders NewOrder(const OrderLists& lists) {
  store::TOrders o;
  o.inUse = 1;
  o.productIndex = o.affiliateIndex = o.offerIndex = -1;
  o.companyIndex = 0;
  o.country = 255;
  o.orderFolder = kNewOrderFolder;
  if (!lists.paymentMethods.empty()) Field(o, store::kPaymentMethod) = lists.paymentMethods[0];
  if (!lists.paymentChannels.empty()) Field(o, store::kPaymentChannel) = lists.paymentChannels[0];
  return o;
}

// Example: 250 / 100 = 2.5, nearbyint gives 2 in the default round-to-nearest-even mode, so the
// surcharge is 20.
float Surcharge(double total) { return static_cast<float>(10 * std::nearbyint(total / 100)); }

bool OrderBook::FirstPaymentMethod(const store::TOrders& o) const {
  // With no payment methods configured every order counts as the first, so UpdateOrder adds no
  // surcharge.
  return lists.paymentMethods.empty() || Field(o, store::kPaymentMethod) == lists.paymentMethods[0];
}

std::string OrderBook::StateName(int position) const {
  return position >= 0 && static_cast<size_t>(position) < states_.size() ? states_[static_cast<size_t>(position)].name
                                                                          : std::string();
}

int32_t OrderBook::StateColour(const std::string& name) const {
  // 0 is returned both for the empty name and for a name missing from the list.
  if (name.empty()) return 0;
  for (const store::TSC& s : states_)
    if (s.name == name) return s.colour;
  return 0;
}

const store::TOrders* OrderBook::Get(int32_t order) const {
  const std::vector<store::TOrders>& t = orders();
  // Only inUse == 1 counts; Mutable shares this check, so every writer below also rejects free
  // slots and out-of-range indexes.
  return order >= 0 && static_cast<size_t>(order) < t.size() && t[static_cast<size_t>(order)].inUse == 1
             ? &t[static_cast<size_t>(order)] : nullptr;
}

void OrderBook::StartOrder(int32_t client, int32_t company, int32_t sourceOrder, double now) {
  // A source order in use is copied whole, lines and history included, and `client` and `company`
  // are ignored; the resets after the branch apply to both paths.
  if (const store::TOrders* source = Get(sourceOrder)) {
    edited = *source;
  } else {
    edited = NewOrder(lists);
    edited.companyIndex =
        company >= 0 && static_cast<size_t>(company) < companies_.size() ? company : 0;
    if (const store::TUsers* u = clients_.Get(client)) {
      for (int code = 1; code <= store::kUserDataFields; ++code) {
        const std::string& text = u->data[static_cast<size_t>(code - 1)];
        // A client without a latest order keeps the template's payment
        // method and channel: an empty method would count as "not the
        // first" and put the cash-on-delivery surcharge on the order.
        if (text.empty() && (code == store::kPaymentMethod || code == store::kPaymentChannel)) continue;
        Field(edited, code) = text;
      }
      // Set after the loop, so the client's e-mail links win over anything copied for code 30.
      Field(edited, 30) = mail::FormatLinks(clients_.mailStore(), u->emails, mail::kLinkAddressOnly);
    }
    edited.source = kOwnShipped;
  }
  edited.created = now;
  // The copy has no history position or file block yet; CreateOrder keeps the chosen slot's own
  // file position.
  edited.historyIndex = -1;
  edited.filePosition = -1;
  // StateName gives "" when the state list is empty. Number and waybill are cleared so a copy
  // never repeats its source's.
  Field(edited, store::kState) = StateName(kStateNew);
  Field(edited, store::kOrderNumber).clear();
  Field(edited, store::kWaybill).clear();
}

int32_t OrderBook::NewOrderForClient(int32_t client, int32_t company, int32_t sourceOrder, double now,
                                     util::Ui& ui) {
  store::TUsers* u = clients_.Mutable(client);
  if (!u) return -1;
  const store::TOrders* source = Get(sourceOrder);
  // A source order's company overrides `company`, and the check below applies to whichever was
  // chosen.
  const int32_t seller = source ? source->companyIndex : company;
  if (seller < 0 || static_cast<size_t>(seller) >= companies_.size()) return -1;
  if (!ui.MessageBoxYN(RU("Создать новый заказ") + " " + companies_[static_cast<size_t>(seller)].name + " ?"))
    return -1;
  StartOrder(client, seller, sourceOrder, now);
  // Without takeNumber the default NumberResult has ok false and an empty reason, so only the
  // error box appears.
  const NumberResult number = takeNumber ? takeNumber(edited.companyIndex) : NumberResult{};
  if (!number.ok) {
    if (!number.reason.empty()) ui.SetStatus(number.reason);
    ui.MessageBoxError(RU("Ошибка при получении номера заказа."));
    return -1;
  }
  Field(edited, store::kOrderNumber) = number.number;
  // This may be an existing order: CreateOrder returns one in use with the same source, number and
  // name.
  const int32_t order = CreateOrder();
  if (order < 0) {
    ui.MessageBoxError(RU("Ошибка при создании заказа."));
    return -1;
  }
  store::TMO* selected = u->historyIndex >= 0 && static_cast<size_t>(u->historyIndex) < u->history.size()
                             ? &u->history[static_cast<size_t>(u->historyIndex)] : nullptr;
  std::vector<store::TMails>& mails = clients_.mailStore().mails;
  // Attaching is offered only for a selected entry that names an existing mail and no order yet.
  const bool mailSelected = selected && selected->mailIndex >= 0 &&
                            static_cast<size_t>(selected->mailIndex) < mails.size() && selected->orderIndex < 0;
  if (mailSelected && ui.MessageBoxYN(RU("Прикрепить заказ к выделенному письму?"))) {
    // The link is written in three places, each saved: the client's entry, the mail record, and a
    // new order history entry with the mail entry's time, text and kind.
    selected->orderIndex = order;
    mails[static_cast<size_t>(selected->mailIndex)].order = order;
    clients_.mailStore().Save(store::kKindMail, selected->mailIndex);
    AddOrderMO(selected->mailIndex, order, selected->when, selected->text, selected->kind);
    clients_.Save(client);
  } else {
    store::TMO entry;
    // Without a mail link the client gets its own entry, timed by the order's creation time.
    entry.when = orders()[static_cast<size_t>(order)].created;
    entry.orderIndex = order;
    entry.kind = RU("Заказ");
    entry.text = RU("Заказ ") + number.number;
    clients_.AddHistory(client, entry);  // saves the client
  }
  return order;
}

int32_t OrderBook::CreateOrder() {
  std::vector<store::TOrders>& t = table();
  // Duplicate check on source, the order-number field and the name field; a match is returned
  // without storing anything.
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].inUse == 1 && t[i].source == edited.source &&
        Field(t[i], store::kOrderNumber) == Field(edited, store::kOrderNumber) &&
        Field(t[i], store::kName) == Field(edited, store::kName))
      return static_cast<int32_t>(i);
  // The first slot with inUse 0 is reused; when none is free a slot is appended.
  size_t slot = 0;
  while (slot < t.size() && t[slot].inUse != 0) ++slot;
  if (slot == t.size()) t.emplace_back();
  const int32_t keptPosition = t[slot].filePosition;  // the slot's block stays where it is on disk
  t[slot] = edited;
  t[slot].inUse = 1;
  // The stored order starts with no history even when `edited` came from a source order; links are
  // added after creation.
  t[slot].history.clear();
  t[slot].historyIndex = -1;
  t[slot].filePosition = keptPosition;
  const int32_t index = static_cast<int32_t>(slot);
  Save(index);
  // The rebuild puts the new order into list 0 and, for folders 1..3, its folder list.
  UpdateOrders();
  return index;
}

void OrderBook::UpdateOrder() {
  store::TOrders& o = edited;
  double weight = 0, total = 0;
  std::string goodsText;
  for (store::TOrderGood& line : o.lines) {
    // Line totals always come from quantity × unit price, so a lineTotal set by hand is
    // overwritten.
    line.lineTotal = static_cast<float>(static_cast<double>(line.quantity) * line.unitPrice);
    double unitWeight = line.lineWeight;
    // A negative lineWeight takes the item's weight (0 when the item is gone); free text lines use
    // lineWeight as it is.
    if (line.lineWeight < 0 && line.goodsIndex >= 0) {
      const store::TGoods* g = goods_.Get(line.goodsIndex);
      unitWeight = g ? g->weight : 0;
    }
    weight += line.quantity * unitWeight;
    total += line.lineTotal;
    if (!goodsText.empty()) goodsText += "\r\n";
    goodsText += line.name;
    if (line.quantity >= 2) goodsText += " - " + std::to_string(line.quantity) + RU(" шт.");
  }
  Field(o, store::kGoodsText) = goodsText;
  o.weight = static_cast<float>(weight);
  o.surcharge = FirstPaymentMethod(o) ? 0.0f : Surcharge(total);
  total += o.surcharge;
  o.total = static_cast<float>(total);
  o.totalWithDelivery = o.deliveryPrice > 0 ? static_cast<float>(total + o.deliveryPrice) : o.total;
  o.sum = o.total;
}

double OrderBook::GetProfit(bool writeOff, double discountPercent) {
  const store::TOrders& o = edited;
  // The return comes before the loop, so without a valid company nothing is written off either.
  if (o.companyIndex < 0 || static_cast<size_t>(o.companyIndex) >= companies_.size()) return 0;
  const double f = 1 - discountPercent / 100;
  // Tax is charged on the discounted totalWithDelivery, delivery and surcharge included, while
  // only line totals are income.
  double profit = -(o.totalWithDelivery * f * companies_[static_cast<size_t>(o.companyIndex)].tax);
  for (const store::TOrderGood& line : o.lines) {
    if (line.goodsIndex < 0) {
      profit += f * line.lineTotal;
      continue;
    }
    const store::TGoods* g = goods_.Get(line.goodsIndex);
    if (!g) {  // an item deleted since: its sales count, its cost is unknown
      profit += f * line.lineTotal;
      continue;
    }
    // Example: discount 10 (f 0.9), line total 1000, quantity 2, cost 300: 900 - 600 adds 300.
    profit += f * line.lineTotal - static_cast<double>(line.quantity) * g->cost;
    if (writeOff) goods_.WriteOff(line.goodsIndex, line.quantity);  // services are left alone there
  }
  return profit;
}

void OrderBook::AddDiscount(double percent) {
  // The negated test also turns away NaN.
  if (!(percent > 0)) return;
  store::TOrders& o = edited;
  std::string& notes = Field(o, store::kNotes);
  // The notes record the undiscounted total and the discount before the prices change: 5 % of 1670
  // is 83.5.
  notes += RU("\r\rИтого (без скидки): ") + util::FloatToStr2S(2, o.totalWithDelivery) + RU("\rСкидка ") +
           PercentText(percent) + "%: " + util::FloatToStr2S(2, percent * o.totalWithDelivery / 100);
  const double f = 1 - percent / 100;
  // Each unit price rounds on its own: at 5 % 600 becomes 570 and 50 becomes 47.5, then 48.
  // UpdateOrder then recomputes totals and the surcharge.
  for (store::TOrderGood& line : o.lines) line.unitPrice = static_cast<float>(std::nearbyint(line.unitPrice * f));
  if (o.deliveryPrice > 0) o.deliveryPrice = static_cast<float>(std::nearbyint(o.deliveryPrice * f));
  UpdateOrder();
}

bool OrderBook::IncludeDeliveryInPrice() {
  store::TOrders& o = edited;
  if (!(o.deliveryPrice > 0)) return false;
  int64_t units = 0;
  for (const store::TOrderGood& line : o.lines) units += line.quantity;
  if (units <= 0) return false;
  // The per-unit share is truncated: 300 over 7 units gives 42 each, 294 in all, so 6 is not
  // charged.
  const double share = std::trunc(o.deliveryPrice / static_cast<double>(units));
  for (store::TOrderGood& line : o.lines) line.unitPrice = static_cast<float>(line.unitPrice + share);
  Field(o, store::kNotes) += RU("\r\rСтоимость доставки: ") + util::FloatToStr2S(2, o.deliveryPrice);
  // -1 makes UpdateOrder set totalWithDelivery to total, and a second call returns false.
  o.deliveryPrice = -1;
  UpdateOrder();
  return true;
}

int OrderBook::AddLine(int32_t goodsIndex, int32_t quantity, int at) {
  store::TOrderGood line;
  line.goodsIndex = -1;
  line.quantity = quantity < 0 ? -quantity : quantity;
  // An index the goods book does not hold leaves a free text line with goodsIndex -1 and the
  // default price and name.
  if (const store::TGoods* g = goods_.Get(goodsIndex)) {
    line.goodsIndex = goodsIndex;
    line.unitPrice = g->price;
    line.name = g->name;
    line.lineWeight = -1;
  }
  std::vector<store::TOrderGood>& lines = edited.lines;
  // Out-of-range positions, including the default -1, append.
  const size_t pos = at >= 0 && static_cast<size_t>(at) < lines.size() ? static_cast<size_t>(at) : lines.size();
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pos), line);
  UpdateOrder();
  return static_cast<int>(pos);
}

bool OrderBook::UpdateOrderNow(int32_t order, bool askState, util::Ui& ui) {
  store::TOrders* o = Mutable(order);
  if (!o) return false;
  const store::TOrders& e = edited;
  // Only the listed fields are copied; the stored history, historyIndex, folder, file position and
  // in-use mark stay as they were.
  o->data = e.data;
  o->created = e.created;
  o->sentDate = e.sentDate;
  o->deliveredDate = e.deliveredDate;
  o->sum = e.sum;
  o->ourDeliveryCost = e.ourDeliveryCost;
  o->weight = e.weight;
  o->profit = e.profit;
  o->total = e.total;
  o->surcharge = e.surcharge;
  o->deliveryPrice = e.deliveryPrice;
  o->totalWithDelivery = e.totalWithDelivery;
  o->deliveryService = e.deliveryService;
  o->waybillsReturned = e.waybillsReturned;
  o->companyIndex = e.companyIndex;
  o->source = e.source;
  o->lines = e.lines;
  const std::string& state = Field(*o, store::kState);
  // Only a folder-3 order moves; done or cancelled orders keep their folder whatever the state.
  const bool moved = o->orderFolder == kMiscOrders &&
                     (state == RU("Отправлен") || state == RU("Вручен") || state == RU("СПСР"));
  if (moved) o->orderFolder = kDoneOrders;
  Save(order);
  // Lists are rebuilt only when the folder changed, the one change here that alters list
  // membership.
  if (moved) UpdateOrders();
  // ClientOf gives -1 when no history names the order, and UpdateUserData then does nothing.
  UpdateUserData(ClientOf(order), order, askState, ui);
  return true;
}

void OrderBook::UpdateUserData(int32_t client, int32_t order, bool askState, util::Ui& ui) {
  store::TUsers* u = clients_.Mutable(client);
  const store::TOrders* o = Get(order);
  if (!u || !o) return;
  for (int code : {store::kOrderNumber, store::kPaymentMethod, store::kPaymentChannel, store::kGoodsText,
                   store::kWaybill})
    u->data[static_cast<size_t>(code - 1)] = Field(*o, code);
  std::string& clientState = u->data[store::kState - 1];
  const std::string& orderState = Field(*o, store::kState);
  // The client takes the order's state only with askState, differing states and a Yes.
  if (askState && clientState != orderState &&
      ui.MessageBoxYN(RU("Изменить состояние с (") + clientState + RU(") на (") + orderState + ")"))
    clientState = orderState;
  u->lastOrderSum = o->sum;
  u->lastDeliveryCost = o->ourDeliveryCost;
  u->sentDate = o->sentDate;
  u->deliveredDate = o->deliveredDate;
  clients_.Save(client);
}

void OrderBook::AddOrderMO(int32_t mail, int32_t order, double when, const std::string& text,
                           const std::string& kind) {
  store::TOrders* o = Mutable(order);
  if (!o) return;
  store::TMO entry;
  entry.when = when;
  entry.mailIndex = mail;
  entry.orderIndex = order;
  entry.kind = kind;
  entry.text = text;
  // historyIndex ends at the last entry after sorting, which is the new one only when it is the
  // latest.
  o->historyIndex = InsertSorted(o->history, entry);
  Save(order);
}

void OrderBook::DeleteOrderMO(int32_t client, int32_t order, int32_t entry) {
  store::TOrders* o = Mutable(order);
  if (!o || entry < 0 || static_cast<size_t>(entry) >= o->history.size()) return;
  const int32_t mail = o->history[static_cast<size_t>(entry)].mailIndex;
  o->history.erase(o->history.begin() + entry);
  // After erasing, historyIndex is kept within the history, becoming -1 when the history is empty.
  if (o->historyIndex >= static_cast<int32_t>(o->history.size()))
    o->historyIndex = static_cast<int32_t>(o->history.size()) - 1;
  Save(order);
  std::vector<store::TMails>& mails = clients_.mailStore().mails;
  if (mail < 0 || static_cast<size_t>(mail) >= mails.size()) return;
  // The mail is unlinked only while it still names this order.
  if (mails[static_cast<size_t>(mail)].order == order) {
    mails[static_cast<size_t>(mail)].order = -1;
    clients_.mailStore().Save(store::kKindMail, mail);
  }
  if (store::TUsers* u = clients_.Mutable(client)) {
    bool changed = false;
    // Every entry of `client` pairing this mail with this order loses the order but stays.
    for (store::TMO& e : u->history)
      if (e.mailIndex == mail && e.orderIndex == order) {
        e.orderIndex = -1;
        changed = true;
      }
    if (changed) clients_.Save(client);
  }
}

bool OrderBook::DeleteOrder(int32_t order) {
  if (!Get(order)) return false;
  mail::MailStore& ms = clients_.mailStore();
  for (size_t i = 0; i < ms.mails.size(); ++i)
    if (ms.mails[i].inUse && ms.mails[i].order == order) {
      ms.mails[i].order = -1;
      ms.Save(store::kKindMail, static_cast<int32_t>(i));
    }
  for (size_t c = 0; c < ms.users.size(); ++c) {
    store::TUsers& u = ms.users[c];
    if (!u.inUse) continue;
    bool changed = false;
    std::vector<store::TMO> kept;
    kept.reserve(u.history.size());
    // Entries are copied. One naming the order loses it and is dropped if it names no mail either;
    // the rest are kept as they are.
    for (store::TMO e : u.history) {
      if (e.orderIndex == order) {
        e.orderIndex = -1;
        changed = true;
        if (e.mailIndex < 0) continue;
      }
      kept.push_back(std::move(e));
    }
    // Clients with no matching entry are neither changed nor saved.
    if (!changed) continue;
    u.history = std::move(kept);
    if (u.historyIndex >= static_cast<int32_t>(u.history.size()))
      u.historyIndex = static_cast<int32_t>(u.history.size()) - 1;
    clients_.Save(static_cast<int32_t>(c));
  }
  std::vector<store::TOrders>& t = table();
  // The slot is marked free and saved before any shrinking of the table.
  t[static_cast<size_t>(order)].inUse = 0;
  Save(order);
  // Only a final slot is removed; free slots before it stay for CreateOrder to reuse.
  if (static_cast<size_t>(order) + 1 == t.size()) t.pop_back();
  UpdateOrders();
  return true;
}

int32_t OrderBook::ClientOf(int32_t order) const {
  if (order < 0) return -1;
  const std::vector<store::TUsers>& users = clients_.users();
  // When several histories name the order, the first in-use client by index wins.
  for (size_t c = 0; c < users.size(); ++c) {
    if (!users[c].inUse) continue;
    for (const store::TMO& e : users[c].history)
      if (e.orderIndex == order) return static_cast<int32_t>(c);
  }
  return -1;
}

void OrderBook::UpdateOrders() {
  // Lists 0..3 are rebuilt from the table; the filter list is kept and only loses orders no longer
  // in use.
  for (int list = kAllOrders; list <= kMiscOrders; ++list) folders_[static_cast<size_t>(list)].clear();
  const std::vector<store::TOrders>& t = orders();
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].inUse != 1) continue;
    const int32_t index = static_cast<int32_t>(i);
    folders_[kAllOrders].push_back(index);
    // An order whose folder lies outside 1..3 appears in list 0 only.
    if (t[i].orderFolder >= kDoneOrders && t[i].orderFolder <= kMiscOrders) folders_[t[i].orderFolder].push_back(index);
  }
  std::vector<int32_t>& filter = folders_[kOrderFilter];
  std::erase_if(filter, [this](int32_t i) { return Get(i) == nullptr; });
  // SortOrders sorts all five lists, the filter included.
  SortOrders();
}

void OrderBook::SortOrders() {
  // By created ascending; equal dates keep their order in the list (index
  // order for lists 0..3, which UpdateOrders builds in table order).
  const std::vector<store::TOrders>& t = orders();
  for (std::vector<int32_t>& list : folders_)
    std::stable_sort(list.begin(), list.end(), [&t](int32_t a, int32_t b) {
      return t[static_cast<size_t>(a)].created < t[static_cast<size_t>(b)].created;
    });
}

void OrderBook::SetFilterList(std::vector<int32_t> orders) {
  // The new filter is then pruned and sorted by UpdateOrders like the other lists.
  folders_[kOrderFilter] = std::move(orders);
  UpdateOrders();
}

}  // namespace vondrel::book
