// vondrel-cli mail account add and mail receive against a Dovecot POP3
// server: messages filed into the data folder, deleted on the server only
// with --delete, a refused login named with its exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testing/pop3_server.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

using testing::TempDir;

TEST(MailReceiveCli, AddsAnAccountAndReceivesItsMail) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  // Without a dovecot installation there is no POP3 server to run, so the test is skipped.
  if (!testing::Pop3Server::Installed()) GTEST_SKIP() << "dovecot is not installed (Debian package dovecot-pop3d)";
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  testing::Pop3Server server(dir.file("server/"), "alice", "pw-1");
  ASSERT_TRUE(server.started()) << server.why();
  // Only the first message carries a Date header; its day shows up in the listing at the end.
  server.AddMessage("1.m", "From: Ivan <ivan@x.ru>\r\nTo: alice@y.ru\r\nSubject: First\r\n"
                           "Date: Tue, 14 Dec 2004 10:20:30 +0000\r\n\r\nhello\r\n");
  server.AddMessage("2.m", "From: anna@y.ru\r\nTo: alice@y.ru\r\nSubject: Second\r\n\r\nbye\r\n");
  const std::string data = dir.file("Data");
  std::filesystem::create_directories(data);
  // Adding "Work" again replaces that account; the password is read from stdin.
  const auto add = [&](const std::string& password) {
    return testing::RunProgram(cli,
                               {"--data", data, "mail", "account", "add", "Work", "--pop", server.host(), "--smtp",
                                "127.0.0.1:25", "--user", "alice", "--email", "alice@y.ru"},
                               password + "\n");
  };

  // Adding the account with a wrong password still succeeds, so the login is checked only when
  // receiving.
  testing::ProgramRun r = add("wrong");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Work added\n");
  r = testing::RunProgram(cli, {"--data", data, "mail", "receive"});
  EXPECT_EQ(r.code, 1);
  // The server's -ERR reply is shown, but the password itself must not appear in stderr.
  EXPECT_NE(r.err.find("-ERR"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("wrong"), std::string::npos) << r.err;

  r = add("pw-1");
  EXPECT_EQ(r.out, "Work changed\n");
  r = testing::RunProgram(cli, {"--data", data, "mail", "receive", "Work"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The tab-separated summary is host, listed, filed, deleted and failed; without --delete both
  // messages stay on the server.
  EXPECT_EQ(r.out, server.host() + "\t2 listed\t2 filed\t0 deleted\t0 failed\n");
  EXPECT_EQ(server.Messages(), 2u);

  // With no account named, mail is received for every account; --delete removes both messages on
  // the server.
  r = testing::RunProgram(cli, {"--data", data, "mail", "receive", "--delete"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(server.Messages(), 0u);

  r = testing::RunProgram(cli, {"--data", data, "mail", "list"});
  // Each subject appears twice because both successful receive runs filed the two messages.
  EXPECT_EQ(testing::CountOccurrences(r.out, "First"), 2u) << r.out;
  EXPECT_EQ(testing::CountOccurrences(r.out, "Second"), 2u) << r.out;
  EXPECT_NE(r.out.find("0\t0\t2004-12-14"), std::string::npos) << r.out;

  // Naming an account that does not exist fails with code 1.
  r = testing::RunProgram(cli, {"--data", data, "mail", "receive", "Nobody"});
  EXPECT_EQ(r.code, 1);
}

}  // namespace
}  // namespace vondrel
