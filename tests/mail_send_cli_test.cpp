// vondrel-cli mail send against an aiosmtpd server: each outbox mail's
// result printed, sent mails moved to the sent folder, a refused one left
// in the outbox with the server's reply and the exit code 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_table.h"
#include "testing/run_program.h"
#include "testing/smtp_peer.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel {
namespace {

using testing::TempDir;

// Opens the mail files for writing, stores one outbox mail and returns CreateMail's result, the
// new mail's index. The date is 46000 plus the number of mails already stored, so it grows by one
// with each call.
int32_t AddOutboxMail(const std::string& folder, const std::string& from, const std::string& to,
                      const std::string& subject, bool hold = false) {
  mail::MailFiles t(folder);
  t.Load();
  EXPECT_TRUE(t.Open());
  store::TMails m;
  m.date = 46000 + static_cast<double>(t.mails.size());
  m.folder = m.homeFolder = mail::kFolderCreated;
  m.hold = hold ? 1 : 0;
  // Passing nullptr makes ParseLink return the single link, used as the sender; with a vector, the
  // links are added to the recipients.
  m.fromLink = mail::ParseLink(t.store, from, nullptr);
  mail::ParseLink(t.store, to, &m.toLinks);
  m.subject = subject;
  m.body = RU("Текст письма");
  return mail::CreateMail(t.store, m, -1, -1, RU("Письмо"), -1);
}

TEST(MailSendCli, SendsTheOutboxAndPrintsEachMailsResult) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  if (!testing::SmtpPeer::Installed()) GTEST_SKIP() << "aiosmtpd is not installed (Debian package python3-aiosmtpd)";
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  testing::SmtpPeer server({"--refuse", "no@y.ru"});
  ASSERT_TRUE(server.started());
  const std::string data = dir.file("Data/");
  std::filesystem::create_directories(data);
  testing::ProgramRun r =
      testing::RunProgram(cli,
                          {"--data", data, "mail", "account", "add", "Shop", "--pop", "127.0.0.1:1", "--smtp",
                           server.host(), "--user", "alice", "--email", "shop@x.ru"},
                          "pw-1\n");
  ASSERT_EQ(r.code, 0) << r.err;

  // Mail 0 is a normal mail, mail 1 is held, and mail 2 comes from an address that no account has.
  EXPECT_EQ(AddOutboxMail(data, RU("Магазин <shop@x.ru>"), "anna@y.ru", RU("Счет")), 0);
  EXPECT_EQ(AddOutboxMail(data, "shop@x.ru", "anna@y.ru", "later", true), 1);
  EXPECT_EQ(AddOutboxMail(data, "other@x.ru", "anna@y.ru", "stranger"), 2);
  r = testing::RunProgram(cli, {"--data", data, "mail", "send"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Held mails and mails with no account are reported but do not fail the run, so the exit code
  // stays 0 and only mail 0 reaches the server.
  EXPECT_EQ(r.out, "0\tsent\n1\theld\n2\tno account for other@x.ru\n");
  ASSERT_EQ(server.Messages(), 1);
  // The subject stored in Windows-1251 arrives at the server as "Счет" again.
  EXPECT_EQ(testing::ReadMailFile(server.MessagePath(1)).subject, "Счет");

  // Only the refused mail fails: the exit code is 1 and its line carries the server's 550 reply.
  EXPECT_EQ(AddOutboxMail(data, "shop@x.ru", "no@y.ru", "refused"), 3);
  r = testing::RunProgram(cli, {"--data", data, "mail", "send"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("3\tfailed: 550 5.1.1 <no@y.ru>: recipient refused\n"), std::string::npos) << r.out;
  // The account password is printed in neither output stream.
  EXPECT_EQ(r.out.find("pw-1"), std::string::npos);
  EXPECT_EQ(r.err.find("pw-1"), std::string::npos);

  r = testing::RunProgram(cli, {"--data", data, "mail", "list", "--folder", "1"});
  // Folder 1 holds only the sent mail 0.
  EXPECT_EQ(testing::CountOccurrences(r.out, "\n"), 1u) << r.out;
  EXPECT_NE(r.out.find("Счет"), std::string::npos) << r.out;
  r = testing::RunProgram(cli, {"--data", data, "mail", "list", "--folder", "2"});
  // The held, stranger and refused mails, three in all, stay in folder 2.
  EXPECT_EQ(testing::CountOccurrences(r.out, "\n"), 3u) << r.out;
  EXPECT_NE(r.out.find("refused"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vondrel
