// The SMTP client against a real server (aiosmtpd, tests/peers/smtp_server.py).
#include "net/smtp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "testing/file_fixtures.h"
#include "testing/peer_process.h"
#include "testing/smtp_peer.h"
#include "testing/temp_dir.h"

namespace vondrel::net {
namespace {

using testing::TempDir;

using testing::SmtpPeer;

// Each test is skipped rather than failed where aiosmtpd is missing, so the suite still runs
// without the Python peer.
#define NEED_PEER()                                                                                  \
  if (!SmtpPeer::Installed()) GTEST_SKIP() << "aiosmtpd is not installed (Debian package python3-aiosmtpd)"

// The body has a lone "." line and a line starting with "..". SMTP ends DATA at a lone ".", so the
// exact-bytes check below passes only if the dots are stuffed on sending and unstuffed by the
// server.
const char kMessage[] = "From: a@x.ru\r\nTo: b@y.ru\r\nSubject: t\r\n\r\nline\r\n.\r\n..two\r\nend\r\n";

TEST(SmtpClient, SendsMessagesOverOneLoggedInConnection) {
  NEED_PEER();
  SmtpPeer server;
  ASSERT_TRUE(server.started());
  TempDir dir;
  testing::WriteAll(dir.file("m"), kMessage);
  SmtpClient smtp;
  std::atomic<bool> cancel{false};
  smtp.Connect(server.host(), "alice", "pw-1");
  // Two recipients in one message: each needs its own RCPT TO, and both must show in Envelope(1).
  NetStatus s = smtp.Send("a@x.ru", {"b@y.ru", "c@z.ru"}, dir.file("m"), cancel);
  ASSERT_TRUE(s.ok()) << s.text;
  // The session stays connected between messages. The single AuthLog line below shows the second
  // Send reused the same login.
  EXPECT_TRUE(smtp.connected());
  s = smtp.Send("a@x.ru", {"d@y.ru"}, dir.file("m"), cancel);
  ASSERT_TRUE(s.ok()) << s.text;
  smtp.Disconnect();
  EXPECT_EQ(testing::ReadAll(server.MessagePath(1)), kMessage);
  // Envelopes are numbered from 1 in arrival order, with the sender first and then the recipients.
  EXPECT_EQ(server.Envelope(1), (std::vector<std::string>{"a@x.ru", "b@y.ru", "c@z.ru"}));
  EXPECT_EQ(server.Envelope(2), (std::vector<std::string>{"a@x.ru", "d@y.ru"}));
  // One login, by AUTH LOGIN, for both messages.
  EXPECT_EQ(server.AuthLog(), "LOGIN alice ok\n");
}

TEST(SmtpClient, FailuresCarryTheServersReplyAndNeverThePassword) {
  NEED_PEER();
  SmtpPeer server({"--refuse", "no@y.ru", "--drop", "drop@y.ru"});
  ASSERT_TRUE(server.started());
  TempDir dir;
  testing::WriteAll(dir.file("m"), kMessage);
  struct Case {
    const char* name;
    std::string host, password, sender;
    std::vector<std::string> to;
    NetError error;
    // A piece the status text must contain. An empty string matches any text, since find("") is 0.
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
    // "secret-9" appears only in the refused-login case, where the server's 535 reply becomes the
    // text; the password must still be absent.
    EXPECT_EQ(s.text.find(c.password), std::string::npos) << c.name << ": " << s.text;
    // Messages() counts every message the server took across all cases. It stays 0 only if no case
    // delivered anything, including the one whose recipient carries CR LF and an RSET.
    EXPECT_EQ(server.Messages(), 0) << c.name;
  }
}

TEST(SmtpClient, RefusesAServerWhoseCertificateItCannotVerify) {
  NEED_PEER();
  TempDir keys;
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout " +
                           keys.file("key.pem") + " -out " + keys.file("cert.pem") + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl cannot make a certificate";
  SmtpPeer server({"--tls", keys.file("cert.pem"), keys.file("key.pem")});
  ASSERT_TRUE(server.started());
  TempDir dir;
  testing::WriteAll(dir.file("m"), kMessage);
  SmtpClient smtp;
  std::atomic<bool> cancel{false};
  smtp.Connect(server.host(), "alice", "pw-1");
  const NetStatus s = smtp.Send("a@x.ru", {"b@y.ru"}, dir.file("m"), cancel);
  // A failed certificate check counts as Unreachable, like other TLS failures.
  EXPECT_EQ(s.error, NetError::Unreachable) << s.text;
  EXPECT_EQ(server.Messages(), 0);
  EXPECT_EQ(server.AuthLog(), "");  // no login in the clear after STARTTLS failed
}

TEST(EnvelopeAddress, TakesPlainAddressesOnly) {
  // Dots, "+" and several domain labels are accepted.
  for (const char* good : {"a@b.ru", "first.last+tag@mail.example.com"}) EXPECT_TRUE(EnvelopeAddress(good)) << good;
  // Rejected, in order: empty, no "@", "@" first, "@" last, a blank, trailing CR LF, angle
  // brackets, a comma, and a byte outside ASCII.
  for (const char* bad : {"", "a", "@b.ru", "a@", "a b@c.ru", "a@b.ru\r\n", "<a@b.ru>", "a@b.ru,c@d.ru",
                          "\xe8@b.ru"})
    EXPECT_FALSE(EnvelopeAddress(bad)) << bad;
}

}  // namespace
}  // namespace vondrel::net
