/*
 * Tests EML import through a batch, the read-receipt offer, and the deferral of batch work until a
 * checkpoint. The tests use test stores, temporary files and a scripted interface that records
 * every message box shown.
 */
#include "core/mail/mail_runs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "mail/mail_table.h"
#include "mail/mime_message.h"
#include "mail/test_store.h"
#include "store/kinds.h"
#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::core {
namespace {

using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

// Three files, the second one missing: the other two are filed into sent,
// named once, and deleted only because they were filed.
TEST(ImportEml, UnreadableFileIsNamedAndOnlyFiledFilesAreDeleted) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("data"));
  mail::InitMime();
  mail::testing::TestStore t(dir.file("data/"), dir.path());
  book::ClientFolders folders;
  book::ClientBook clients(t.store, folders);
  book::MailFiler filer(clients);
  vondrel::testing::ScriptedUi ui;
  const std::string mailText =
      "From: Shop <shop@example.com>\r\nTo: Bob <bob@example.com>\r\nSubject: sent\r\n"
      "Disposition-Notification-To: shop@example.com\r\n\r\nbody\r\n";
  WriteAll(dir.file("a.eml"), mailText);
  WriteAll(dir.file("c.eml"), mailText);
  std::vector<book::EmlImport> r;
  {
    // The batch has no record stores and a size of 1; the final Checkpoint inside ImportEml runs
    // the queued deletions.
    FilingBatch batch(t.store, {}, 1);
    // b.eml is never written, so its import fails while the other two still go through.
    r = ImportEml(filer, batch, ui, {dir.file("a.eml"), dir.file("b.eml"), dir.file("c.eml")}, mail::kFolderSent, true);
  }
  ASSERT_EQ(r.size(), 3u);
  EXPECT_GE(r[0].mail, 0);
  EXPECT_EQ(r[1].mail, -1);
  EXPECT_GE(r[2].mail, 0);
  // ScriptedUi records each box with its kind prefix, and the file appears by name without its
  // folder.
  EXPECT_EQ(ui.shown, std::vector<std::string>{"OK: " + RU("Ошибка при открытии файла: ") + "b.eml"});
  EXPECT_FALSE(std::filesystem::exists(dir.file("a.eml")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("c.eml")));
  for (int32_t m : {r[0].mail, r[2].mail}) {
    EXPECT_EQ(t.mails[static_cast<size_t>(m)].homeFolder, mail::kFolderSent);
    EXPECT_EQ(t.mails[static_cast<size_t>(m)].unread, 1);
  }
}

TEST(OfferReadReceipt, AskedForAReceivedMailAndPreparedForTheSender) {
  mail::testing::TestStore t;
  t.links = {{1, "Bob", "bob@example.com", -1}, {1, "", "shop@example.com", -1}};
  store::TDownloads account;
  account.inUse = 1;
  account.email = "shop@example.com";
  account.identity = 5;
  t.accounts = {account};
  store::TMails m;
  m.inUse = 1;
  m.subject = "Hello";
  m.fromLink = 0;
  m.toLinks = {1};
  t.mails = {m};
  vondrel::testing::ScriptedUi ui;
  std::vector<mail::ComposeRequest> opened;
  const auto open = [&](const mail::ComposeRequest& c) { opened.push_back(c); };
  // Mail 0, client 3, no receipt asked.
  book::FilingResult r{0, 3, false};
  OfferReadReceipt(t.store, ui, r, open);
  EXPECT_TRUE(ui.shown.empty()) << "no receipt asked: no question";
  r.askReceipt = true;
  OfferReadReceipt(t.store, ui, r, open);  // answered No
  EXPECT_TRUE(opened.empty());
  // From here the question is answered Yes, so the prepared receipt reaches `open`.
  ui.Answer(util::Answer::Yes);
  OfferReadReceipt(t.store, ui, r, open);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].mail, -3);
  EXPECT_EQ(opened[0].client, 3);
  // The recipient is the mail's sender, link 0, in header form.
  EXPECT_EQ(opened[0].recipient, "Bob <bob@example.com>");
  // Identity 5 comes from the account whose address is link 1, the mail's first recipient.
  EXPECT_EQ(opened[0].senderLink, 5);
  EXPECT_EQ(opened[0].kind, RU("Подтверждение о прочтении"));
  EXPECT_EQ(opened[0].body.rfind(RU("Ваше письмо получено:"), 0), 0u) << opened[0].body;
}

// Files wait for their batch: with deletion asked, nothing is deleted
// before the checkpoint that puts the filed mails on the disk.
TEST(FilingBatch, DeferredWorkWaitsForTheCheckpoint) {
  mail::testing::TestStore t;
  int done = 0;
  // With an empty store list, only the counting and the deferred work are exercised.
  FilingBatch batch(t.store, {}, 3);
  batch.AfterDisk([&] { ++done; });
  batch.Filed();
  batch.Filed();
  EXPECT_EQ(done, 0);
  batch.Filed();  // the third: a checkpoint
  EXPECT_EQ(done, 1);
  // A checkpoint resets the waiting count.
  EXPECT_EQ(batch.waiting(), 0);
}

}  // namespace
}  // namespace vondrel::core
