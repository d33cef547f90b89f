/*
 * Builds mail-list pages through MailView::Produce, using a fixture with two links, one client,
 * one order and uniform font metrics. Build repeats the window's steps before a build: it rebuilds
 * and sorts the folder lists, sets the mode's tab, scroll and cursor, and starts a 30-row page
 * with a tab strip and a header row. Produce then runs on that page. Page rows are read 1-based
 * through Row, with row 1 the strip, row 2 the header and row 3 the first item. The cases cover
 * titles per folder, the cells of a row, the shown-mail block, the attachment button, sizing of
 * the list part, and paging deep into a long folder.
 */
#include "mail/mail_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mail/attachments.h"
#include "mail/mail_table.h"
#include "mail/test_store.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "views/view_mode.h"

namespace vondrel::mail {
namespace {

// The view produces windows-1251 text, so expected Cyrillic values are converted from the UTF-8
// literals.
std::string Ru(const char* utf8) { return util::Utf8ToCp1251(utf8); }

// A table of links and mails in every folder, the lists built; the view
// shows 1000 x 600 pixels with 10 list rows (strip and header included).
class MailViewTest : public ::testing::Test {
 protected:
  // Uniform metrics give every text a predictable width for the attachment line. Link 0 has a name
  // and formats as name and address, while link 1 formats as its address alone. data[0] of the
  // client and data[5] of the order are the fields FillRow shows.
  void SetUp() override {
    metrics.SetUniform(7);
    views::DefineViewModes(modes);
    ts.links = {{1, "Ivan", "ivan@example.com", -1}, {1, "", "shop@example.com", -1}};
    ts.users.resize(1);
    ts.users[0].inUse = 1;
    ts.users[0].data[0] = "Client One";
    ts.orders.resize(1);
    ts.orders[0].inUse = 1;
    ts.orders[0].data[5] = "A-17";
  }

  // Appends the mail directly, in use, from link 0 to link 1, and returns its index. It bypasses
  // CreateMail, so no history entry or save is made.
  int32_t Add(int folder, double date, const std::string& subject) {
    store::TMails m;
    m.inUse = 1;
    m.folder = m.homeFolder = static_cast<uint8_t>(folder);
    m.date = date;
    m.subject = subject;
    m.fromLink = 0;
    m.toLinks = {1};
    ts.mails.push_back(m);
    return static_cast<int32_t>(ts.mails.size()) - 1;
  }

  // Builds the page of `tab` with the cursor on `cursor` (1-based, 0 none).
  views::ViewPage& Build(int tab, int32_t cursor = 0, int32_t scrollTop = 0, int listRows = 10) {
    // The lists are rebuilt and date-sorted before each build, so item order follows the dates and
    // not the order of Add calls.
    UpdateMails(ts.store);
    SortMails(ts.store);
    views::TViewMode& m = modes[views::kModeMails];
    m.currentTab = tab;
    m.listRows = listRows;
    // itemCount comes from the view itself, so it bounds Produce's item loop.
    m.itemCount = view.ItemCount(views::kModeMails, tab);
    m.scrollTop = scrollTop;
    m.currentItem = cursor;
    // The cursor is turned into a mail index through RecordOf. Cursor 0 is no item, which gives -1
    // and no mail block.
    view.currentMail = [this, tab, cursor] { return view.RecordOf(tab, cursor); };
    page.Clear();
    // A capacity of 30 is the basis of the list sizing: half of it, 15 rows, when listRows keeps
    // its start value.
    page.capacity = 30;
    page.Add(views::kRowTabStrip);
    views::TDataS* header = page.Add(views::kRowHeader);
    // The header row gets the titles from before Produce, so a title that SetTitles changes is
    // visible only if it patches this row.
    for (int i = 0; i < m.columnCount; ++i) header->cells[static_cast<size_t>(i)].text = m.columns[static_cast<size_t>(i)].title;
    view.Produce(views::kModeMails, m, page);
    return page;
  }
  // Page rows are 1-based here, while page.rows is 0-based.
  const views::TDataS& Row(int pageRow) const { return page.rows[static_cast<size_t>(pageRow - 1)]; }

  testing::TestStore ts;
  views::FontMetrics metrics;
  views::ViewModes modes;
  views::ViewPage page;
  // The surface is 1000 pixels wide, which sets the widths of the block's value cells.
  MailView view{ts.store, metrics, [] { return 1000; }};
};

TEST_F(MailViewTest, FoldersListTheirMailsAndTheTitlesFollowTheFolder) {
  Add(kFolderReceived, 3, "r1");
  Add(kFolderSent, 2, "s1");
  Add(kFolderReceived, 1, "r0");
  Add(kFolderCreated, 4, "c1");
  Add(kFolderDeleted, 5, "d1");
  struct Case {
    int tab;
    std::vector<std::string> subjects;  // by date, oldest first
    const char* who;
    const char* when;
  };
  // Each tab is checked for its subjects in date order and the correspondent and date titles it
  // should show. Received mail dated 1 comes before received mail dated 3.
  const Case cases[] = {{kFolderReceived, {"r0", "r1"}, "От", "Получено"},
                        {kFolderSent, {"s1"}, "Кому", "Отправлено"},
                        {kFolderCreated, {"c1"}, "Кому", "Отправлено"},
                        {kFolderDeleted, {"d1"}, "От", "Получено"}};
  for (const Case& c : cases) {
    Build(c.tab);
    EXPECT_EQ(view.ItemCount(views::kModeMails, c.tab), static_cast<int>(c.subjects.size()));
    // Row 2 is the header row built before Produce, so these checks show that SetTitles patched
    // it.
    EXPECT_EQ(Row(2).cells[kColCorrespondent].text, Ru(c.who)) << c.tab;
    EXPECT_EQ(Row(2).cells[kColDate].text, Ru(c.when)) << c.tab;
    EXPECT_EQ(modes[views::kModeMails].columns[kColDate].title, Ru(c.when));
    for (size_t i = 0; i < c.subjects.size(); ++i) {
      EXPECT_EQ(Row(3 + static_cast<int>(i)).itemNumber, static_cast<int>(i) + 1);
      EXPECT_EQ(Row(3 + static_cast<int>(i)).cells[kColSubject].text, c.subjects[i]) << c.tab;
    }
    // Received and deleted mails name the sender, the others the recipients.
    const bool incoming = c.tab == kFolderReceived || c.tab == kFolderDeleted;
    EXPECT_EQ(Row(3).cells[kColCorrespondent].text, incoming ? "Ivan <ivan@example.com>" : "shop@example.com");
  }
}

TEST_F(MailViewTest, RowCellsShowStateClientOrderSubjectAndDate) {
  const double when = util::EncodeDateTime(2024, 3, 5, 14, 7, 0);
  // Three received mails one day apart, so the rows follow the order plain, answered, mass. Their
  // subjects and states differ.
  const int32_t plain = Add(kFolderReceived, when, "");
  ts.mails[plain].charset = util::kCharsetKoi8r;
  // The subject is stored in KOI8-R under a KOI8-R charset and must come back as windows-1251.
  ts.mails[plain].subject = util::StrCode(Ru("Привет"), util::kCharsetWindows1251, util::kCharsetKoi8r);
  ts.mails[plain].unread = 1;
  ts.mails[plain].client = 0;
  ts.mails[plain].order = 0;
  ts.mails[plain].attachmentList = {0};
  const int32_t answered = Add(kFolderReceived, when + 1, "answered");
  // Mail 7 does not exist. FillRow shows the answer link without checking its target.
  ts.mails[answered].replyMail = 7;
  const int32_t mass = Add(kFolderReceived, when + 2, "mass");
  ts.mails[mass].massMode = 1;
  ts.mails[mass].client = 5;  // outside the table: no name
  Build(kFolderReceived);

  const views::TDataS& r1 = Row(3);
  EXPECT_TRUE(r1.emphasised);
  EXPECT_EQ(r1.rowRecord, plain);
  EXPECT_EQ(r1.cells[kColIcon].icon, kIconAttachment);
  EXPECT_EQ(r1.cells[kColSubject].text, Ru("Привет"));
  EXPECT_EQ(r1.cells[kColDate].text, "05.03.2024 14:07");
  EXPECT_EQ(r1.cells[kColClient].text, "Client One");
  EXPECT_EQ(r1.cells[kColClient].clickKind, views::kClickClientName);
  EXPECT_EQ(r1.cells[kColOrder].text, "A-17");
  // The plain mail has no reply, no mass mode and no hold, so its state cell stays empty.
  EXPECT_EQ(r1.cells[kColState].icon, views::kIconNone);

  const views::TDataS& r2 = Row(4);
  EXPECT_FALSE(r2.emphasised);
  EXPECT_EQ(r2.cells[kColIcon].icon, views::kIconNone);
  EXPECT_EQ(r2.cells[kColState].icon, kIconAnswer);
  EXPECT_EQ(r2.cells[kColState].clickKind, views::kClickAnswer);
  EXPECT_EQ(r2.cells[kColState].recordLink, 7);
  EXPECT_EQ(r2.cells[kColState].hint, Ru("Перейти к ответу на это письмо"));

  const views::TDataS& r3 = Row(5);
  EXPECT_EQ(r3.cells[kColState].icon, kIconMassMailing);
  EXPECT_EQ(r3.cells[kColState].clickKind, views::kClickMassMailing);
  EXPECT_TRUE(r3.cells[kColClient].text.empty());

  // A held mail of the created folder shows the held icon, without action;
  // a mass mailing names its address count as the correspondent.
  for (store::TMails& m : ts.mails) m.folder = kFolderCreated;
  // Only the mass mailing is held. In the created tab the held icon takes precedence over the
  // mass-mailing mark.
  ts.mails[mass].hold = 1;
  ts.mails[mass].massList.resize(3);
  Build(kFolderCreated);
  EXPECT_EQ(Row(5).cells[kColState].icon, kIconHeld);
  EXPECT_EQ(Row(5).cells[kColState].clickKind, views::kClickNone);
  // The created folder is not received or deleted, so the mass mailing names its three addresses
  // instead of the sender.
  EXPECT_EQ(Row(5).cells[kColCorrespondent].text, Ru("Рассылка (адресов: 3)"));
}

TEST_F(MailViewTest, ShownMailBlockListsOnlyTheLinesItHas) {
  // Mail a is dated first and is item 1, while mail b has a copy line.
  const int32_t a = Add(kFolderReceived, 1, "first");
  const int32_t b = Add(kFolderReceived, 2, "second");
  ts.mails[b].ccLinks = {0};
  Build(kFolderReceived, 1);
  // The list part ends at row 10; the heading opens the block below it.
  EXPECT_EQ(Row(11).rowKind, views::kRowHeading);
  EXPECT_EQ(Row(11).cells[0].text, Ru("Письмо:"));
  EXPECT_EQ(Row(11).cells[1].clickKind, views::kClickMailHeader);
  EXPECT_EQ(view.shownMail, a);
  std::vector<std::string> labels;
  for (int r = 12; r <= page.used; ++r) labels.push_back(Row(r).cells[0].text);
  // Mail a has no copies, hidden copies or attachments, so only the three lines that are always
  // present follow the heading.
  EXPECT_EQ(labels, (std::vector<std::string>{Ru("От:"), Ru("Кому:"), Ru("Тема:")}));
  EXPECT_EQ(Row(12).cells[1].text, "Ivan <ivan@example.com>");
  // Four block rows follow the ten list rows, and viewerTop is the pixel top below the last of
  // them.
  EXPECT_EQ(view.viewerTop, page.used * views::kRowHeight);

  // The header display is kept for the same mail and dropped for another.
  view.showHeaders = true;
  // The cursor stays on mail a, so the header display survives the rebuild.
  Build(kFolderReceived, 1);
  EXPECT_TRUE(view.showHeaders);
  Build(kFolderReceived, 2);
  // Item 2 is mail b, another mail, so the display returns to the body.
  EXPECT_FALSE(view.showHeaders);
  labels.clear();
  for (int r = 12; r <= page.used; ++r) labels.push_back(Row(r).cells[0].text);
  EXPECT_EQ(labels, (std::vector<std::string>{Ru("От:"), Ru("Кому:"), Ru("Копии:"), Ru("Тема:")}));

  Build(kFolderReceived, 0);
  EXPECT_EQ(view.shownMail, -1);
  EXPECT_EQ(view.viewerTop, -1);
  // With no cursor the page ends with the blank rows that pad the list part to its ten rows.
  EXPECT_EQ(page.used, 10);
}

TEST_F(MailViewTest, AttachmentLineGetsTheButtonOnlyWhenItsTextIsTooWide) {
  const int32_t m = Add(kFolderReceived, 1, "files");
  // The first entry of each attachment record is its inUse flag, set to 1. The file names set the
  // widths of the items.
  ts.attachments = {{1, 0, 1000, 0, "a.txt", -1}, {1, 1000, 2048, 0, "b.pdf", -1}};
  ts.mails[m].attachmentList = {0, 1};
  Build(kFolderReceived, 1);
  const views::TDataS& line = page.rows[static_cast<size_t>(page.used - 1)];
  EXPECT_EQ(line.cells[0].text, Ru("Присоединенные файлы:"));
  EXPECT_EQ(line.cells[1].text, AttachmentToStr(ts.store, {0, 1}));
  EXPECT_EQ(line.cells[1].clickKind, views::kClickAttachment);
  // The two short names fit within the 820-pixel value cell, so there is no button cell.
  EXPECT_TRUE(line.cells[2].Empty());
  // The items lie one after the other from the cell's left edge.
  const int firstEnd = kLabelWidth + views::TextWidth(metrics, AttachmentToStr(ts.store, {0}), views::TextStyle::Normal);
  EXPECT_EQ(view.AttachmentAt(line.cells[1], kLabelWidth + 3), 0);
  EXPECT_EQ(view.AttachmentAt(line.cells[1], firstEnd + 3), 1);
  // x 990 lies past both items, so no attachment is hit.
  EXPECT_EQ(view.AttachmentAt(line.cells[1], 990), -1);

  // A 204-character name makes the line wider than the cell less its 6-pixel margin.
  ts.attachments[1].fileName = std::string(200, 'x') + ".bin";
  Build(kFolderReceived, 1);
  const views::TDataS& wide = page.rows[static_cast<size_t>(page.used - 1)];
  // The value cell gives up 25 pixels, so it spans 795 pixels from 180, and the button occupies
  // 975 to 1000.
  EXPECT_EQ(wide.cells[1].width, 1000 - kLabelWidth - kAttachmentButtonWidth);
  EXPECT_EQ(wide.cells[2].width, kAttachmentButtonWidth);
  EXPECT_EQ(wide.cells[2].left, 1000 - kAttachmentButtonWidth);
  EXPECT_EQ(wide.cells[2].clickKind, views::kClickAttachmentList);
}

// The list leaves room for the shown mail: half the surface until the
// divider is moved, then at least 8 rows below it.
TEST_F(MailViewTest, ListPartLeavesRoomForTheShownMail) {
  Add(kFolderReceived, 1, "one");
  // Each pair is the listRows asked for and the value Produce keeps. The minimum is 3 because the
  // strip and header already occupy two rows. The maximum is 22 because 8 rows must remain of 30.
  const std::pair<int, int> cases[] = {{views::kPageRows, 15}, {28, 22}, {12, 12}, {1, 3}};
  for (const auto& [asked, kept] : cases) {
    Build(kFolderReceived, 1, 0, asked);
    EXPECT_EQ(modes[views::kModeMails].listRows, kept) << asked;
    // The mail block's heading directly follows the kept list rows.
    EXPECT_EQ(Row(kept + 1).rowKind, views::kRowHeading) << asked;
  }
}

// A page far down a long folder holds the same rows as one at its start.
TEST_F(MailViewTest, APageOfALongFolderShowsOnlyItsOwnItems) {
  // Reserving capacity up front keeps the hundred thousand Add calls from reallocating the table.
  ts.mails.reserve(100000);
  // Dates equal indexes, so after sorting item n is mail n - 1 and has subject n - 1.
  for (int i = 0; i < 100000; ++i) Add(kFolderReceived, i, std::to_string(i));
  // Cursor 99995 with scrollTop 99990 shows items 99991 onward. There is room for eight list rows,
  // page rows 3 to 10.
  Build(kFolderReceived, 99995, 99990);
  EXPECT_EQ(modes[views::kModeMails].itemCount, 100000);
  EXPECT_EQ(Row(3).itemNumber, 99991);
  EXPECT_EQ(Row(3).cells[kColSubject].text, "99990");
  EXPECT_EQ(Row(10).itemNumber, 99998);
  // Item 99995 is mail 99994, which is shown below the list even though it lies far down the
  // folder.
  EXPECT_EQ(view.shownMail, 99994);
}

}  // namespace
}  // namespace vondrel::mail
