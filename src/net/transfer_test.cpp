// What a failed transfer tells the user: the server's failing reply, or the
// local file that could not be made, with the errno text. Real servers
// (tests/peers/log_server.py) on 127.0.0.1.
#include "net/transfer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "testing/peer_process.h"
#include "testing/temp_dir.h"
#include "util/scoped_globals_test.h"

namespace vondrel::net {
namespace {

using vondrel::testing::PeerProcess;
using vondrel::testing::TempDir;

// The account both peers are started with; the second test passes it where a login should succeed
// and checks that no failing reply quotes the password back.
constexpr char kUser[] = "logs";
constexpr char kPassword[] = "s3cret pw";

TEST(Transfer, ADownloadThatCannotMakeItsFileNamesTheFolderAndWhy) {
  util::ScopedLanguage english(1);
  TempDir dir;
  // A folder inside the temporary directory that is never created, so making any file in it fails
  // with ENOENT, whose strerror text ends the expected message.
  const std::string missing = dir.file("missing/");
  const std::string says = "cannot create a file in the log folder: " + missing + ": No such file or directory";
  std::atomic<bool> cancel{false};
  FtpClient ftp;
  // Nothing is started on this port, yet the expected error names the local folder, so the failure
  // to make the local file is what the download reports.
  ftp.Connect("127.0.0.1:" + std::to_string(testing::UnusedPort()), kUser, kPassword);
  const NetStatus fetched = ftp.Fetch("logs", "access.log", missing + "access.log", {}, cancel);
  EXPECT_EQ(fetched.error, NetError::Transfer);
  EXPECT_EQ(fetched.text, says);
  // Port 1 on loopback has no server either; the HTTP download must give exactly the same text as
  // the FTP one.
  const NetStatus got = HttpGet("http://127.0.0.1:1/log", "", "", missing + "log", {}, cancel);
  EXPECT_EQ(got.error, NetError::Transfer);
  EXPECT_EQ(got.text, says);
}

TEST(Transfer, TheServersFailingReplyIsTheTextAndNeverTheCredentials) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("ftp/logs"));
  testing::WriteAll(dir.file("ftp/logs/access.log"), "line\n");
  // The peer is a separate Python process serving the ftp folder; a port of zero or below means it
  // did not start, and ASSERT stops the test there.
  PeerProcess ftpPeer("log_server.py", {"ftp", dir.file("ftp"), kUser, kPassword});
  ASSERT_GT(ftpPeer.port(), 0) << "the FTP peer did not start (python3-pyftpdlib)";
  const std::string host = "127.0.0.1:" + std::to_string(ftpPeer.port());
  std::atomic<bool> cancel{false};

  FtpClient refused;
  // Connect's result is not checked; the refused login shows up on the first command, the listing,
  // as a Login error carrying the server's 530 reply.
  refused.Connect(host, kUser, "wrong");
  std::string listing;
  const NetStatus login = refused.List("logs", listing, cancel);
  EXPECT_EQ(login.error, NetError::Login);
  EXPECT_EQ(login.text.substr(0, 4), "530 ") << login.text;

  FtpClient ftp;
  ftp.Connect(host, kUser, kPassword);
  // The file is absent on the server, so the reply is a 550 and the error is Transfer, not Login.
  const NetStatus missing = ftp.Fetch("logs", "nothing.log", dir.file("nothing.log"), {}, cancel);
  EXPECT_EQ(missing.error, NetError::Transfer);
  EXPECT_EQ(missing.text.substr(0, 4), "550 ") << missing.text;
  EXPECT_EQ(missing.text.find(kPassword), std::string::npos);

  // In http mode the peer serves the single file it is given and asks for the same account.
  PeerProcess httpPeer("log_server.py", {"http", dir.file("ftp/logs/access.log"), kUser, kPassword});
  ASSERT_GT(httpPeer.port(), 0);
  const NetStatus http = HttpGet("http://127.0.0.1:" + std::to_string(httpPeer.port()) + "/access.log", kUser, "wrong",
                                 dir.file("http.log"), {}, cancel);
  EXPECT_EQ(http.error, NetError::Login);
  EXPECT_NE(http.text.find(" 401 "), std::string::npos) << http.text;
  // The wrong password that was sent must not appear anywhere in the error text.
  EXPECT_EQ(http.text.find("wrong"), std::string::npos) << http.text;
}

}  // namespace
}  // namespace vondrel::net
