/*
 * Drives the mail view's row actions through the view engine with real mouse and key events, a
 * scripted dialog and a test store, then checks folders, hold flags, menu tags and cell click
 * kinds. The fixture registers the mail view as the producer of mode kModeMails and the list
 * interaction as the row handler, so every event takes the same path as in the window. Show must
 * follow each batch of Add calls: it rebuilds the folder lists before the tab is chosen and the
 * page is built. Menus exist only after a right press and release on a row, and Choose runs an
 * entry through the list interaction.
 */
#include "mail/mail_row_actions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mail/mail_table.h"
#include "mail/test_store.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::mail {
namespace {

using views::Key;
using views::MouseButton;

// Captions and dialog texts are compared in CP1251, so Russian expectations are written in UTF-8
// and converted here.
std::string Ru(const char* utf8) { return util::Utf8ToCp1251(utf8); }

// The mail view on a 1000 x 600 surface without the site strip: row 1 the
// folder tabs, row 2 the header, item k on row k + 2.
class MailRowActionsTest : public ::testing::Test {
 protected:
  // Link 0 is the sender of every mail Add creates. rows.ui sends the yes/no questions of deletes
  // to the scripted UI, which records each shown text in ui.shown.
  void SetUp() override {
    ts.links = {{1, "Ivan", "ivan@example.com", -1}};
    engine.Init(1000, 600);
    engine.metrics.SetUniform(7);
    engine.siteStripShown = false;
    engine.started = true;
    engine.SetProducer(views::kModeMails, &view);
    engine.SetRowInteraction(&rows);
    rows.ui = &ui;
  }
  // Sets folder and homeFolder alike, so an undelete returns the mail to the folder it was added
  // to unless a test changes homeFolder. Returns the mail's table index.
  int32_t Add(int folder, double date) {
    store::TMails m;
    m.inUse = 1;
    m.folder = m.homeFolder = static_cast<uint8_t>(folder);
    m.date = date;
    m.fromLink = 0;
    m.subject = "subject";
    ts.mails.push_back(m);
    return static_cast<int32_t>(ts.mails.size()) - 1;
  }
  // The rebuild comes first: without it, mails added since the last Show would be missing from the
  // folder lists and from the page.
  void Show(int tab) {
    actions.RebuildLists();
    engine.modes[views::kModeMails].currentTab = tab;
    engine.CreateDataSBegin(views::kModeMails);
  }
  // Item k lies on screen row k + 2, which spans from (k + 1) * kRowHeight, so item 1 gives 2 *
  // kRowHeight + 5. The + 5 lands inside the row rather than on its top edge.
  int ItemY(int item) const { return (item + 1) * views::kRowHeight + 5; }
  // A full press and release at x = 500; with shift set the click extends the marking from the
  // previous click.
  void Click(int item, views::Modifiers mods = {}) { engine.MouseDown(MouseButton::Left, mods, 500, ItemY(item)); engine.MouseUp(MouseButton::Left, mods, 500, ItemY(item)); }
  // Separators are recorded as kActSeparator, so the expectations check the positions of the gaps
  // as well as the tags.
  std::vector<int> MenuTags(int item) {
    engine.MouseDown(MouseButton::Right, {}, 500, ItemY(item));
    engine.MouseUp(MouseButton::Right, {}, 500, ItemY(item));
    std::vector<int> tags;
    for (const views::MenuEntry& e : rows.menu) tags.push_back(e.separator ? views::kActSeparator : e.tag);
    return tags;
  }
  // Returns false when the menu has no entry with the tag, so EXPECT_TRUE(Choose(...)) also proves
  // the entry was offered.
  bool Choose(int tag) {
    for (const views::MenuEntry& e : rows.menu)
      if (e.tag == tag) return rows.MenuButtonClick(engine, e);
    return false;
  }
  // Freed slots read -1, so a mail deleted for good is told apart from one that was only moved.
  std::vector<int> Folders() const {
    std::vector<int> f;
    for (const store::TMails& m : ts.mails) f.push_back(m.inUse ? m.folder : -1);
    return f;
  }

  // Makes chooseText give the English count suffix "(Total: N)", while the question itself stays
  // Russian.
  util::ScopedLanguage english{1};
  testing::TestStore ts;
  vondrel::testing::ScriptedUi ui;
  store::ProgramData data;
  views::ViewEngine engine{data};
  views::ListInteraction rows;
  MailView view{ts.store, engine.metrics, [this] { return engine.surfaceWidth(); }};
  MailRowActions actions{ts.store, view, engine, rows};
};

// The folder list is sorted by date, so items 1 and 2 are the mails dated 1 and 2, table indexes 0
// and 1; the shift click marks both.
TEST_F(MailRowActionsTest, DeleteKeyMovesReceivedMailsWithoutAQuestionAndAsksInTheDeletedFolder) {
  Add(kFolderReceived, 1);
  Add(kFolderReceived, 2);
  Add(kFolderReceived, 3);
  Show(kFolderReceived);
  Click(1);
  Click(2, {.shift = true});
  engine.KeyDown(Key::Delete, {});
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(Folders(), (std::vector<int>{kFolderDeleted, kFolderDeleted, kFolderReceived}));
  // Three received mails less the two moved leaves one item.
  EXPECT_EQ(engine.Current().itemCount, 1);

  // In "Удаленные" the delete is for good and asks, with the count; No keeps all.
  Show(kFolderDeleted);
  Click(1);
  Click(2, {.shift = true});
  engine.KeyDown(Key::Delete, {});
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "YN: " + Ru("Удалить Письмо?") + "\r(Total: 2)");
  EXPECT_EQ(Folders(), (std::vector<int>{kFolderDeleted, kFolderDeleted, kFolderReceived}));
  // The queued Yes answers the next question only; the earlier question got No, which left both
  // mails in place.
  ui.Answer(util::Answer::Yes);
  engine.KeyDown(Key::Delete, {});
  EXPECT_EQ(Folders()[2], kFolderReceived);
  EXPECT_FALSE(ts.mails[0].inUse);
  EXPECT_EQ(engine.Current().itemCount, 0);
}

// Shift+Delete deletes for good, so it asks even in "Полученные"-type folders; with one mail the
// question has no count line.
TEST_F(MailRowActionsTest, ShiftDeleteAsksForOneMailOutsideTheDeletedFolder) {
  Add(kFolderReceived, 1);
  Show(kFolderReceived);
  Click(1);
  ui.Answer(util::Answer::Yes);
  engine.KeyDown(Key::Delete, {.shift = true});
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"YN: " + Ru("Удалить Письмо?")}));
  EXPECT_FALSE(ts.mails[0].inUse);
}

// The deleted mail's home folder is Sent, so undelete moves it there and leaves the Deleted tab
// empty.
TEST_F(MailRowActionsTest, MenuOffersUndeleteAndHoldByFolderAndNothingNotYetBuilt) {
  const int32_t deleted = Add(kFolderDeleted, 1);
  ts.mails[deleted].homeFolder = kFolderSent;
  const int32_t created = Add(kFolderCreated, 2);
  Show(kFolderDeleted);
  EXPECT_EQ(MenuTags(1), (std::vector<int>{kActUndelete, views::kActSeparator, views::kActCopy}));
  EXPECT_TRUE(Choose(kActUndelete));
  EXPECT_EQ(ts.mails[deleted].folder, kFolderSent);
  EXPECT_EQ(engine.Current().itemCount, 0);

  Show(kFolderCreated);
  // In the Created folder the first entry follows the hold flag: Hold while unset, Release once
  // set.
  EXPECT_EQ(MenuTags(1), (std::vector<int>{kActHold, views::kActSeparator, views::kActSeparator, views::kActCopy}));
  EXPECT_TRUE(Choose(kActHold));
  EXPECT_EQ(ts.mails[created].hold, 1);
  EXPECT_EQ(MenuTags(1).front(), kActRelease);
  EXPECT_TRUE(Choose(kActRelease));
  EXPECT_EQ(ts.mails[created].hold, 0);
  // The hold change is written through the store's save hook.
  EXPECT_TRUE(ts.WasSaved(store::kKindMail, created));

  // Received mails offer nothing of their own until filing registers its actions.
  Add(kFolderReceived, 3);
  Show(kFolderReceived);
  EXPECT_EQ(MenuTags(1), (std::vector<int>{views::kActSeparator, views::kActCopy}));
}

// Only a press on the state cell is needed. The Sent tab lists the mails dated 2 and 3, so the
// answer (date 3) is item 2.
TEST_F(MailRowActionsTest, AnswerButtonShowsTheSentFolderAtTheAnswer) {
  const int32_t question = Add(kFolderReceived, 1);
  Add(kFolderSent, 2);
  const int32_t answer = Add(kFolderSent, 3);
  ts.mails[question].replyMail = answer;
  Show(kFolderReceived);
  const int stateX = engine.Current().columns[kColState].left + 10;
  engine.MouseDown(MouseButton::Left, {}, stateX, ItemY(1));
  EXPECT_EQ(engine.Current().currentTab, kFolderSent);
  EXPECT_EQ(engine.Current().currentItem, 2);
  EXPECT_EQ(actions.GetMailNow(), answer);
}

// The heading row's label area toggles showHeaders; a second press alone toggles back, and the
// unchanged heading position shows no divider drag started.
TEST_F(MailRowActionsTest, HeadingButtonSwitchesBetweenBodyAndHeaders) {
  Add(kFolderReceived, 1);
  Show(kFolderReceived);
  Click(1);
  const int heading = engine.GetStringPosition(views::kRowHeading);
  ASSERT_GT(heading, 0);
  engine.MouseDown(MouseButton::Left, {}, kLabelWidth + 20, heading + 5);
  engine.MouseUp(MouseButton::Left, {}, kLabelWidth + 20, heading + 5);
  EXPECT_TRUE(view.showHeaders);
  EXPECT_EQ(engine.GetStringPosition(views::kRowHeading), heading);  // no divider drag
  engine.MouseDown(MouseButton::Left, {}, kLabelWidth + 20, heading + 5);
  EXPECT_FALSE(view.showHeaders);
}

// Attachment 0 is "a.txt", attachment 1 "b.txt". The last used page row is the attachment line,
// and x = kLabelWidth + 3 hits its first item.
TEST_F(MailRowActionsTest, AttachmentLineOffersItsSavesAndOpensTheItemUnderThePointer) {
  const int32_t m = Add(kFolderReceived, 1);
  ts.attachments = {{1, 0, 3, 0, "a.txt", -1}, {1, 3, 4, 0, "b.txt", -1}};
  ts.mails[m].attachmentList = {0, 1};
  std::vector<std::vector<int32_t>> saved;
  std::vector<int32_t> opened;
  actions.saveAttachments = [&](const std::vector<int32_t>& list) { saved.push_back(list); };
  actions.openAttachment = [&](int32_t a) { opened.push_back(a); };
  Show(kFolderReceived);
  Click(1);
  const int lineY = (engine.page.used - 1) * views::kRowHeight + 5;
  engine.MouseDown(MouseButton::Right, {}, kLabelWidth + 3, lineY);
  std::vector<std::string> captions;
  for (const views::MenuEntry& e : rows.menu) captions.push_back(e.caption);
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[0], Ru("Сохранить <a.txt>"));
  EXPECT_EQ(captions[1], Ru("Сохранить все вложения"));
  EXPECT_TRUE(Choose(kActSaveAttachment));
  EXPECT_TRUE(Choose(kActSaveAllAttachments));
  // Saving one gives only the item under the pointer, {0}; saving all gives the mail's whole list,
  // {0, 1}.
  EXPECT_EQ(saved, (std::vector<std::vector<int32_t>>{{0}, {0, 1}}));

  // A left press on the same item opens it instead of showing a menu.
  engine.MouseDown(MouseButton::Left, {}, kLabelWidth + 3, lineY);
  EXPECT_EQ(opened, (std::vector<int32_t>{0}));
}

// A cell gets a click kind only while a hook for that kind is registered; rebuilding after
// registering one gives the client cell kClickClientName.
TEST_F(MailRowActionsTest, CellsOfWindowsNotBuiltYetCarryNoClick) {
  ts.users.resize(1);
  ts.users[0].inUse = 1;
  ts.users[0].data[0] = "Client";
  const int32_t m = Add(kFolderReceived, 1);
  ts.mails[m].client = 0;
  ts.mails[m].massMode = 1;
  Show(kFolderReceived);
  // Page rows count from 0: row 0 is the folder tabs, row 1 the header, row 2 item 1.
  const views::TDataS& row = engine.page.rows[2];
  ASSERT_EQ(row.itemNumber, 1);
  EXPECT_EQ(row.cells[kColClient].text, "Client");
  EXPECT_EQ(row.cells[kColClient].clickKind, views::kClickNone);
  EXPECT_EQ(row.cells[kColState].icon, kIconMassMailing);
  EXPECT_EQ(row.cells[kColState].clickKind, views::kClickNone);
  rows.hooks.clickKind[views::kClickClientName] = [](views::ViewEngine&, const views::CellPress&) { return true; };
  engine.CreateDataS();
  EXPECT_EQ(engine.page.rows[2].cells[kColClient].clickKind, views::kClickClientName);
}

}  // namespace
}  // namespace vondrel::mail
