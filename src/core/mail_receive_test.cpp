/*
 * Exercises ReceiveMail against a local POP3 server, with a uid file in the test folder. The tests
 * cover filing and deleting only when asked, a failing account not stopping the next, refused
 * filing keeping the message, a connection dropped mid-fetch or before QUIT, and STLS certificate
 * checks. Run receives every account ReceivingAccounts picks and files each message by parsing it
 * and recording its subject; the optional `also` callback decides whether that filing succeeds.
 * Within one test, subjects and the uid file persist across runs.
 */
#include "core/mail_receive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "mail/mime_message.h"
#include "testing/peer_process.h"
#include "testing/pop3_server.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::core {
namespace {

using testing::Pop3Server;
using testing::TempDir;

constexpr char kUser[] = "alice";
constexpr char kPassword[] = "s3cret-pw";

// Each body line is at most 998 characters plus CRLF; with the default 10 bytes the body is one
// 10-character line, 12 bytes in all.
std::string Message(const std::string& subject, size_t bodyBytes = 10) {
  std::string body;
  const std::string line(998, 'x');
  while (body.size() < bodyBytes) body += line.substr(0, std::min<size_t>(998, bodyBytes - body.size())) + "\r\n";
  return "From: Bob <bob@example.com>\r\nTo: alice@example.com\r\nSubject: " + subject + "\r\n\r\n" + body;
}

// inUse and receive are both set so ReceivingAccounts selects it; a wrong password or unreachable
// host makes the account fail.
store::TDownloads Account(const std::string& pop, const std::string& password = kPassword) {
  store::TDownloads a;
  a.inUse = 1;
  a.receive = 1;
  a.pop = pop;
  a.user = kUser;
  a.password = password;
  return a;
}

class MailReceive : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Pop3Server::Installed()) GTEST_SKIP() << "dovecot is not installed (Debian package dovecot-pop3d)";
    server = std::make_unique<Pop3Server>(dir.file("server/"), kUser, kPassword);
    ASSERT_TRUE(server->started()) << server->why();
    std::filesystem::create_directories(dir.file("temp"));
    options.tempFolder = dir.file("temp/");
    options.uidFile = dir.file("uids.txt");
  }
  // Receives the accounts with a filing step that parses each message and
  // keeps its subject; `also` runs after each filing.
  ReceiveResult Run(const std::vector<store::TDownloads>& accounts, const std::function<bool()>& also = {}) {
    mail::InitMime();
    const FileMessage file = [&](const std::string& path) {
      mail::MimeMessage m;
      if (!m.ReadFile(path)) return false;
      subjects.push_back(m.Header("Subject"));
      // Returning false from `also` makes ReceiveMail count the message as failed and leave it on
      // the server, even though it parsed.
      return also ? also() : true;
    };
    return ReceiveMail(accounts, ReceivingAccounts(accounts), options, file, {}, cancel);
  }
  TempDir dir;
  std::unique_ptr<Pop3Server> server;
  ReceiveOptions options;
  std::vector<std::string> subjects;
  std::atomic<bool> cancel{false};
};

TEST_F(MailReceive, FilesEveryMessageAndDeletesOnlyWhenAsked) {
  server->AddMessage("1.m", Message("one"));
  server->AddMessage("2.m", Message("two"));
  ReceiveResult r = Run({Account(server->host())});
  EXPECT_EQ(subjects, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(r.statusText, RU("Получение почты завершено")) << r.accounts[0].status.text;
  EXPECT_EQ(server->Messages(), 2u);

  // Nothing was deleted by the first run, so both messages are fetched again, and a DELE follows
  // each filing; QUIT carries them out.
  options.deleteOnServer = true;
  subjects.clear();
  r = Run({Account(server->host())});
  EXPECT_EQ(subjects.size(), 2u) << "a message left on the server is filed again";
  ASSERT_EQ(r.accounts.size(), 1u);
  EXPECT_EQ(r.accounts[0].deleted, 2);
  EXPECT_EQ(server->Messages(), 0u);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("temp"))) << "fetched files are removed";

  // The server list is now empty, so no account clears noMail and the run reports no new mail.
  r = Run({Account(server->host())});
  EXPECT_EQ(r.statusText, RU("Новых писем нет"));
}

TEST_F(MailReceive, AFailedAccountIsListedAndTheNextStillReceives) {
  server->AddMessage("1.m", Message("one"));
  std::vector<store::TDownloads> accounts = {Account(server->host(), "wrong"), Account(server->host())};
  accounts.push_back(Account("127.0.0.1:" + std::to_string(testing::UnusedPort())));
  const ReceiveResult r = Run(accounts);
  EXPECT_EQ(subjects, std::vector<std::string>{"one"});
  ASSERT_EQ(r.accounts.size(), 3u);
  EXPECT_EQ(r.accounts[0].status.error, net::NetError::Login);
  EXPECT_EQ(r.accounts[2].status.error, net::NetError::Unreachable);
  // Each failing account appends " host " to the list, so the two failures give "( " + first + "
  // " + second + " )", with two spaces between them; the first is the same server, failing on its
  // password.
  EXPECT_EQ(r.statusText, RU("Ошибки во время получения почты ( ") + server->host() + "  " + accounts[2].pop + " )");
}

TEST_F(MailReceive, FilingRefusedKeepsTheMessageOnTheServer) {
  server->AddMessage("1.m", Message("one"));
  server->AddMessage("2.m", Message("two"));
  options.deleteOnServer = true;
  // The filing callback sees subjects already pushed: the first message gives size 1 and is
  // accepted, the second gives 2 and is refused.
  const ReceiveResult r = Run({Account(server->host())}, [&] { return subjects.size() < 2; });
  EXPECT_TRUE(r.errors);
  EXPECT_EQ(r.accounts[0].filed, 1);
  EXPECT_EQ(r.accounts[0].failed, 1);
  EXPECT_TRUE(r.accounts[0].status.ok()) << "the account goes on";
  EXPECT_EQ(server->Messages(), 1u) << "the filed message went at QUIT, the other stays";
}

TEST_F(MailReceive, DroppedMidMessageFilesNothingAndFetchesAgain) {
  // 20 << 20 is 20 MiB, large enough that the server is stopped after the first MiB arrives, well
  // before the end.
  server->AddMessage("1.m", Message("big", 20u << 20));
  options.deleteOnServer = true;
  bool dropped = false;
  int64_t fileSize = 0;
  options.progress = [&](int32_t, int64_t received, int64_t) {
    fileSize = received;
    if (received > (1 << 20) && !dropped) {
      dropped = true;
      server->Stop();
    }
  };
  ReceiveResult r = Run({Account(server->host())});
  // Cleared so the hook does not stop the server again during the second run.
  options.progress = {};
  EXPECT_TRUE(dropped);
  EXPECT_TRUE(subjects.empty()) << r.accounts[0].status.text << " filed " << r.accounts[0].filed << " failed " << r.accounts[0].failed << " size " << fileSize;
  // Whether the fetch ends as a failed message or as an unreachable account, errors is set and
  // nothing is filed or deleted.
  EXPECT_TRUE(r.errors);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("temp")));

  // Without a QUIT no deletion was carried out, so the message is still there and is fetched
  // whole.
  ASSERT_TRUE(server->Start()) << server->why();
  EXPECT_EQ(server->Messages(), 1u);
  r = Run({Account(server->host())});
  EXPECT_EQ(subjects, std::vector<std::string>{"big"});
  EXPECT_EQ(server->Messages(), 0u);
}

TEST_F(MailReceive, ADeletionLostWithTheConnectionIsNotFiledTwice) {
  server->AddMessage("1.m", Message("one"));
  server->AddMessage("2.m", Message("two"));
  options.deleteOnServer = true;
  // The connection goes while the second message is filed: its DELE and
  // the QUIT never reach the server.
  Run({Account(server->host())}, [&] {
    // subjects is pushed before `also` runs, so size 2 means the second message was just filed;
    // its DELE then fails and the session ends without QUIT.
    if (subjects.size() == 2) server->Stop();
    return true;
  });
  ASSERT_TRUE(server->Start()) << server->why();
  EXPECT_EQ(server->Messages(), 2u);
  // Both ids were remembered at the session's final checkpoint (no checkpoint callback, batch not
  // reached), so this run deletes both without fetching; subjects is not cleared, so a size of 2
  // shows nothing was filed twice.
  const ReceiveResult r = Run({Account(server->host())});
  EXPECT_EQ(subjects.size(), 2u) << "each message filed once";
  EXPECT_EQ(r.accounts[0].deleted, 2);
  EXPECT_EQ(server->Messages(), 0u);
}

// A server that offers STLS: the session is encrypted and the server's
// certificate is checked; against another authority nothing is received
// and the error says why.
TEST(MailReceiveTls, StlsIsUsedAndTheCertificateChecked) {
  if (!Pop3Server::Installed()) GTEST_SKIP() << "dovecot is not installed (Debian package dovecot-pop3d)";
  TempDir dir;
  std::filesystem::create_directories(dir.file("certs/other"));
  std::string why;
  ASSERT_TRUE(testing::MakeTestCertificates(dir.file("certs/"), why)) << why;
  ASSERT_TRUE(testing::MakeTestCertificates(dir.file("certs/other/"), why)) << why;
  Pop3Server server(dir.file("server/"), kUser, kPassword, dir.file("certs/server.pem"), dir.file("certs/server.key"));
  ASSERT_TRUE(server.started()) << server.why();
  server.AddMessage("1.m", Message("secret"));
  std::atomic<bool> cancel{false};
  ReceiveOptions options;
  options.deleteOnServer = true;
  std::vector<std::string> filed;
  const FileMessage file = [&](const std::string& path) {
    filed.push_back(path);
    return true;
  };
  const std::vector<store::TDownloads> accounts = {Account(server.host())};

  // The server presents one certificate set while the client first trusts only the other
  // authority, so the STLS handshake must fail.
  options.caFile = dir.file("certs/other/ca.pem");
  ReceiveResult r = ReceiveMail(accounts, {0}, options, file, {}, cancel);
  EXPECT_TRUE(filed.empty());
  ASSERT_EQ(r.accounts.size(), 1u);
  EXPECT_EQ(r.accounts[0].status.error, net::NetError::Unreachable);
  EXPECT_NE(r.accounts[0].status.text.find("certificate"), std::string::npos) << r.accounts[0].status.text;
  EXPECT_EQ(r.accounts[0].status.text.find(kPassword), std::string::npos);
  EXPECT_EQ(server.Messages(), 1u);

  options.caFile = dir.file("certs/ca.pem");
  r = ReceiveMail(accounts, {0}, options, file, {}, cancel);
  EXPECT_EQ(filed.size(), 1u) << r.accounts[0].status.text;
  EXPECT_EQ(server.Messages(), 0u);
  // The server log shows a PLAIN login for the user inside a TLS session.
  EXPECT_NE(server.Log().find("user=<alice>, method=PLAIN"), std::string::npos) << server.Log();
  EXPECT_NE(server.Log().find(", TLS"), std::string::npos) << "the login went through STLS: " << server.Log();
}

}  // namespace
}  // namespace vondrel::core
