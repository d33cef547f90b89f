/*
 * Builds the page of the client list view: numbered rows for the clients of the current folder
 * tab, then a details panel for the client under the cursor with its history lines. ClientRow,
 * BuildClientPanel and BuildHistoryLine turn a client record into texts and colours without
 * widgets. ClientProducer::Produce lays out the list rows, then ProducePanel adds a heading, the
 * label lines, padding and as many history lines as fit. After each build, the producer's public
 * fields record what the panel shows, so the owner can place the mail viewer.
 */
#include "book/client_producer.h"

#include <algorithm>
#include <cmath>

#include "mail/links.h"
#include "mail/mail_store.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"

namespace vondrel::book {
namespace {

// Width of the panel's labels, and the history line's cells.
constexpr int kLabelWidth = 180;
// History line cells are laid left to right: time, mail icon, order (0 wide when the entry has no
// order), then the text in the rest.
constexpr int kTimeWidth = 110;
constexpr int kIconWidth = 25;
constexpr int kOrderWidth = 260;
// The registration line's value cell gives up these widths to the folder button and the clock
// after it.
constexpr int kFolderButtonWidth = 25;
constexpr int kClockWidth = 60;
// Rows from the end of the list part to the first history line.
constexpr int kRowsBeforeHistory = 15;

// GetType finds the state by name in the list; a negative index means it is not listed, and then
// no colour is used.
const store::TSC* StateEntry(const views::ColourList* states, const std::string& name) {
  if (!states || name.empty()) return nullptr;
  const int i = views::GetType(name, *states);
  return i >= 0 ? &(*states)[static_cast<size_t>(i)] : nullptr;
}

// The country byte indexes the table; an index out of range, or no table, gives null and empty
// country cells.
const logs::TCountryD* Country(const logs::CountryTable* countries, uint8_t country) {
  return countries && country < countries->countries.size() ? &countries->countries[country] : nullptr;
}

// A zero date means unset and shows as empty.
std::string DateText(double when) { return when != 0 ? util::FormatDateTime("dd.mm.yyyy", when) : std::string(); }

}  // namespace

ClientRowTexts ClientRow(const ClientBook& book, int32_t client, const ClientViewSources& sources) {
  ClientRowTexts r;
  const store::TUsers* u = book.Get(client);
  if (!u) return r;
  const auto& d = u->data;
  r.date = util::FormatDateTime("dd.mm.yyyy", u->lastActivity);
  r.state = d[store::kState - 1];
  if (const store::TSC* s = StateEntry(sources.states, r.state)) r.stateColour = s->colour;
  r.name = book.GetName(client, false);
  if (!d[store::kCompany - 1].empty()) r.name += " (" + d[store::kCompany - 1] + ")";
  r.emails = mail::FormatLinks(book.mailStore(), u->emails, mail::kLinkAddressOnly);
  if (const logs::TCountryD* c = Country(sources.countries, u->country)) {
    r.countryCode = c->code;
    // countryName prefers the full name; countryCode keeps the short code.
    r.countryName = c->fullName.empty() ? c->name : c->fullName;
  }
  r.city = d[store::kCity - 1];
  r.address = d[store::kAddress - 1];
  r.phone = d[store::kPhone - 1];
  r.order = d[store::kOrderNumber - 1];
  r.goods = d[store::kGoodsText - 1];
  r.sum = util::FloatToStr2S(-2, u->lastOrderSum);
  r.notes = d[store::kNotes - 1];
  r.waybill = d[store::kWaybill - 1];
  r.deliveryCost = util::FloatToStr2S(-2, u->lastDeliveryCost);
  r.sent = DateText(u->sentDate);
  // Days count both ends by calendar day: sent at 10.6 and delivered at 12.2 gives 12 - 10 + 1 =
  // 3. The cell stays blank unless both dates are set.
  if (u->sentDate != 0 && u->deliveredDate != 0)
    r.deliveryDays = std::to_string(static_cast<int64_t>(std::floor(u->deliveredDate)) -
                                    static_cast<int64_t>(std::floor(u->sentDate)) + 1);
  return r;
}

ClientPanel BuildClientPanel(const ClientBook& book, int32_t client, const ClientViewSources& sources,
                             double now) {
  ClientPanel p;
  const store::TUsers* u = book.Get(client);
  if (!u) return p;
  p.client = client;
  const auto& d = u->data;
  p.registered = util::FormatDateTime("dd.mm.yyyy", u->registered);
  p.hasFolder = !u->folder.empty();
  // The offset is divided by 1440 to turn it into days: 180 adds 0.125 day, three hours on the
  // clock.
  if (u->timeOffset != kUnknownTimeOffset) p.clock = util::FormatDateTime("hh:nn", now + u->timeOffset / 1440.0);
  const logs::TCountryD* country = Country(sources.countries, u->country);
  const store::TSC* state = StateEntry(sources.states, d[store::kState - 1]);
  // Only the state line carries a colour, taken from the state list.
  p.lines = {
      {RU("Имя:"), book.GetName(client, false)},
      {"Email:", mail::FormatLinks(book.mailStore(), u->emails, 0)},
      {RU("Страна:"), country ? country->name : std::string()},
      {RU("Город:"), d[store::kCity - 1]},
      {RU("Индекс:"), d[store::kZip - 1]},
      {RU("Адрес:"), d[store::kAddress - 1]},
      {RU("Телефон:"), d[store::kPhone - 1]},
      {RU("Товар:"), d[store::kGoodsText - 1]},
      {RU("Состояние:"), d[store::kState - 1], state ? state->colour : 0},
      {RU("Заметки:"), d[store::kNotes - 1]},
  };
  return p;
}

ClientHistoryLine BuildHistoryLine(const ClientBook& book, int32_t client, int32_t entry,
                                   const ClientViewSources& sources) {
  ClientHistoryLine line;
  const store::TUsers* u = book.Get(client);
  // An unknown client or entry gives the default line: no icons and empty texts.
  if (!u || entry < 0 || static_cast<size_t>(entry) >= u->history.size()) return line;
  const store::TMO& h = u->history[static_cast<size_t>(entry)];
  const mail::MailStore& store = book.mailStore();
  line.time = util::FormatDateTime("dd.mm.yyyy hh:nn", h.when);
  if (h.mailIndex >= 0 && static_cast<size_t>(h.mailIndex) < store.mails.size()) {
    const store::TMails& m = store.mails[static_cast<size_t>(h.mailIndex)];
    // Each home folder has two icons, the odd one for mails with attachments; folders past
    // kFolderCreated share its pair. Folder 1 with an attachment gives kIconHistoryMail + 3.
    const int folder = std::min<int>(m.homeFolder, mail::kFolderCreated);
    line.mailIcon = kIconHistoryMail + 2 * folder + (m.attachmentList.empty() ? 0 : 1);
    line.massMail = m.massMode != 0;
  }
  if (h.orderIndex >= 0 && static_cast<size_t>(h.orderIndex) < store.orders.size()) {
    line.order = book.GetOrderData(h.orderIndex, kOrderDataIndent);
    line.orderIcon = kIconOrderFolderBase + store.orders[static_cast<size_t>(h.orderIndex)].orderFolder;
  }
  // The raw indices follow the text, -1 when the entry has no mail or no order.
  line.text = h.text + "    ( M: " + std::to_string(h.mailIndex) + ", O: " + std::to_string(h.orderIndex) + ")";
  const int32_t selected = u->historyIndex;
  // The selected entry gets its own colour. Other entries with the selected entry's order get the
  // active-order colour, but only when colours are supplied; the rest keep 0.
  if (entry == selected) {
    line.background = kHistorySelectedColour;
  } else if (h.orderIndex >= 0 && selected >= 0 && static_cast<size_t>(selected) < u->history.size() &&
             u->history[static_cast<size_t>(selected)].orderIndex == h.orderIndex && sources.colours) {
    line.background = (*sources.colours)[views::kColActiveOrder];
  }
  return line;
}

int ClientProducer::ItemCount(int, int tab) {
  // Tabs 0 to kClientFilter index the book's folder lists; the mode is not used.
  if (tab < 0 || tab > kClientFilter) return 0;
  return static_cast<int>(book_.folders()[static_cast<size_t>(tab)].size());
}

// Items are 1-based: item 1 is the list's first client, while PositionOf answers 0-based.
int32_t ClientProducer::RecordOf(int tab, int32_t item) const {
  if (tab < 0 || tab > kClientFilter || item < 1) return -1;
  const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
  if (static_cast<size_t>(item) > list.size()) return -1;
  return list[static_cast<size_t>(item - 1)];
}

int32_t ClientProducer::PositionOf(int tab, int32_t client) const {
  if (tab < 0 || tab > kClientFilter) return -1;
  const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
  const auto it = std::find(list.begin(), list.end(), client);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void ClientProducer::FillRow(views::TDataS& row, int32_t client) const {
  row.rowRecord = client;
  const store::TUsers* u = book_.Get(client);
  if (!u) return;
  row.emphasised = u->hasNews != 0;
  const ClientRowTexts t = ClientRow(book_, client, sources);
  // A client queued for mass mail shows the queue icon instead of its group icon.
  const bool queued = sources.queuedForMassMail && sources.queuedForMassMail(client);
  row.cells[kClientColNumber].icon = queued ? kIconQueuedForMassMail : kIconGroupBase + u->group;
  // Each listed column gets its text, edit code and client link; the date, sum, delivery cost,
  // sent date and days cells carry code 0.
  struct Cell {
    int column;
    const std::string* text;
    int editCode;
  } cells[] = {
      {kClientColDate, &t.date, 0},         {kClientColState, &t.state, store::kState},
      {kClientColName, &t.name, store::kName}, {kClientColEmail, &t.emails, kEditEmails},
      {kClientColCountry, sources.fullCountryNames ? &t.countryName : &t.countryCode, kEditCountry},
      {kClientColCity, &t.city, store::kCity}, {kClientColAddress, &t.address, store::kAddress},
      {kClientColPhone, &t.phone, store::kPhone}, {kClientColOrder, &t.order, store::kOrderNumber},
      {kClientColGoods, &t.goods, store::kGoodsText}, {kClientColSum, &t.sum, 0},
      {kClientColNotes, &t.notes, store::kNotes}, {kClientColWaybill, &t.waybill, store::kWaybill},
      {kClientColDeliveryCost, &t.deliveryCost, 0}, {kClientColSent, &t.sent, 0},
      {kClientColDeliveryDays, &t.deliveryDays, 0},
  };
  for (const Cell& c : cells) {
    views::TStringX& cell = row.cells[c.column];
    cell.text = *c.text;
    cell.editCode = c.editCode;
    cell.recordLink = client;
  }
  row.cells[kClientColState].textColour = t.stateColour;
  // The country cell's hint and second text hold the full name, whichever text the cell shows.
  row.cells[kClientColCountry].hint = t.countryName;
  row.cells[kClientColCountry].text2 = t.countryName;
  row.cells[kClientColSum].alignment = views::kAlignRight;
  row.cells[kClientColDeliveryCost].alignment = views::kAlignRight;
}

void ClientProducer::Produce(int, views::TViewMode& view, views::ViewPage& page) {
  const int tab = view.currentTab;
  const int minList = page.used + 1;
  // A list height at or above kPageRows is reset to half the page. It is then kept between one row
  // past the rows already used and 8 rows short of capacity: capacity 40 with 1 row used gives
  // 2..32.
  if (view.listRows >= views::kPageRows) view.listRows = page.capacity / 2;
  view.listRows = std::clamp(view.listRows, minList, std::max(minList, page.capacity - 8));
  const int listEnd = view.listRows;
  // Only the visible items from scrollTop + 1 are built; a null Add means the page is full.
  for (int32_t item = view.scrollTop + 1; item <= view.itemCount && page.used < listEnd; ++item) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) break;
    row->itemNumber = item;
    row->cells[kClientColNumber].text = std::to_string(item);
    const int32_t record = RecordOf(tab, item);
    if (record >= 0) FillRow(*row, record);
  }
  // Blank rows fill out the list part so that the panel starts at listEnd.
  while (page.used < listEnd && page.Add(views::kRowItem)) {
  }
  shownClient = currentClient ? currentClient() : -1;
  // A cursor client that is not in use shows no panel.
  if (!book_.Get(shownClient)) shownClient = -1;
  ProducePanel(page);
  if (produced) produced();
}

void ClientProducer::ProducePanel(views::ViewPage& page) {
  // These are reset first, so every early return leaves the no-panel values.
  historyRow = -1;
  historyRows = 0;
  shownMail = -1;
  viewerTop = -1;
  if (shownClient < 0) return;
  // Without a width function, 800 is used; the floor keeps the value cells at least 1 wide.
  const int width = std::max(surfaceWidth_ ? surfaceWidth_() : 800, kLabelWidth + 1);
  const ClientPanel panel = BuildClientPanel(book_, shownClient, sources, util::Now());
  const int panelStart = page.used;

  views::TDataS* heading = page.Add(views::kRowHeading);
  if (!heading) return;
  heading->rowRecord = shownClient;
  heading->cells[0].text = RU("Информация о пользователе:");
  heading->cells[0].left = 0;
  heading->cells[0].width = width;

  auto line = [&](const std::string& label, const std::string& text, int32_t colour) -> views::TDataS* {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) return nullptr;
    row->rowRecord = shownClient;
    views::TStringX& l = row->cells[0];
    l.text = label;
    l.left = 0;
    l.width = kLabelWidth;
    l.backColour = views::kDetailTints[1];
    views::TStringX& v = row->cells[1];
    v.text = text;
    v.textColour = colour;
    v.left = kLabelWidth;
    v.width = width - kLabelWidth;
    v.backColour = views::kDetailTints[2];
    return row;
  };
  if (views::TDataS* reg = line(RU("Регистрация:"), panel.registered, 0)) {
    views::TStringX& v = reg->cells[1];
    // At width 800, the value cell is 800 - 180 - 25 - 60 = 535 wide, followed by the button and
    // the clock.
    v.width = std::max(width - kLabelWidth - kFolderButtonWidth - kClockWidth, 1);
    views::TStringX& button = reg->cells[2];
    button.left = v.left + v.width;
    button.width = kFolderButtonWidth;
    button.text = "...";
    button.alignment = views::kAlignCentre;
    button.hint = RU("Создать папку пользователя");
    // Kind gives kClickNone while handled reports the action as missing.
    button.clickKind = Kind(views::kClickClientFolder);
    button.recordLink = shownClient;
    views::TStringX& clock = reg->cells[3];
    clock.left = button.left + button.width;
    clock.width = kClockWidth;
    clock.text = panel.clock;
    clock.alignment = views::kAlignRight;
  }
  for (const ClientPanelLine& l : panel.lines) line(l.label, l.text, l.colour);
  // The heading, the registration line and the 10 lines take 12 rows. Padding brings "Сообщения:"
  // to row 14 of the panel, so history starts at row 15.
  while (page.used < panelStart + kRowsBeforeHistory - 1 && page.Add(views::kRowItem)) {
  }
  views::TDataS* messages = line(RU("Сообщения:"), "", 0);
  if (!messages) return;
  messages->cells[0].backColour = messages->cells[1].backColour = kHistoryHeadingColour;

  // Produce sets shownClient only to a client the book returns.
  const store::TUsers& u = *book_.Get(shownClient);
  const int32_t entries = static_cast<int32_t>(u.history.size());
  // The number of lines shown is the smallest of the free rows, maxHistoryRows and the entries;
  // with 10 entries and 6 lines, historyTop is kept in 0..4.
  const int fit = std::min({page.Free(), maxHistoryRows, static_cast<int>(entries)});
  historyTop = std::clamp(historyTop, 0, std::max(entries - fit, 0));
  // historyRow is recorded before the loop, so it is set even when no line fits.
  historyRow = page.used;
  for (int32_t e = historyTop; e < historyTop + fit; ++e) {
    views::TDataS* row = page.Add(views::kRowItem);
    if (!row) break;
    ++historyRows;
    row->itemNumber = e + 1;
    row->rowRecord = shownClient;
    const ClientHistoryLine h = BuildHistoryLine(book_, shownClient, e, sources);
    int left = 0;
    // Cells go left to right; left advances by the asked width, while the width set is at least 1.
    auto cell = [&](int c, int w) -> views::TStringX& {
      views::TStringX& x = row->cells[c];
      x.left = left;
      x.width = std::max(w, 1);
      x.backColour = h.background;
      left += w;
      return x;
    };
    cell(0, kTimeWidth).text = h.time;
    views::TStringX& icon = cell(1, kIconWidth);
    icon.icon = h.mailIcon;
    if (h.massMail) icon.textColour = kMassMailGrey;
    views::TStringX& order = cell(2, h.order.empty() ? 0 : kOrderWidth);
    order.text = h.order;
    order.icon = h.orderIcon;
    if (!h.order.empty()) {
      order.clickKind = Kind(views::kClickOrder);
      order.recordLink = u.history[static_cast<size_t>(e)].orderIndex;
    }
    // The text takes what is left of the surface width.
    cell(3, width - left).text = h.text;
  }
  // This is the mail of the selected entry, left at -1 when no entry in range is selected.
  if (u.historyIndex >= 0 && u.historyIndex < entries) shownMail = u.history[static_cast<size_t>(u.historyIndex)].mailIndex;
  // The pixel top just below the last row built, where the window shows that mail.
  viewerTop = page.used * views::kRowHeight;
}

}  // namespace vondrel::book
