// Start-up and close in the full edition ("Edition=full" in the INI file):
// the block-framed record files load and stay open for appending, the
// references between them are cleaned up, damaged or unopenable files are
// never written over; and the log edition leaves them alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "core/file_ops.h"
#include "core/program_folders_test.h"
#include "core/registry.h"
#include "core/workspace.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "store/test_records.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/lang.h"
#include "views/view_mode.h"

namespace vondrel::core {
namespace {

using store::testing::FullAttachment;
using store::testing::FullLink;
using store::testing::FullMail;
using store::testing::FullUser;

class EditionTest : public ProgramFoldersTest {
 protected:
  void SetUp() override {
    ProgramFoldersTest::SetUp();
    ASSERT_TRUE(MakeFolders(DataDir(), 0700));
    ASSERT_TRUE(WriteRegistry("Edition", "full"));
  }
  void TearDown() override {
    util::logEdition = 1;
    ProgramFoldersTest::TearDown();
  }

  // Writes the table as the program would: one block per record.
  template <class R>
  void Write(int kind, const std::vector<R>& records) {
    std::vector<R> table;
    store::BlockStore s(kind, DataDir(), store::MakeTable(table), Options());
    ASSERT_TRUE(s.Open(ui));
    table = records;  // appended after whatever the file holds
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i) s.SaveFileData(i);
  }
  static store::BlockStoreOptions Options() {
    return {.startPause = std::chrono::milliseconds(0), .sync = false};
  }
  std::unique_ptr<Workspace> Start() {
    auto ws = std::make_unique<Workspace>(ui, env);
    ws->blockOptions = Options();
    EXPECT_TRUE(ws->FormCreate());
    return ws;
  }
  static void Close(Workspace& ws) { ws.FormClose({"Form1", false, {1, 2, 3, 4}}); }

  testing::ScriptedUi ui;
};

TEST_F(EditionTest, FullEditionLoadsTheRecordFilesAndKeepsThemOpenForAppending) {
  store::TMails unplaced = FullMail(2);
  Write(store::kKindMail, std::vector{FullMail(1), unplaced});
  Write(store::kKindLink, std::vector{FullLink(1), FullLink(2), FullLink(3)});
  Write(store::kKindAttachment, std::vector{FullAttachment(1)});  // in container 3
  testing::WriteAll(DataDir() + "attachment1.dat", "12345");
  {
    auto ws = Start();
    EXPECT_EQ(util::logEdition, 0);
    ASSERT_EQ(ws->mails.size(), 2u);
    EXPECT_EQ(ws->mails[1].subject, unplaced.subject);
    EXPECT_EQ(ws->links.size(), 3u);
    ASSERT_EQ(ws->attachments.size(), 1u);
    EXPECT_EQ(ws->attachments[0].fileName, FullAttachment(1).fileName);
    EXPECT_EQ(ws->mailStore.containerSizes, (std::vector<int64_t>{0, 5, 0, 0}));  // missing files count 0
    EXPECT_EQ(ws->mailStore.dataFolder, DataDir());
    EXPECT_EQ(ws->mailStore.tempFolder, ws->folders[tempFolder]);
    for (int kind = 0; kind < store::kBlockKinds; ++kind) EXPECT_NE(ws->blockStore(kind), nullptr) << kind;
    EXPECT_TRUE(ui.shown.empty());

    // A change after start-up goes to the file at once, before any close.
    ws->mails[1].subject = "changed";
    ws->mailStore.Save(store::kKindMail, 1);
    std::vector<store::TMails> reread;
    store::BlockStore reader(store::kKindMail, DataDir(), store::MakeTable(reread), Options());
    ASSERT_TRUE(reader.LoadFileData());
    EXPECT_EQ(reread[1].subject, "changed");
    ws->lines.push_back({1, "greeting", "subject", "text", 0, 0, 0});
    ws->linesChanged = true;
    Close(*ws);
  }
  auto ws = Start();
  ASSERT_EQ(ws->mails.size(), 2u);
  EXPECT_EQ(ws->mails[1].subject, "changed");
  ASSERT_EQ(ws->lines.size(), 1u);
  EXPECT_EQ(ws->lines[0].name, "greeting");
  Close(*ws);
}

TEST_F(EditionTest, LogEditionLeavesTheRecordFilesAlone) {
  Write(store::kKindMail, std::vector{FullMail(1)});
  Write(store::kKindUser, std::vector{FullUser(1)});
  const std::string mailBytes = testing::ReadAll(DataDir() + "Mail.dat");
  for (const char* value : {"", "Full", "log"}) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(WriteRegistry("Edition", value));
    auto ws = Start();
    EXPECT_EQ(util::logEdition, 1);
    EXPECT_TRUE(ws->mails.empty());
    EXPECT_TRUE(ws->users.empty());
    EXPECT_EQ(ws->blockStore(store::kKindMail), nullptr);
    ws->mailStore.Save(store::kKindMail, 0);  // nothing open: nothing written
    Close(*ws);
    EXPECT_EQ(testing::ReadAll(DataDir() + "Mail.dat"), mailBytes);
    EXPECT_FALSE(FileExists(DataDir() + "Link.dat"));
  }
}

// Step 8: a file that lost its tail leaves references into nothing.
TEST_F(EditionTest, ReferencesBeyondTheTablesBecomeNone) {
  store::TMails mail = FullMail(0);
  mail.client = 1;  // one client only
  mail.order = 0;   // no orders
  store::TUsers user = FullUser(0);
  user.history = {store::TMO{1, 0, -1, "", ""}, store::TMO{2, 1, 3, "", ""}};
  Write(store::kKindMail, std::vector{mail});
  Write(store::kKindUser, std::vector{user});
  auto ws = Start();
  ASSERT_EQ(ws->mails.size(), 1u);
  EXPECT_EQ(ws->mails[0].client, -1);
  EXPECT_EQ(ws->mails[0].order, -1);
  ASSERT_EQ(ws->users[0].history.size(), 2u);
  EXPECT_EQ(ws->users[0].history[0].mailIndex, 0);  // the one mail stays
  EXPECT_EQ(ws->users[0].history[1].mailIndex, -1);
  EXPECT_EQ(ws->users[0].history[1].orderIndex, -1);
  Close(*ws);
}

// Step 11: the folder lists come with the Data file; a run that did not
// close normally may have saved mails after it, so they are rebuilt.
TEST_F(EditionTest, LeftoverRunMarkerRebuildsTheMailFolderLists) {
  store::TMails received = FullMail(1), sent = FullMail(2);
  received.folder = 0;
  sent.folder = 1;
  Write(store::kKindMail, std::vector{received, sent});
  {
    auto ws = Start();  // no Data file yet: the lists are built
    EXPECT_EQ(ws->data.folderLists.mailFolders[0], std::vector<int32_t>{0});
    EXPECT_EQ(ws->data.folderLists.mailFolders[1], std::vector<int32_t>{1});
    Close(*ws);
  }
  Write(store::kKindMail, std::vector{received, sent, received});  // saved after the Data file
  for (bool crashed : {false, true}) {
    SCOPED_TRACE(crashed);
    if (crashed) testing::WriteAll(DataDir() + "run.dat", "");
    auto ws = Start();
    EXPECT_EQ(ws->previousRunUnclean, crashed);
    EXPECT_EQ(ws->data.folderLists.mailFolders[0], crashed ? std::vector<int32_t>({0, 2}) : std::vector<int32_t>{0});
    Close(*ws);
  }
}

TEST_F(EditionTest, OrderSearchIsRegisteredAndTheWalletComesFromTheIniFile) {
  ASSERT_TRUE(WriteRegistry("WebMoneyWallet", " R123456789012\t"));
  auto ws = Start();
  EXPECT_EQ(ws->search.TargetOf(views::kModeOrders), &ws->orderSearch);
  EXPECT_EQ(ws->webMoneyWallet, "R123456789012");
  Close(*ws);
}

TEST_F(EditionTest, ClientBookFollowsTheSettingsAndWritesItsClients) {
  Write(store::kKindUser, std::vector{FullUser(1)});
  {
    auto ws = Start();
    EXPECT_EQ(ws->data.folderLists.clientFolders[0], std::vector<int32_t>{0});
    EXPECT_EQ(ws->clientBook.lastNameFirst, ws->data.settings[store::kSetLastNameFirst].on != 0);
    EXPECT_EQ(ws->clientBook.clientFoldersRoot, ws->folders[clientFoldersRoot]);
    EXPECT_EQ(ws->search.TargetOf(views::kModeClients), &ws->clientSearch);
    EXPECT_EQ(ws->clientBook.CreateUser(false, "ann@x.ru", -1), 1);
    ws->data.settings[store::kSetLastNameFirst].on = 0;
    ws->ApplyClientSettings();
    EXPECT_FALSE(ws->clientBook.lastNameFirst);
    Close(*ws);
  }
  auto ws = Start();
  ASSERT_EQ(ws->users.size(), 2u);
  EXPECT_EQ(ws->clientBook.FindUserM("ANN@x.ru"), 1);
  EXPECT_FALSE(ws->clientBook.lastNameFirst);
  Close(*ws);
}

// A damaged block in the middle: what precedes it loads, the original is
// kept aside before anything is appended, and the user hears it once. A
// block whose fields alone do not decode is passed over: nothing is written
// over, so nothing is set aside. A record file that cannot be opened is
// named and never replaced.
TEST_F(EditionTest, DamagedOrUnopenableRecordFilesAreNeverWrittenOver) {
  Write(store::kKindMail, std::vector{FullMail(1), FullMail(2), FullMail(3)});
  std::string bytes = testing::ReadAll(DataDir() + "Mail.dat");
  int32_t first = 0;
  std::memcpy(&first, bytes.data(), 4);
  const int32_t broken = 3;  // the second block's length word: too short for a block
  std::memcpy(bytes.data() + first + 4, &broken, 4);
  testing::WriteAll(DataDir() + "Mail.dat", bytes);
  ASSERT_TRUE(MakeFolders(DataDir() + "Link.dat", 0700));
  // A block whose framing is whole but whose fields do not decode.
  store::TAffiliates affiliate;
  affiliate.inUse = 1;
  affiliate.name = "partner";
  Write(store::kKindAffiliate, std::vector{affiliate, affiliate, affiliate});
  std::string affiliates = testing::ReadAll(DataDir() + "Affiliate.dat");
  int32_t firstAffiliate = 0;
  std::memcpy(&firstAffiliate, affiliates.data(), 4);
  const uint16_t tooLong = 0xFFFF;  // the second block's name length
  std::memcpy(affiliates.data() + firstAffiliate + 4 + 9, &tooLong, 2);
  testing::WriteAll(DataDir() + "Affiliate.dat", affiliates);

  auto ws = Start();
  ASSERT_EQ(ws->mails.size(), 1u);
  EXPECT_EQ(ws->mails[0].subject, FullMail(1).subject);
  ASSERT_EQ(ui.shown.size(), 1u);
  const std::string& message = ui.shown[0];
  EXPECT_NE(message.find("Mail.dat: " + DataDir() + "Mail.dat.bad"), std::string::npos) << message;
  EXPECT_NE(message.find(DataDir() + "Link.dat: Is a directory"), std::string::npos) << message;
  EXPECT_EQ(message.find("Affiliate.dat"), std::string::npos) << message;
  ASSERT_EQ(ws->affiliates.size(), 3u);
  EXPECT_EQ(ws->affiliates[0].name, "partner");
  EXPECT_EQ(ws->affiliates[1].inUse, 0);
  EXPECT_EQ(ws->affiliates[2].name, "partner");
  EXPECT_EQ(ws->blockStore(store::kKindLink), nullptr);

  ws->mails[0].subject = "after";
  ws->mailStore.Save(store::kKindMail, 0);
  Close(*ws);
  EXPECT_EQ(testing::ReadAll(DataDir() + "Mail.dat.bad"), bytes);
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "Affiliate.dat.bad"));
  EXPECT_EQ(testing::ReadAll(DataDir() + "Affiliate.dat"), affiliates);
  EXPECT_TRUE(IsFolder(DataDir() + "Link.dat"));
  // The next start finds the kept part and the appended record, no damage.
  ui.shown.clear();
  auto again = Start();
  ASSERT_EQ(again->mails.size(), 1u);
  EXPECT_EQ(again->mails[0].subject, "after");
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].find("Mail.dat"), std::string::npos) << ui.shown[0];
  Close(*again);
}

}  // namespace
}  // namespace vondrel::core
