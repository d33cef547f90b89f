/*
 * Tests the client view's row producer against an in-memory store. The fixture fills the state
 * colours, country table and colour list the producer reads, and creates clients through
 * ClientBook. Build then sets the tab, cursor and scroll of the clients mode and calls Produce
 * into a cleared page. That page already holds the tab strip and header rows, so list items begin
 * at page row 2. The panel and history lines below the list are located by their offset from
 * listRows.
 */
#include "book/client_producer.h"

#include <gtest/gtest.h>

#include "mail/links.h"
#include "mail/test_store.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "views/view_mode.h"

namespace vondrel::book {
namespace {

class ClientProducerTest : public ::testing::Test {
 protected:
  // Both states get distinct colours, which tests later read back as a cell's textColour. Country
  // index 1 is the "RU" entry. The colour list is zeroed except for the active-order colour, which
  // an unselected order-linked history row is expected to carry.
  ClientProducerTest() {
    views::DefineViewModes(modes);
    states = {{RU("Заказ"), 0x0000FF}, {"Paid", 0x00FF00}};
    countries.countries = {{"DE", "DEU", "Germany", "Germany"}, {"RU", "RUS", "Russian Federation", "Russia"}};
    colours.fill(0);
    colours[views::kColActiveOrder] = 0x123456;
    producer.sources = {&states, &countries, &colours, false, {}};
  }

  // Writes the name into slot kName - 1, because data is indexed from 0 while field codes count
  // from 1. UpdateUsers must run afterwards so that the folder lists, and hence the tabs, include
  // the new client. The default group is 3.
  int32_t Client(const std::string& name, double activity, uint8_t group = 3) {
    const int32_t c = book.CreateUser(false, "", -1);
    ts.users[c].data[store::kName - 1] = name;
    ts.users[c].lastActivity = activity;
    ts.users[c].group = group;
    book.UpdateUsers();
    return c;
  }

  // The item count is taken from the producer before Produce runs, so the scroll and row
  // arithmetic match the tab's real list. Capacity 40 bounds the page, so a long list cannot grow
  // it past that.
  views::ViewPage& Build(int tab, int32_t cursor, int32_t scrollTop = 0, int listRows = 10) {
    views::TViewMode& m = modes[views::kModeClients];
    m.currentTab = tab;
    m.listRows = listRows;
    m.itemCount = producer.ItemCount(views::kModeClients, tab);
    m.scrollTop = scrollTop;
    m.currentItem = cursor;
    // Tab and cursor are captured by value, so the callback keeps naming the record under the
    // cursor at build time even if the mode changes later.
    producer.currentClient = [this, tab, cursor] { return producer.RecordOf(tab, cursor); };
    page.Clear();
    page.capacity = 40;
    page.Add(views::kRowTabStrip);
    page.Add(views::kRowHeader);
    producer.Produce(views::kModeClients, m, page);
    return page;
  }

  mail::testing::TestStore ts;
  ClientFolders folders;
  ClientBook book{ts.store, folders};
  views::ColourList states;
  logs::CountryTable countries;
  views::Colours colours;
  views::ViewModes modes;
  views::ViewPage page;
  ClientProducer producer{book, [] { return 1000; }};
};

// Row 2 is item 1, the first item after the strip and header rows.
TEST_F(ClientProducerTest, RowShowsEveryColumn) {
  const int32_t c = Client("Ann", util::EncodeDate(2024, 5, 6));
  store::TUsers& u = ts.users[c];
  u.emails.clear();
  mail::ParseLink(ts.store, "Ann <ann@x.ru>, bob@y.ru", &u.emails);
  auto& d = u.data;
  d[store::kCompany - 1] = "Co";
  d[store::kState - 1] = "Paid";
  d[store::kCity - 1] = "Omsk";
  d[store::kAddress - 1] = "Street 1";
  d[store::kPhone - 1] = "123";
  d[store::kOrderNumber - 1] = "77";
  d[store::kGoodsText - 1] = "Soft";
  d[store::kNotes - 1] = "vip";
  d[store::kWaybill - 1] = "WB";
  u.country = 1;
  u.lastOrderSum = 12.5f;
  u.lastDeliveryCost = 0;
  u.sentDate = util::EncodeDateTime(2024, 5, 1, 23, 0, 0);
  u.deliveredDate = util::EncodeDateTime(2024, 5, 3, 1, 0, 0);
  u.hasNews = 1;
  u.group = 2;
  Build(0, 1);
  const views::TDataS& row = page.rows[2];
  EXPECT_EQ(row.itemNumber, 1);
  EXPECT_EQ(row.rowRecord, c);
  EXPECT_TRUE(row.emphasised);
  EXPECT_EQ(row.cells[kClientColNumber].icon, 26);
  // The name is followed by the company in brackets. The two parsed addresses are joined by a
  // comma and two spaces. Country index 1 shows its short code, "RU". A sum of 12.5f is printed
  // with two decimals as "12.50". The sent date appears as the date alone at index 15.
  const std::vector<std::string> want = {"1", "06.05.2024", "Paid", "Ann (Co)", "ann@x.ru,  bob@y.ru", "RU", "Omsk",
                                         "Street 1", "123", "77", "Soft", "12.50", "vip", "WB", "", "01.05.2024", "3"};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(row.cells[i].text, want[i]) << "column " << i;
  EXPECT_EQ(row.cells[kClientColState].textColour, 0x00FF00);
  EXPECT_EQ(row.cells[kClientColCountry].hint, "Russian Federation");
  EXPECT_EQ(row.cells[kClientColName].editCode, store::kName);
  EXPECT_EQ(row.cells[kClientColCountry].editCode, kEditCountry);
  EXPECT_EQ(row.cells[kClientColSum].alignment, views::kAlignRight);

  // Second pass: with full names switched on, the country cell shows the long name. A client
  // accepted by the mass-mail check gets the queued icon in place of icon 26.
  producer.sources.fullCountryNames = true;
  producer.sources.queuedForMassMail = [c](int32_t x) { return x == c; };
  Build(0, 1);
  EXPECT_EQ(page.rows[2].cells[kClientColCountry].text, "Russian Federation");
  EXPECT_EQ(page.rows[2].cells[kClientColNumber].icon, kIconQueuedForMassMail);
}

// Tab 0 lists every group, ordered by ascending activity (10, 20, 30). The group tabs only count
// their own members. Record 0, "late", created first, ends up at zero-based position 2. Cursor 0
// means there is no current client, so no client is shown and no history rows start.
TEST_F(ClientProducerTest, TabsListTheirGroupsByActivity) {
  Client("late", 30, 1);
  Client("early", 10, 1);
  Client("partner", 20, 2);
  Build(0, 0);
  EXPECT_EQ(page.rows[2].cells[kClientColName].text, "early");
  EXPECT_EQ(page.rows[3].cells[kClientColName].text, "partner");
  EXPECT_EQ(page.rows[4].cells[kClientColName].text, "late");
  EXPECT_EQ(producer.ItemCount(views::kModeClients, kClientsGroup), 2);
  EXPECT_EQ(producer.ItemCount(views::kModeClients, kPartnersGroup), 1);
  EXPECT_EQ(producer.PositionOf(kAllClients, 0), 2);
  EXPECT_EQ(producer.shownClient, -1);
  EXPECT_EQ(producer.historyRow, -1);
}

// Activity i keeps creation order, and scrollTop 250 makes row 2 item 251. listRows counts the
// strip and header, so rows 2..9 hold items 251..258. Row 10 is an item-kind row with number 0,
// since no current client means no panel.
TEST_F(ClientProducerTest, PageOfALongListShowsOnlyItsOwnItems) {
  for (int i = 0; i < 500; ++i) Client("c" + std::to_string(i), i);
  Build(0, 0, 250, 10);
  EXPECT_EQ(page.rows[2].itemNumber, 251);
  EXPECT_EQ(page.rows[2].cells[kClientColName].text, "c250");
  EXPECT_EQ(page.rows[9].itemNumber, 258);
  EXPECT_EQ(page.rows[10].rowKind, views::kRowItem);
  EXPECT_EQ(page.rows[10].itemNumber, 0);
}

TEST_F(ClientProducerTest, PanelLinesAndHistoryBeginFifteenRowsBelowTheList) {
  const int32_t c = Client("Ann", 5);
  store::TUsers& u = ts.users[c];
  u.data[store::kState - 1] = RU("Заказ");
  u.data[store::kZip - 1] = "644000";
  u.timeOffset = 150;
  u.folder = "/r/Ann";
  store::TMails m;
  m.inUse = 1;
  m.homeFolder = mail::kFolderSent;
  m.attachmentList = {0};
  ts.mails.push_back(m);
  store::TOrders o;
  o.inUse = 1;
  o.orderFolder = 2;
  o.data[store::kOrderNumber - 1] = "9";
  ts.orders.push_back(o);
  // The second and third fields are the mail and order indices, as the expected "( M: -1, O: 0)"
  // text of the first entry shows.
  book.AddHistory(c, {1, -1, 0, "", "first"});
  book.AddHistory(c, {2, 0, -1, "", "mail"});
  book.AddHistory(c, {3, -1, 0, "", "third"});
  u.historyIndex = 0;

  // A timeOffset of 150 yields a five-character time on the registration line. The state "Заказ"
  // is coloured 0x0000FF by the constructor's table.
  Build(0, 1);
  const int listEnd = modes[views::kModeClients].listRows;
  EXPECT_EQ(page.rows[static_cast<size_t>(listEnd)].rowKind, views::kRowHeading);
  EXPECT_EQ(page.rows[static_cast<size_t>(listEnd)].cells[0].text, RU("Информация о пользователе:"));
  const views::TDataS& reg = page.rows[static_cast<size_t>(listEnd + 1)];
  EXPECT_EQ(reg.cells[0].text, RU("Регистрация:"));
  EXPECT_EQ(reg.cells[2].clickKind, views::kClickClientFolder);
  EXPECT_EQ(reg.cells[3].text.size(), 5u);  // hh:nn
  const views::TDataS& state = page.rows[static_cast<size_t>(listEnd + 10)];
  EXPECT_EQ(state.cells[0].text, RU("Состояние:"));
  EXPECT_EQ(state.cells[1].textColour, 0x0000FF);
  EXPECT_EQ(page.rows[static_cast<size_t>(listEnd + 14)].cells[0].text, RU("Сообщения:"));

  // The first entry is selected (historyIndex 0), so the selection colour wins over its order
  // link. The third entry is unselected and links order 0, so it takes the colour-list value
  // 0x123456. The second entry links no order and gets 0. Order folder 2 offsets the order icon by
  // 2.
  ASSERT_EQ(producer.historyRow, listEnd + 15);
  EXPECT_EQ(producer.historyRows, 3);
  const views::TDataS& first = page.rows[static_cast<size_t>(producer.historyRow)];
  EXPECT_EQ(first.itemNumber, 1);
  EXPECT_EQ(first.cells[0].backColour, kHistorySelectedColour);
  EXPECT_EQ(first.cells[2].icon, kIconOrderFolderBase + 2);
  EXPECT_EQ(first.cells[3].text, "first    ( M: -1, O: 0)");
  const views::TDataS& second = page.rows[static_cast<size_t>(producer.historyRow + 1)];
  EXPECT_EQ(second.cells[1].icon, kIconHistoryMail + 3);
  EXPECT_EQ(second.cells[0].backColour, 0);
  EXPECT_EQ(page.rows[static_cast<size_t>(producer.historyRow + 2)].cells[0].backColour, 0x123456);
  EXPECT_EQ(producer.shownMail, -1);

  // Selecting the entry that links mail 0 makes that mail the shown one. An unknown time offset
  // empties the time cell.
  u.historyIndex = 1;
  u.timeOffset = kUnknownTimeOffset;
  Build(0, 1);
  EXPECT_EQ(producer.shownMail, 0);
  EXPECT_EQ(page.rows[static_cast<size_t>(listEnd + 1)].cells[3].text, "");
}

}  // namespace
}  // namespace vondrel::book
