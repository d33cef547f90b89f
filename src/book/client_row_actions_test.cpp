/*
 * Drives ClientRowActions through a real ViewEngine and ListInteraction, with Ui answers scripted
 * in advance. Mouse clicks at computed row positions move the cursor and set marks, and
 * right-clicks build the row menu. Choosing a tag runs the registered action, after which the
 * store records, folder lists and questions shown are checked. NameRows supplies client rows
 * holding only each client's name.
 */
#include "book/client_row_actions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mail/mail_view.h"
#include "mail/test_store.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"
#include "views/view_producer.h"

namespace vondrel::book {
namespace {

using views::MouseButton;

// The client rows as the view needs them here: one row per client of the
// tab's list, its name in column 3.
class NameRows : public views::ViewProducer {
 public:
  explicit NameRows(ClientBook& book) : book_(book) {}
  // Reads the tab's folder list built by ClientBook, so RebuildLists must run before the view is
  // begun.
  int ItemCount(int, int tab) override { return static_cast<int>(book_.folders()[static_cast<size_t>(tab)].size()); }
  // Item k takes entry k - 1 of the tab's list. Rows are added from scrollTop + 1 until the items
  // run out or the page refuses a row.
  void Produce(int, views::TViewMode& view, views::ViewPage& page) override {
    const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(view.currentTab)];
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

// The client view on a 1000 x 600 surface without the site strip: row 1 the
// folder tabs, row 2 the header, item k on row k + 2.
class ClientRowActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The site strip is hidden so the layout matches the class comment. The producer and the
    // interaction are attached before any view is built.
    engine.Init(1000, 600);
    engine.metrics.SetUniform(7);
    engine.siteStripShown = false;
    engine.started = true;
    engine.SetProducer(views::kModeClients, &producer);
    engine.SetRowInteraction(&rows);
    rows.ui = &ui;
  }
  // Writes straight into the store, with the name in slot 0. The client joins no tab until Show
  // rebuilds the lists.
  int32_t Add(const std::string& name, double lastActivity) {
    store::TUsers u;
    u.inUse = 1;
    u.lastActivity = lastActivity;
    u.data[0] = name;
    ts.users.push_back(u);
    return static_cast<int32_t>(ts.users.size()) - 1;
  }
  void Show() {
    actions.RebuildLists();
    engine.modes[views::kModeClients].currentTab = kAllClients;
    engine.CreateDataSBegin(views::kModeClients);
  }
  // Item k lies on 0-based row k + 1, 5 pixels below that row's top; item 1 gives 2 * kRowHeight +
  // 5.
  int ItemY(int item) const { return (item + 1) * views::kRowHeight + 5; }
  void Click(int item, views::Modifiers mods = {}) {
    engine.MouseDown(MouseButton::Left, mods, 300, ItemY(item));
    engine.MouseUp(MouseButton::Left, mods, 300, ItemY(item));
  }
  // A right-click on the item rebuilds rows.menu; separators are left out of the returned tags.
  std::vector<int> MenuTags(int item) {
    engine.MouseDown(MouseButton::Right, {}, 300, ItemY(item));
    engine.MouseUp(MouseButton::Right, {}, 300, ItemY(item));
    std::vector<int> tags;
    for (const views::MenuEntry& e : rows.menu)
      if (!e.separator) tags.push_back(e.tag);
    return tags;
  }
  bool Offered(int item, int tag) {
    const std::vector<int> tags = MenuTags(item);
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
  }
  // Runs the first menu entry with that tag, or returns false when the tag is not offered.
  bool Choose(int tag) {
    for (const views::MenuEntry& e : rows.menu)
      if (e.tag == tag) return rows.MenuButtonClick(engine, e);
    return false;
  }

  // Language 1 selects the English texts, as the "Delete user Bob ?" question shows.
  util::ScopedLanguage english{1};
  mail::testing::TestStore ts;
  ClientFolders folders;
  ClientBook book{ts.store, folders};
  vondrel::testing::ScriptedUi ui;
  store::ProgramData data;
  views::ViewEngine engine{data};
  views::ListInteraction rows;
  NameRows producer{book};
  // Declared last so that the engine, interaction and Ui it takes exist before it wraps the hooks.
  ClientRowActions actions{book, engine, rows, ui};
};

// Shift-clicking item 2 after clicking item 1 marks both. Clients keep group 3 unless changed, and
// only the two other groups are offered.
TEST_F(ClientRowActionsTest, GroupChangeMovesEveryMarkedClient) {
  Add("Ann", 1);
  Add("Bob", 2);
  Add("Cid", 3);
  Show();
  Click(1);
  Click(2, {.shift = true});
  // A client of group 3 is offered the two other groups only.
  const std::vector<int> tags = MenuTags(2);
  EXPECT_NE(std::find(tags.begin(), tags.end(), kActGroupClients), tags.end());
  EXPECT_NE(std::find(tags.begin(), tags.end(), kActGroupClients + 1), tags.end());
  EXPECT_EQ(std::find(tags.begin(), tags.end(), kActGroupClients + 2), tags.end());
  ASSERT_TRUE(Choose(kActGroupClients));
  EXPECT_EQ(ts.users[0].group, 1);
  EXPECT_EQ(ts.users[1].group, 1);
  EXPECT_EQ(ts.users[2].group, 3);
  EXPECT_TRUE(ts.WasSaved(store::kKindUser, 1));
  EXPECT_EQ(folders[kClientsGroup], (std::vector<int32_t>{0, 1}));
}

// Merging moves Bob's history and data into Ann and retires Bob, and the tab then lists one
// client. Merge is not offered before anything is copied, nor on the copied client itself.
TEST_F(ClientRowActionsTest, CopiedClientIsMergedIntoTheCurrentOne) {
  const int32_t ann = Add("Ann", 1);
  const int32_t bob = Add("Bob", 2);
  ts.users[static_cast<size_t>(bob)].history = {store::TMO{5, -1, -1, "", "hello"}};
  ts.users[static_cast<size_t>(bob)].data[4] = "555";
  Show();
  Click(2);
  EXPECT_FALSE(Offered(2, kActMergeClients));
  ASSERT_TRUE(Choose(kActCopyClients));
  EXPECT_EQ(rows.state.copiedClients, (std::vector<int32_t>{bob}));
  EXPECT_FALSE(Offered(2, kActMergeClients));  // never into itself
  Click(1);
  ASSERT_TRUE(Offered(1, kActMergeClients));
  ASSERT_TRUE(Choose(kActMergeClients));
  EXPECT_FALSE(ts.users[static_cast<size_t>(bob)].inUse);
  ASSERT_EQ(ts.users[static_cast<size_t>(ann)].history.size(), 1u);
  EXPECT_EQ(ts.users[static_cast<size_t>(ann)].history[0].text, "hello");
  EXPECT_EQ(ts.users[static_cast<size_t>(ann)].data[4], "555");
  EXPECT_TRUE(rows.state.copiedClients.empty());
  EXPECT_EQ(engine.Current().itemCount, 1);
}

// With no queued answer the question is declined and Bob stays. MenuTags runs again before the
// second Choose so the menu is rebuilt. The store may shrink after a delete, hence the size check.
TEST_F(ClientRowActionsTest, DeleteAsksByNameAndNoKeepsTheClient) {
  Add("Ann", 1);
  Add("Bob", 2);
  Show();
  Click(2);
  ASSERT_TRUE(Offered(2, kActDeleteRecord));
  ASSERT_TRUE(Choose(kActDeleteRecord));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "YN: Delete user Bob ?");
  EXPECT_TRUE(ts.users[1].inUse);
  EXPECT_EQ(engine.Current().itemCount, 2);

  ui.Answer(util::Answer::Yes);
  MenuTags(2);
  ASSERT_TRUE(Choose(kActDeleteRecord));
  EXPECT_EQ(engine.Current().itemCount, 1);
  EXPECT_TRUE(ts.users.size() < 2 || !ts.users[1].inUse);
  EXPECT_TRUE(ts.users[0].inUse);
}

// A client with an order and a mail: deleting it asks for the client, then
// for its mails; declining the mails keeps them (without a client) and the
// order stays, no longer named by any client.
TEST_F(ClientRowActionsTest, DeletingAClientWithAnOrderAsksForTheClientThenItsMails) {
  Add("Ann", 1);
  const int32_t bob = Add("Bob", 2);
  store::TOrders order;
  order.inUse = 1;
  ts.orders.push_back(order);
  store::TMails mail;
  mail.inUse = 1;
  mail.client = bob;
  mail.order = 0;
  ts.mails.push_back(mail);
  ts.users[static_cast<size_t>(bob)].history = {{5, 0, 0, "", "order mail"}, {6, -1, 0, "", "order"}};
  Show();
  Click(2);
  ASSERT_TRUE(Offered(2, kActDeleteRecord));
  ui.Answer(util::Answer::Yes);  // the client
  ui.Answer(util::Answer::No);   // its mails
  ASSERT_TRUE(Choose(kActDeleteRecord));
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_EQ(ui.shown[0], "YN: Delete user Bob ?");
  EXPECT_EQ(ui.shown[1], "YN: " + RU("Удалить письма прикрепленные к клиенту?"));
  EXPECT_TRUE(ts.users.size() < 2 || !ts.users[1].inUse);
  EXPECT_EQ(ts.mails[0].inUse, 1);
  EXPECT_NE(ts.mails[0].folder, mail::kFolderDeleted);
  EXPECT_EQ(ts.mails[0].client, -1);
  EXPECT_EQ(ts.mails[0].order, 0);
  EXPECT_EQ(ts.orders[0].inUse, 1);
  for (const store::TUsers& u : ts.users)
    for (const store::TMO& h : u.inUse ? u.history : std::vector<store::TMO>{}) EXPECT_NE(h.orderIndex, 0);
  EXPECT_EQ(engine.Current().itemCount, 1);
}

// historyPress selects entry 1, and the historySelected flag routes the Delete key to the history.
// Even in English the question is asked in Russian only. Deleting the last entry moves the index
// back to 0.
TEST_F(ClientRowActionsTest, HistoryEntryIsDeletedByTheDeleteKeyAfterTheRussianQuestion) {
  const int32_t ann = Add("Ann", 1);
  ts.users[0].history = {store::TMO{1, -1, -1, "", "first"}, store::TMO{2, -1, -1, "", "second"}};
  Show();
  Click(1);
  rows.hooks.historyPress(views::kModeClients, 1);
  rows.state.historySelected = true;
  ui.Answer(util::Answer::Yes);
  engine.KeyDown(views::Key::Delete, {});
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"YN: " + util::Utf8ToCp1251("Удалить сообщение: ") + "second ?"}));
  ASSERT_EQ(ts.users[static_cast<size_t>(ann)].history.size(), 1u);
  EXPECT_EQ(ts.users[0].history[0].text, "first");
  EXPECT_EQ(ts.users[0].historyIndex, 0);
}

// The history links mails 0, 1 and 2 plus one entry without a mail. Mails dated 3, 1 and 2 end up
// ordered {1, 2, 0}. The producer is detached at the end because `mails` is local and is destroyed
// before the engine.
TEST_F(ClientRowActionsTest, ClientMailsShowInTheMailFilterTabSortedByDate) {
  mail::MailView mails{ts.store, engine.metrics, [this] { return engine.surfaceWidth(); }};
  engine.SetProducer(views::kModeMails, &mails);
  for (double date : {3.0, 1.0, 2.0}) {
    store::TMails m;
    m.inUse = 1;
    m.date = date;
    m.client = 0;
    ts.mails.push_back(m);
  }
  Add("Ann", 1);
  ts.users[0].history = {store::TMO{1, 0, -1, "", "a"}, store::TMO{2, -1, -1, "", "no mail"},
                         store::TMO{3, 1, -1, "", "b"}, store::TMO{4, 2, -1, "", "c"}};
  Show();
  Click(1);
  ASSERT_TRUE(Offered(1, kActClientMails));
  ASSERT_TRUE(Choose(kActClientMails));
  EXPECT_EQ(engine.currentMode, views::kModeMails);
  EXPECT_EQ(engine.modes[views::kModeMails].currentTab, mail::kFolderFilter);
  EXPECT_EQ(engine.Current().itemCount, 3);
  EXPECT_EQ(engine.Current().currentItem, 1);
  EXPECT_EQ(ts.store.folderLists[mail::kFolderFilter], (std::vector<int32_t>{1, 2, 0}));
  engine.SetProducer(views::kModeMails, nullptr);
}

// Cancel leaves the folder unset. Yes creates it under the root, and the next call only opens it.
// Once the directory is removed, the next call forgets the stored path.
TEST_F(ClientRowActionsTest, ClientFolderIsCreatedUnderTheRootThenOpened) {
  testing::TempDir dir;
  book.clientFoldersRoot = dir.path();
  Add("Ann", 1);
  Show();
  Click(1);
  std::vector<std::string> opened;
  actions.openFolder = [&](const std::string& f) { opened.push_back(f); };
  const std::string path = ClientFolderPath(book, 0);
  ui.Answer(util::Answer::Cancel);
  actions.ClientFolder(0);
  EXPECT_TRUE(ts.users[0].folder.empty());
  ui.Answer(util::Answer::Yes);
  actions.ClientFolder(0);
  EXPECT_EQ(ui.shown.back(), "YNC: " + util::Utf8ToCp1251("Создать папку пользователя по умолчанию:\r") + path);
  EXPECT_EQ(ts.users[0].folder, path);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  actions.ClientFolder(0);
  EXPECT_EQ(opened, (std::vector<std::string>{path}));
  // A folder removed since is forgotten and asked for again.
  std::filesystem::remove_all(path);
  actions.ClientFolder(0);
  EXPECT_TRUE(ts.users[0].folder.empty());
}

}  // namespace
}  // namespace vondrel::book
