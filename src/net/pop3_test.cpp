/*
 * Tests POP3 reply parsing offline. Against a dovecot server started per test in a temporary
 * folder, it tests a whole session: listing, headers, fetching into files and deletion on QUIT,
 * plus a refused login and a large streamed message. Session tests are skipped when the server is
 * not installed.
 */
#include "net/pop3.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "testing/pop3_server.h"
#include "testing/temp_dir.h"

namespace vondrel::net {
namespace {

using testing::Pop3Server;
using testing::TempDir;

constexpr char kUser[] = "alice";
constexpr char kPassword[] = "s3cret-pw";

std::string Message(const std::string& subject, const std::string& body) {
  return "From: Bob <bob@example.com>\r\nTo: alice@example.com\r\nSubject: " + subject + "\r\n\r\n" + body;
}

TEST(Pop3List, JoinsSizesAndUidsSkippingJunk) {
  // Traced: "x 7" has a non-digit number, "3 -4" a negative size and the blank line no fields, so
  // entries 1, 2 and 4 remain. "9 nobody" matches no entry and "bad" has no space, so entry 4
  // keeps an empty uid.
  const std::vector<Pop3Entry> got =
      ParsePop3List("1 120\r\n2 5000\r\nx 7\r\n3 -4\r\n4 99 extra\r\n\r\n", "2 uid-b\r\n1 uid-a\r\n9 nobody\r\nbad\r\n");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].number, 1);
  EXPECT_EQ(got[0].size, 120);
  EXPECT_EQ(got[0].uid, "uid-a");
  EXPECT_EQ(got[1].uid, "uid-b");
  EXPECT_EQ(got[2].number, 4);
  EXPECT_EQ(got[2].uid, "");
}

class Pop3Session : public ::testing::Test {
 protected:
  // A missing server skips the test instead of failing it.
  void SetUp() override {
    if (!Pop3Server::Installed()) GTEST_SKIP() << "dovecot is not installed (Debian package dovecot-pop3d)";
    server = std::make_unique<Pop3Server>(dir.file("server/"), kUser, kPassword);
    ASSERT_TRUE(server->started()) << server->why();
  }
  TempDir dir;
  std::unique_ptr<Pop3Server> server;
  std::atomic<bool> cancel{false};
};

TEST_F(Pop3Session, ListsReadsHeadersFetchesAndDeletesOnQuit) {
  // The ".dot line" body checks that a line starting with a dot comes back unchanged through the
  // transfer.
  server->AddMessage("1.m", Message("first", "Hello\r\n.dot line\r\n"));
  server->AddMessage("2.m", Message("second", "Bye\r\n"));
  Pop3Client pop;
  pop.Connect(server->host(), kUser, kPassword);
  std::vector<Pop3Entry> list;
  const NetStatus listed = pop.List(list, cancel);
  ASSERT_TRUE(listed.ok()) << listed.text << testing::ReadAll(dir.file("server/dovecot.log"));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(list[0].uid.empty());
  EXPECT_NE(list[0].uid, list[1].uid);

  std::string headers;
  ASSERT_TRUE(pop.Headers(2, headers, cancel).ok());
  EXPECT_NE(headers.find("Subject: second"), std::string::npos);
  EXPECT_EQ(headers.find("Bye"), std::string::npos);

  const std::string out = dir.file("1.eml");
  ASSERT_TRUE(pop.Fetch(1, list[0].size, out, {}, cancel).ok());
  EXPECT_EQ(testing::ReadAll(out), Message("first", "Hello\r\n.dot line\r\n"));
  struct stat st {};
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Fetching to the same path again fails on O_EXCL.
  EXPECT_FALSE(pop.Fetch(1, list[0].size, out, {}, cancel).ok()) << "an existing file is never overwritten";

  ASSERT_TRUE(pop.Delete(1).ok());
  EXPECT_EQ(server->Messages(), 2u) << "deletion waits for QUIT";
  pop.Disconnect();
  EXPECT_EQ(server->Messages(), 1u);
}

TEST_F(Pop3Session, RefusedLoginSaysSoWithoutThePassword) {
  Pop3Client pop;
  pop.Connect(server->host(), kUser, "wrong-pw");
  std::vector<Pop3Entry> list;
  const NetStatus s = pop.List(list, cancel);
  EXPECT_EQ(s.error, NetError::Login) << s.text;
  EXPECT_EQ(s.text.find("wrong-pw"), std::string::npos);
  EXPECT_FALSE(pop.connected());
}

TEST_F(Pop3Session, LargeMessageStreamsToTheFile) {
  std::string body;
  // 998 bytes plus CR LF is the longest line RFC 5322 allows. Lines are added until the body
  // reaches 20 MiB (20,971,520 bytes), which takes 20,972 lines of 1,000 bytes.
  const std::string line(998, 'x');
  while (body.size() < (20u << 20)) body += line + "\r\n";
  server->AddMessage("big.m", Message("big", body));
  Pop3Client pop;
  pop.Connect(server->host(), kUser, kPassword);
  int64_t seen = 0;
  const std::string out = dir.file("big.eml");
  // A listedSize of 0 turns off the short-message check; the progress callback records the last
  // byte count it was given.
  ASSERT_TRUE(pop.Fetch(1, 0, out, [&](int64_t n) { seen = n; }, cancel).ok());
  struct stat st {};
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(static_cast<size_t>(st.st_size), Message("big", body).size());
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace vondrel::net
