// vondrel-cli mail import: message files filed into a data folder and read
// back by the other mail commands; an unreadable file is named, the rest go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

using testing::TempDir;
using testing::WriteAll;

TEST(MailImportCli, FilesEachMessageAndReportsTheUnreadable) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  std::filesystem::create_directories(data);
  // a.eml is multipart, with a plain-text part and a base64 attachment whose name climbs up a
  // folder. Four base64 characters decode to 3 bytes, which is the size the attachments listing
  // later reports.
  WriteAll(dir.file("a.eml"),
           "From: Ivan <ivan@x.ru>\r\nTo: shop@seller.ru\r\nSubject: First\r\n"
           "Date: Tue, 14 Dec 2004 10:20:30 +0000\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n"
           "--q\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
           "--q\r\nContent-Type: application/octet-stream; name=\"../x.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\nAAEC\r\n--q--\r\n");
  // b.eml has no Date header and no MIME parts, only a plain body.
  WriteAll(dir.file("b.eml"), "From: anna@y.ru\r\nTo: ivan@x.ru\r\nSubject: Second\r\n\r\nbye\r\n");

  // The missing file in the middle is named on stderr and makes the exit code 1. The two readable
  // files are still filed, as indexes 0 and 1, each printed after its path.
  testing::ProgramRun r = testing::RunProgram(
      cli, {"--data", data, "mail", "import", dir.file("a.eml"), dir.file("missing.eml"), dir.file("b.eml")});
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_EQ(r.out, dir.file("a.eml") + "\t0\n" + dir.file("b.eml") + "\t1\n");
  EXPECT_NE(r.err.find("missing.eml"), std::string::npos) << r.err;

  // Importing b.eml again with --sent adds a new mail, index 2, and does not replace the earlier
  // copy.
  r = testing::RunProgram(cli, {"--data", data, "mail", "import", "--sent", dir.file("b.eml")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, dir.file("b.eml") + "\t2\n");

  r = testing::RunProgram(cli, {"--data", data, "mail", "list"});
  EXPECT_EQ(r.code, 0) << r.err;
  // The list shows the date taken from the Date header of a.eml.
  EXPECT_NE(r.out.find("0\t0\t2004-12-14"), std::string::npos) << r.out;
  // The last column counts a.eml's single attachment.
  EXPECT_NE(r.out.find("Ivan <ivan@x.ru>\tFirst\t1"), std::string::npos) << r.out;
  // Folder 1 is where --sent puts the mail.
  EXPECT_NE(r.out.find("2\t1\t"), std::string::npos) << "the last one in sent: " << r.out;
  r = testing::RunProgram(cli, {"--data", data, "mail", "attachments", "0"});
  // The stored name has the slash replaced, so "../x.bin" becomes ".._x.bin".
  EXPECT_NE(r.out.find("\t3\t.._x.bin"), std::string::npos) << r.out;
  r = testing::RunProgram(cli, {"--data", data, "mail", "show", "0"});
  EXPECT_NE(r.out.find("hello"), std::string::npos) << r.out;

  // Import with no files is a usage error and exits with 2.
  r = testing::RunProgram(cli, {"--data", data, "mail", "import"});
  EXPECT_EQ(r.code, 2);
}

// A registration service's notification, from the sender the settings
// name, becomes an order and its client; filing it again adds no order.
TEST(MailImportCli, RegistrationServiceMailBecomesAnOrderOnce) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  std::filesystem::create_directories(dir.file("config/Vondrel"));
  // RegNowSender1 names the address whose mail is read as a registration notification.
  WriteAll(dir.file("config/Vondrel/Vondrel.ini"), "[Software\\Vondrel]\nRegNowSender1=notify@regnow.example\n");
  const std::string data = dir.file("Data");
  std::filesystem::create_directories(data);
  WriteAll(dir.file("sale.eml"),
           "Return-path: <notify@regnow.example>\r\nFrom: Sales <notify@regnow.example>\r\n"
           "To: seller@shop.example\r\nDate: Wed, 02 Jan 2008 16:00:00 +0000\r\nSubject: RegNow Sale: Widget Pro\r\n"
           "Content-Type: text/plain; charset=us-ascii\r\n\r\n"
           "RegNow OrderID: 12345-6789\r\nDate: Wed Jan 02 15:04:05 2008\r\nProduct Name: Widget Pro\r\n"
           "Item #: 1234-1\r\nQuantity: 2\r\nTotal: $59.90\r\n\r\n*** Purchaser Information ***\r\n"
           "First Name: john\r\nLast Name: SMITH\r\nCity: springfield\r\n"
           "Email Address: john.smith@buyer.example\r\n\r\n");

  // The same file is imported twice, and both runs must succeed.
  for (int run = 0; run < 2; ++run) {
    const testing::ProgramRun r = testing::RunProgram(cli, {"--data", data, "mail", "import", dir.file("sale.eml")});
    EXPECT_EQ(r.code, 0) << r.err;
  }
  testing::ProgramRun r = testing::RunProgram(cli, {"--data", data, "order", "list", "--csv"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("12345-6789"), std::string::npos) << r.out;
  // The first and last positions match only if the order ID occurs exactly once, so the second
  // import added no order.
  EXPECT_EQ(r.out.find("12345-6789"), r.out.rfind("12345-6789")) << "stored once: " << r.out;
  r = testing::RunProgram(cli, {"--data", data, "client", "list", "--csv"});
  // The buyer's address from the purchaser block shows up as a client.
  EXPECT_NE(r.out.find("john.smith@buyer.example"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vondrel
