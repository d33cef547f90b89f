/*
 * Drives the mail-and-client row actions through the view engine as a user would. A right press
 * and release on a row builds the context menu, Choose clicks an entry by its tag, and the
 * scripted Ui records each question and plays back queued answers; a question with no queued
 * answer is declined in these tests. The fixture puts a mail view and a client name producer on
 * one engine and one list interaction. Both row-action classes and MailClientActions therefore
 * share rows.state and its copied mails. The tests check which entries each mode offers and what a
 * chosen action changes in the test store.
 */
#include "book/mail_client_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mail/mail_row_actions.h"
#include "mail/mail_view.h"
#include "mail/test_store.h"
#include "testing/scripted_ui.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"
#include "views/view_producer.h"

namespace vondrel::book {
namespace {

using views::MouseButton;

// One row per client of the tab's list.
class NameRows : public views::ViewProducer {
 public:
  explicit NameRows(ClientBook& book) : book_(book) {}
  int ItemCount(int, int tab) override { return static_cast<int>(book_.folders()[static_cast<size_t>(tab)].size()); }
  void Produce(int, views::TViewMode& view, views::ViewPage& page) override {
    const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(view.currentTab)];
    // Items start after scrollTop and are numbered from 1; each row records the client index and
    // shows its name in cell 3, and filling stops once the page has no room.
    for (int32_t item = view.scrollTop + 1; item <= view.itemCount; ++item) {
      views::TDataS* row = page.Add(views::kRowItem);
      if (!row) break;
      row->itemNumber = item;
      row->rowRecord = list[static_cast<size_t>(item - 1)];
      row->cells[3].text = book_.GetName(row->rowRecord, false);
    }
  }

 private:
  ClientBook& book_;
};

// The mail view and the client view on one 1000 x 600 surface without the
// site strip: item k on row k + 2.
class MailClientActionsTest : public ::testing::Test {
 protected:
  // The engine gets a 1000 by 600 surface, uniform metrics and no site strip, so the row geometry
  // matches ItemY; both producers and the one list interaction are registered before any test
  // shows a view.
  void SetUp() override {
    // AddMail points every mail's fromLink at this link 0, whose name a client made from such a
    // mail takes.
    ts.links = {{1, "Ivan", "ivan@example.com", -1}};
    engine.Init(1000, 600);
    engine.metrics.SetUniform(7);
    engine.siteStripShown = false;
    engine.started = true;
    engine.SetProducer(views::kModeMails, &mailView);
    engine.SetProducer(views::kModeClients, &clientRows);
    engine.SetRowInteraction(&rows);
    rows.ui = &ui;
  }
  // Adds a received mail in use from link 0, dated 1; a nonzero massMode marks a mass mailing.
  // Returns its index.
  int32_t AddMail(uint8_t massMode = 0) {
    store::TMails m;
    m.inUse = 1;
    m.folder = m.homeFolder = mail::kFolderReceived;
    m.date = 1;
    m.fromLink = 0;
    m.subject = "subject";
    m.massMode = massMode;
    ts.mails.push_back(m);
    return static_cast<int32_t>(ts.mails.size()) - 1;
  }
  // The lists are rebuilt before the tab is set and the page produced, so a mail added just before
  // appears as item 1.
  void ShowMails() {
    mailActions.RebuildLists();
    engine.modes[views::kModeMails].currentTab = mail::kFolderReceived;
    engine.CreateDataSBegin(views::kModeMails);
  }
  void ShowClients() {
    clientActions.RebuildLists();
    engine.modes[views::kModeClients].currentTab = kAllClients;
    engine.CreateDataSBegin(views::kModeClients);
  }
  // Press height 5 pixels inside the row where item k is drawn, (k + 1) row heights down.
  int ItemY(int item) const { return (item + 1) * views::kRowHeight + 5; }
  // A right press and release rebuilds rows.menu; separators don't count as offered entries.
  bool Offered(int item, int tag) {
    engine.MouseDown(MouseButton::Right, {}, 500, ItemY(item));
    engine.MouseUp(MouseButton::Right, {}, 500, ItemY(item));
    return std::any_of(rows.menu.begin(), rows.menu.end(),
                       [tag](const views::MenuEntry& e) { return !e.separator && e.tag == tag; });
  }
  // Uses the menu left by the last Offered call, so it must follow one; false when the tag is not
  // in that menu.
  bool Choose(int tag) {
    for (const views::MenuEntry& e : rows.menu)
      if (e.tag == tag) return rows.MenuButtonClick(engine, e);
    return false;
  }
  bool HistoryNames(int32_t client, int32_t mail) const {
    const std::vector<store::TMO>& h = ts.users[static_cast<size_t>(client)].history;
    return std::any_of(h.begin(), h.end(), [mail](const store::TMO& e) { return e.mailIndex == mail; });
  }

  util::ScopedLanguage english{1};
  mail::testing::TestStore ts;
  ClientFolders folders;
  ClientBook book{ts.store, folders};
  vondrel::testing::ScriptedUi ui;
  store::ProgramData data;
  views::ViewEngine engine{data};
  views::ListInteraction rows;
  mail::MailView mailView{ts.store, engine.metrics, [this] { return engine.surfaceWidth(); }};
  mail::MailRowActions mailActions{ts.store, mailView, engine, rows};
  NameRows clientRows{book};
  ClientRowActions clientActions{book, engine, rows, ui};
  // Constructed after the mail and client row actions, so its describeRow wraps whatever hook was
  // installed by then.
  MailClientActions actions{book, clientActions, engine, rows, ui};
};

TEST_F(MailClientActionsTest, ClientIsCreatedFromAMailAndDetachedAfterTheirQuestions) {
  const int32_t mail = AddMail();
  ShowMails();
  // A received mail without client offers making a client and copying, but not detaching.
  ASSERT_TRUE(Offered(1, kActClientFromMail));
  EXPECT_FALSE(Offered(1, kActDetachFromClient));
  EXPECT_TRUE(Offered(1, kActCopyMails));

  // No keeps everything as it was.
  ASSERT_TRUE(Choose(kActClientFromMail));
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"YN: " + util::Utf8ToCp1251("Создать пользователя по письму?")}));
  EXPECT_EQ(ts.mails[0].client, -1);
  EXPECT_TRUE(book.folders()[kAllClients].empty());

  // Two Yes answers: one for the creation question, one for the question CreateUser asks through
  // the same function.
  ui.Answer(util::Answer::Yes);
  ui.Answer(util::Answer::Yes);
  // Offered rebuilds the menu so that Choose finds the entry again.
  Offered(1, kActClientFromMail);
  ASSERT_TRUE(Choose(kActClientFromMail));
  const int32_t client = ts.mails[0].client;
  ASSERT_GE(client, 0);
  EXPECT_EQ(book.folders()[kAllClients], (std::vector<int32_t>{client}));
  EXPECT_TRUE(HistoryNames(client, mail));
  EXPECT_EQ(book.GetName(client, false), "Ivan");

  // Once linked, the mail offers detaching instead of making a client.
  EXPECT_FALSE(Offered(1, kActClientFromMail));
  ASSERT_TRUE(Offered(1, kActDetachFromClient));
  ui.shown.clear();
  ui.Answer(util::Answer::Yes);
  ASSERT_TRUE(Choose(kActDetachFromClient));
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"YN: " + util::Utf8ToCp1251("Отсоединить от пользователя?")}));
  EXPECT_EQ(ts.mails[0].client, -1);
  EXPECT_FALSE(HistoryNames(client, mail));
}

TEST_F(MailClientActionsTest, MassMailingOffersNoClientFromIt) {
  AddMail(2);
  ShowMails();
  // A mass mailing offers neither client action but can still be copied.
  EXPECT_FALSE(Offered(1, kActClientFromMail));
  EXPECT_FALSE(Offered(1, kActDetachFromClient));
  EXPECT_TRUE(Offered(1, kActCopyMails));
}

TEST_F(MailClientActionsTest, CopiedMailIsAttachedToTheCurrentClient) {
  const int32_t client = book.CreateUser(false, "", -1);
  ASSERT_GE(client, 0);
  const int32_t mail = AddMail();
  ShowClients();
  // With nothing copied, the list part of the client view does not offer attaching.
  EXPECT_FALSE(Offered(1, kActAttachCopied));  // nothing copied yet

  ShowMails();
  ASSERT_TRUE(Offered(1, kActCopyMails));
  ASSERT_TRUE(Choose(kActCopyMails));
  EXPECT_EQ(rows.state.copiedMails, (std::vector<int32_t>{mail}));

  ShowClients();
  ASSERT_TRUE(Offered(1, kActAttachCopied));
  ASSERT_TRUE(Choose(kActAttachCopied));
  EXPECT_EQ(ts.mails[0].client, client);
  EXPECT_TRUE(HistoryNames(client, mail));
  // Attaching empties the copy, so the entry is no longer offered.
  EXPECT_TRUE(rows.state.copiedMails.empty());
  EXPECT_FALSE(Offered(1, kActAttachCopied));
}

TEST_F(MailClientActionsTest, HistoryEntryMailIsCopiedAndDetachedInTheClientView) {
  const int32_t client = book.CreateUser(false, "", -1);
  ASSERT_GE(client, 0);
  const int32_t mail = AddMail();
  ts.mails[static_cast<size_t>(mail)].client = client;
  // Entry 0 has no mail (mailIndex -1); entry 1 names the mail.
  ts.users[static_cast<size_t>(client)].history = {store::TMO{1, -1, -1, "", "note"}, store::TMO{2, mail, -1, "", "mail"}};
  ShowClients();
  Offered(1, kActAttachCopied);  // the press makes the client current
  ASSERT_EQ(clientActions.GetUserNow(), client);
  // Selecting entry 1 by hand makes CopyMails and Detach use it.
  ts.users[static_cast<size_t>(client)].historyIndex = 1;

  actions.CopyMails();
  EXPECT_EQ(rows.state.copiedMails, (std::vector<int32_t>{mail}));
  // No answer is queued, so the detach is declined and nothing changes.
  EXPECT_FALSE(actions.Detach());  // "No"
  ui.Answer(util::Answer::Yes);
  ASSERT_TRUE(actions.Detach());
  EXPECT_EQ(ts.mails[static_cast<size_t>(mail)].client, -1);
  // Only the note entry stays, and the mail has lost its client.
  ASSERT_EQ(ts.users[static_cast<size_t>(client)].history.size(), 1u);
  EXPECT_EQ(ts.users[static_cast<size_t>(client)].history[0].text, "note");
}

}  // namespace
}  // namespace vondrel::book
