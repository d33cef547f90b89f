// The workspace's order import: a filer it prepares turns a notification
// from the sender the INI names into a client, an order, a product and an
// affiliate, each on disk at once.
#include <gtest/gtest.h>

#include "book/mail_filing.h"
#include "core/program_folders_test.h"
#include "core/registry.h"
#include "core/workspace.h"
#include "mail/mime_message.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/scripted_ui.h"
#include "util/lang.h"

namespace vondrel::core {
namespace {

class WorkspaceOrderImportTest : public ProgramFoldersTest {
 protected:
  void SetUp() override {
    ProgramFoldersTest::SetUp();
    ASSERT_TRUE(MakeFolders(DataDir(), 0700));
    ASSERT_TRUE(WriteRegistry("Edition", "full"));
    // The sender address that the source at index 3 must pick up from the INI, and that the
    // notification's From line carries.
    ASSERT_TRUE(WriteRegistry("RegNowSender1", "sales@regnow.example"));
  }
  void TearDown() override {
    // Puts the process-wide logEdition back to 1, so later tests do not run with the edition this
    // test used.
    util::logEdition = 1;
    ProgramFoldersTest::TearDown();
  }
  template <class R>
  int OnDisk(int kind) {
    std::vector<R> read;
    store::BlockStore s(kind, DataDir(), store::MakeTable(read), {.startPause = std::chrono::milliseconds(0)});
    s.LoadFileData();
    int n = 0;
    for (const R& r : read) n += r.inUse == 1;
    return n;
  }
  testing::ScriptedUi ui;
};

TEST_F(WorkspaceOrderImportTest, PreparedFilerMakesTheOrderOfANotification) {
  auto ws = std::make_unique<Workspace>(ui, env);
  ws->blockOptions = {.startPause = std::chrono::milliseconds(0), .sync = false};
  ASSERT_TRUE(ws->FormCreate());
  // SetUp's INI value is read during FormCreate into the fourth import source.
  EXPECT_EQ(ws->orderImport.sources[3].sender1, "sales@regnow.example");
  book::MailFiler filer(ws->clientBook);
  // The filer must be prepared before MessageMail; the header's own comment says a prepared filer
  // turns the notification into records.
  ws->PrepareFiler(filer);
  const std::string message =
      "Return-Path: <sales@regnow.example>\r\nFrom: RegNow <sales@regnow.example>\r\nTo: me@shop.example\r\n"
      "Subject: Sale\r\nDate: Mon, 07 Jan 2008 10:00:00 +0000\r\nContent-Type: text/plain\r\n\r\n"
      "RegNow OrderID: 4711\r\nProduct Name: Tool\r\nItem #: T-1\r\nTotal: $10.00\r\nAffiliate: Partner (p1)\r\n"
      "\r\n*** Purchaser Information ***\r\nFirst Name: Lena\r\nLast Name: Berg\r\n"
      "Email Address: lena@buyer.example\r\n\r\n";
  mail::MimeMessage m;
  ASSERT_TRUE(m.ReadBytes(message));
  // r.mail is the index of the filed mail in ws->mails and is negative when filing failed.
  const book::FilingResult r = filer.MessageMail(m, mail::kFolderReceived);
  ASSERT_GE(r.mail, 0);
  ASSERT_EQ(ws->orders.size(), 1u);
  // The data fields are indexed by the kind constants minus 1; the first and last name lines join
  // into "Lena Berg".
  EXPECT_EQ(ws->orders[0].data[store::kName - 1], "Lena Berg");
  EXPECT_EQ(ws->mails[r.mail].order, 0);
  EXPECT_EQ(ws->goods2.size(), 1u);
  EXPECT_EQ(ws->affiliates.size(), 1u);
  // Each count reads the file itself, showing that each of the four records was written when the
  // mail was filed.
  EXPECT_EQ(OnDisk<store::TOrders>(store::kKindOrder), 1);
  EXPECT_EQ(OnDisk<store::TUsers>(store::kKindUser), 1);
  EXPECT_EQ(OnDisk<store::TGoods2>(store::kKindGood2), 1);
  EXPECT_EQ(OnDisk<store::TAffiliates>(store::kKindAffiliate), 1);
}

}  // namespace
}  // namespace vondrel::core
