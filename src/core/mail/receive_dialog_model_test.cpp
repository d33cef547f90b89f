/*
 * Drives the receive dialog model through real receiving runs against a local POP3 server. The
 * fixture's Run hooks the model into the header preview: each listed message becomes a row through
 * Add, the test body edits the marks, and Choices() goes back as the run's decisions. Filed
 * subjects are collected through the filing callback, so each test checks what the marks made the
 * run fetch, delete or leave on the server.
 */
#include "core/mail/receive_dialog_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "book/book_icons.h"
#include "mail/links.h"
#include "mail/mime_message.h"
#include "mail/test_store.h"
#include "testing/pop3_server.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::core {
namespace {

using testing::Pop3Server;
using testing::TempDir;

constexpr char kUser[] = "alice";
constexpr char kPassword[] = "s3cret-pw";

// Builds a small message whose body repeats the subject; the sender is a parameter so a test can
// give an encoded-word display name.
std::string Message(const std::string& subject, const std::string& from = "Bob <bob@example.com>") {
  return "From: " + from + "\r\nTo: alice@example.com\r\nDate: Tue, 14 Dec 2004 10:20:30 +0300\r\nSubject: " +
         subject + "\r\n\r\nbody of " + subject + "\r\n";
}

class ReceiveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skips rather than fails when no POP3 server can be run locally.
    if (!Pop3Server::Installed()) GTEST_SKIP() << "dovecot is not installed (Debian package dovecot-pop3d)";
    server = std::make_unique<Pop3Server>(dir.file("server/"), kUser, kPassword);
    ASSERT_TRUE(server->started()) << server->why();
    std::filesystem::create_directories(dir.file("temp"));
    options.tempFolder = dir.file("temp/");
    store::TDownloads a;
    a.inUse = a.receive = 1;
    a.name = "Shop";
    a.email = "alice@example.com";
    a.pop = server->host();
    a.user = kUser;
    a.password = kPassword;
    // One account, in use and receiving, so index 0 of t.accounts is what each run passes to
    // ReceiveMail.
    t.accounts = {a};
    mail::InitMime();
  }

  // Runs the account with the header preview: every listed message goes
  // into the model, `choose` edits the marks, the model's choices go back.
  ReceiveResult Run(const std::function<void(ReceiveDialogModel&)>& choose) {
    // The account index arrives as size_t and is narrowed to the row's int32_t account field.
    options.listed = [&](size_t account, const ListedMessage& m) { model.Add(static_cast<int32_t>(account), m); };
    options.choose = [&](size_t, std::vector<MessageChoice>& choices) {
      choose(model);
      // The choices ReceiveMail prefilled are replaced wholesale by the model's, one per row in
      // list order; returning true lets the run go on.
      choices = model.Choices();
      return true;
    };
    const FileMessage file = [&](const std::string& path) {
      mail::MimeMessage m;
      if (!m.ReadFile(path)) return false;
      filed.push_back(m.Header("Subject"));
      return true;
    };
    return ReceiveMail(t.accounts, {0}, options, file, {}, cancel);
  }

  TempDir dir;
  std::unique_ptr<Pop3Server> server;
  mail::testing::TestStore t;
  book::ClientFolders folders;
  book::ClientBook clients{t.store, folders};
  ReceiveDialogModel model{t.store, clients};
  ReceiveOptions options;
  std::vector<std::string> filed;
  std::atomic<bool> cancel{false};
};

TEST_F(ReceiveDialog, EachMessageGetsWhatItsMarksSay) {
  // Row by row: get only, delete only, both, neither.
  server->AddMessage("1.m", Message("get-only"));
  server->AddMessage("2.m", Message("delete-only"));
  server->AddMessage("3.m", Message("both"));
  server->AddMessage("4.m", Message("skip"));
  // After the toggles only rows 0 and 2 keep their get mark, so two subjects are filed, and rows 1
  // and 2 keep delete, so two deletions are sent; row 1 alone is deleted unread, which is what
  // AsksDeleteUnread reports.
  bool asked = false;
  const ReceiveResult r = Run([&](ReceiveDialogModel& m) {
    ASSERT_EQ(m.size(), 4u);
    EXPECT_FALSE(m.AsksDeleteUnread()) << "every mark starts set";
    EXPECT_TRUE(m.Toggle(0, kRecvDelete));
    EXPECT_TRUE(m.Toggle(1, kRecvGet));
    EXPECT_TRUE(m.Toggle(3, kRecvGet));
    EXPECT_TRUE(m.Toggle(3, kRecvDelete));
    // A click on a column without a check box changes nothing and reports false.
    EXPECT_FALSE(m.Toggle(2, kRecvSubject));
    asked = m.AsksDeleteUnread();
  });
  EXPECT_TRUE(asked) << "row 2 is deleted without being got";
  EXPECT_EQ(filed, (std::vector<std::string>{"get-only", "both"}));
  ASSERT_EQ(r.accounts.size(), 1u);
  EXPECT_EQ(r.accounts[0].deleted, 2);
  EXPECT_EQ(r.statusText, RU("Получение почты завершено")) << r.accounts[0].status.text;

  // What stays on the server is listed again by the next run.
  model.Clear();
  filed.clear();
  // No uid file is set here, so nothing is remembered; with every delete mark cleared, the two
  // surviving messages are only fetched and both remain.
  Run([](ReceiveDialogModel& m) {
    for (size_t i = 0; i < m.size(); ++i) m.Toggle(i, kRecvDelete);
  });
  EXPECT_EQ(filed, (std::vector<std::string>{"get-only", "skip"}));
  EXPECT_EQ(server->Messages(), 2u);
}

TEST_F(ReceiveDialog, RowsShowDateSenderClientSizeAndAccount) {
  const int32_t client = clients.CreateUser(false, "bob@example.com", -1);
  ASSERT_GE(client, 0);
  t.users[static_cast<size_t>(client)].group = 1;
  server->AddMessage("1.m", Message("=?koi8-r?B?8NLJ18XU?=", "=?koi8-r?B?8NLJ18XU?= <bob@example.com>"));
  Run([&](ReceiveDialogModel& m) {
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m.list()[0].client, client);
    EXPECT_EQ(m.ClientIcon(0), book::kIconGroupBase + 1);
    EXPECT_EQ(m.Text(0, kRecvSubject), "=?koi8-r?B?8NLJ18XU?=") << "the subject stays undecoded";
    EXPECT_EQ(m.Text(0, kRecvFrom), RU("Привет <bob@example.com>"));
    EXPECT_FALSE(m.Text(0, kRecvDate).empty());
    EXPECT_EQ(m.Text(0, kRecvDate).size(), 16u);  // dd.mm.yyyy hh:nn
    // The server column is the account name, four spaces, then its address in parentheses.
    EXPECT_EQ(m.Text(0, kRecvServer), "Shop    (alice@example.com)");
    EXPECT_FALSE(m.Text(0, kRecvSize).empty());
    EXPECT_TRUE(m.Checked(0, kRecvGet));
    EXPECT_TRUE(m.Checked(0, kRecvDelete));
    m.Toggle(0, kRecvGet);
    m.Toggle(0, kRecvDelete);
  });
  EXPECT_TRUE(filed.empty());
  EXPECT_EQ(server->Messages(), 1u);
}

TEST_F(ReceiveDialog, ChooseSayingNoEndsTheRunAsCancelled) {
  server->AddMessage("1.m", Message("one"));
  options.listed = [](size_t, const ListedMessage&) {};
  // Preview returns false, so the run is marked cancelled before any fetch or DELE; the model
  // takes no part.
  options.choose = [](size_t, std::vector<MessageChoice>&) { return false; };
  const ReceiveResult r = ReceiveMail(t.accounts, {0}, options, [](const std::string&) { return true; }, {}, cancel);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(server->Messages(), 1u);
}

}  // namespace
}  // namespace vondrel::core
