// The SMTP client against a real server (aiosmtpd, tests/peers/smtp_server.py).
#include "net/smtp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "testing/file_fixtures.h"
#include "testing/peer_process.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel::net {
namespace {

using testing::TempDir;

bool PeerInstalled() { return std::system("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null") == 0; }

struct SmtpPeer {
  explicit SmtpPeer(std::vector<std::string> options = {}) {
    std::vector<std::string> args{dir.path(), "alice", "pw-1"};
    args.insert(args.end(), options.begin(), options.end());
    peer = std::make_unique<testing::PeerProcess>("smtp_server.py", args);
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(peer->port()); }
  std::string file(const std::string& name) const { return dir.file(name); }
  bool has(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }
  TempDir dir;
  std::unique_ptr<testing::PeerProcess> peer;
};

#define NEED_PEER()                                                                                  \
  if (!PeerInstalled()) GTEST_SKIP() << "aiosmtpd is not installed (Debian package python3-aiosmtpd)"

const char kMessage[] = "From: a@x.ru\r\nTo: b@y.ru\r\nSubject: t\r\n\r\nline\r\n.\r\n..two\r\nend\r\n";

TEST(SmtpClient, SendsMessagesOverOneLoggedInConnection) {
  NEED_PEER();
  SmtpPeer server;
  ASSERT_GT(server.peer->port(), 0);
  TempDir dir;
  testing::WriteAll(dir.file("m"), kMessage);
  SmtpClient smtp;
  std::atomic<bool> cancel{false};
  smtp.Connect(server.host(), "alice", "pw-1");
  NetStatus s = smtp.Send("a@x.ru", {"b@y.ru", "c@z.ru"}, dir.file("m"), cancel);
  ASSERT_TRUE(s.ok()) << s.text;
  EXPECT_TRUE(smtp.connected());
  s = smtp.Send("a@x.ru", {"d@y.ru"}, dir.file("m"), cancel);
  ASSERT_TRUE(s.ok()) << s.text;
  smtp.Disconnect();
  EXPECT_EQ(testing::ReadAll(server.file("1.eml")), kMessage);
  EXPECT_EQ(testing::ReadAll(server.file("1.rcpt")), "a@x.ru\nb@y.ru\nc@z.ru\n");
  EXPECT_EQ(testing::ReadAll(server.file("2.rcpt")), "a@x.ru\nd@y.ru\n");
  // One login, by AUTH LOGIN, for both messages.
  EXPECT_EQ(testing::ReadAll(server.file("auth.log")), "LOGIN alice ok\n");
}

TEST(SmtpClient, FailuresCarryTheServersReplyAndNeverThePassword) {
  NEED_PEER();
  SmtpPeer server({"--refuse", "no@y.ru", "--drop", "drop@y.ru"});
  ASSERT_GT(server.peer->port(), 0);
  TempDir dir;
  testing::WriteAll(dir.file("m"), kMessage);
  struct Case {
    const char* name;
    std::string host, password, sender;
    std::vector<std::string> to;
    NetError error;
    const char* text;
  } cases[] = {
      {"refused login", server.host(), "secret-9", "a@x.ru", {"b@y.ru"}, NetError::Login, "535"},
      {"refused recipient", server.host(), "pw-1", "a@x.ru", {"b@y.ru", "no@y.ru"}, NetError::Transfer, "550"},
      {"dropped connection", server.host(), "pw-1", "a@x.ru", {"drop@y.ru"}, NetError::Unreachable, ""},
      {"nobody listening", "127.0.0.1:" + std::to_string(testing::UnusedPort()), "pw-1", "a@x.ru", {"b@y.ru"},
       NetError::Unreachable, ""},
      {"command in an address", server.host(), "pw-1", "a@x.ru", {"b@y.ru>\r\nRSET\r\nRCPT TO:<c@y.ru"},
       NetError::BadAddress, "recipient"},
      {"command in the sender", server.host(), "pw-1", "a@x.ru> X", {"b@y.ru"}, NetError::BadAddress, "sender"},
      {"no recipient", server.host(), "pw-1", "a@x.ru", {}, NetError::BadAddress, "no recipient"},
  };
  for (const Case& c : cases) {
    SmtpClient smtp;
    std::atomic<bool> cancel{false};
    smtp.Connect(c.host, "alice", c.password);
    const NetStatus s = smtp.Send(c.sender, c.to, dir.file("m"), cancel);
    EXPECT_EQ(s.error, c.error) << c.name << ": " << s.text;
    EXPECT_NE(s.text.find(c.text), std::string::npos) << c.name << ": " << s.text;
    EXPECT_EQ(s.text.find(c.password), std::string::npos) << c.name << ": " << s.text;
    EXPECT_FALSE(server.has("1.eml")) << c.name;
  }
}

TEST(SmtpClient, RefusesAServerWhoseCertificateItCannotVerify) {
  NEED_PEER();
  TempDir keys;
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " +
                           keys.file("key.pem") + " -out " + keys.file("cert.pem") + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate";
  SmtpPeer server({"--tls", keys.file("cert.pem"), keys.file("key.pem")});
  ASSERT_GT(server.peer->port(), 0);
  TempDir dir;
  testing::WriteAll(dir.file("m"), kMessage);
  SmtpClient smtp;
  std::atomic<bool> cancel{false};
  smtp.Connect(server.host(), "alice", "pw-1");
  const NetStatus s = smtp.Send("a@x.ru", {"b@y.ru"}, dir.file("m"), cancel);
  EXPECT_EQ(s.error, NetError::Unreachable) << s.text;
  EXPECT_FALSE(server.has("1.eml"));
  EXPECT_FALSE(server.has("auth.log"));  // no login in the clear after STARTTLS failed
}

TEST(EnvelopeAddress, TakesPlainAddressesOnly) {
  for (const char* good : {"a@b.ru", "first.last+tag@mail.example.com"}) EXPECT_TRUE(EnvelopeAddress(good)) << good;
  for (const char* bad : {"", "a", "@b.ru", "a@", "a b@c.ru", "a@b.ru\r\n", "<a@b.ru>", "a@b.ru,c@d.ru",
                          "\xe8@b.ru"})
    EXPECT_FALSE(EnvelopeAddress(bad)) << bad;
}

}  // namespace
}  // namespace vondrel::net
