// vondrel-cli mail new: mails written into the outbox of a real data folder
// and read back through the record files; the sender is the main account or
// the one --from names; a missing attachment or a subject with a line break
// stores nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_table.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel {
namespace {

using testing::ReadAll;
using testing::TempDir;
using testing::WriteAll;

// Two accounts are added, two mails are stored, four runs are refused, and then the record files
// are read to check that only the two stored mails exist.
TEST(MailNewCli, WritesTheOutboxAndRefusesBadInput) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  // An empty path means vondrel-cli was not found beside the tests, so the test is skipped rather
  // than failed.
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  TempDir dir;
  // Both XDG variables point into the temporary directory, so the program's runtime and config
  // files are created there and every run starts without them.
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  std::filesystem::create_directories(data);
  // Each call puts "--data <folder>" before its arguments and feeds input on stdin; args is taken
  // by value so the caller's list stays as it is.
  const auto run = [&](std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--data", data});
    return testing::RunProgram(cli, args, input);
  };
  // Info is added before Sales and neither is made the main account, so a mail without --from is
  // sent as Info; each password comes on stdin.
  for (const char* who : {"Info", "Sales"}) {
    const std::string email = std::string(who) == "Info" ? "info@shop.example" : "sales@shop.example";
    const testing::ProgramRun r = run({"mail", "account", "add", who, "--pop", "127.0.0.1:1", "--smtp",
                                       "127.0.0.1:2", "--user", "u", "--email", email},
                                      "pw\n");
    ASSERT_EQ(r.code, 0) << r.err;
  }
  WriteAll(dir.file("body.txt"), "Добрый день!\nСчёт во вложении.\n");
  // The length 7 is given because the literal holds a NUL byte, which would otherwise end the
  // string after "%PDF".
  WriteAll(dir.file("invoice.pdf"), std::string("%PDF\0\1\2", 7));

  testing::ProgramRun r = run({"mail", "new", "--to", "Иван <ivan@example.org>", "--cc", "c@example.org", "--bcc",
                               "b@example.org", "--subject", "Счёт №5", "--body-file", dir.file("body.txt"),
                               "--attach", dir.file("invoice.pdf")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "0\n");
  // --from selects the Sales account; the printed 1 is the index of the second stored mail.
  r = run({"mail", "new", "--to", "x@example.org", "--from", "sales@shop.example", "--subject", "Plain",
           "--body-file", dir.file("body.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");

  // Refused: nothing more is stored.
  r = run({"mail", "new", "--to", "x@example.org", "--subject", "S", "--body-file", dir.file("body.txt"), "--attach",
           dir.file("invoice.pdf"), dir.file("missing.pdf")});
  // The first --attach file exists but the second does not, so the whole mail is refused with code
  // 1 and the error names the missing file.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("missing.pdf"), std::string::npos) << r.err;
  // A line break in the subject would start a new header line in the message, so the mail is
  // refused.
  r = run({"mail", "new", "--to", "x@example.org", "--subject", "S\r\nBcc: victim@example.org", "--body-file",
           dir.file("body.txt")});
  EXPECT_EQ(r.code, 1);
  // A --from address that belongs to no account is refused.
  r = run({"mail", "new", "--to", "x@example.org", "--from", "nobody@example.org", "--subject", "S", "--body-file",
           dir.file("body.txt")});
  EXPECT_EQ(r.code, 1);
  // Without --subject the exit code is 2, the code these tests expect for a malformed command
  // line, not 1 as for refused content.
  r = run({"mail", "new", "--to", "x@example.org", "--body-file", dir.file("body.txt")});
  EXPECT_EQ(r.code, 2);

  mail::MailFiles m(data + "/");
  ASSERT_TRUE(m.Load().empty());
  // Exactly two mails show that none of the four refused runs stored anything.
  ASSERT_EQ(m.mails.size(), 2u);
  const store::TMails& a = m.mails[0];
  EXPECT_EQ(a.folder, mail::kFolderCreated);
  EXPECT_EQ(a.homeFolder, mail::kFolderCreated);
  // Text is stored in Windows-1251, so subject and body are compared with RU of the UTF-8 text;
  // each \n of body.txt is stored as \r\n.
  EXPECT_EQ(a.charset, util::kCharsetWindows1251);
  EXPECT_EQ(a.subject, RU("Счёт №5"));
  EXPECT_EQ(a.body, RU("Добрый день!\r\nСчёт во вложении.\r\n"));
  EXPECT_EQ(a.rawFrom, "Info <info@shop.example>");  // the first account: none is the main one
  EXPECT_EQ(mail::FormatLinks(m.store, a.toLinks, 0), RU("Иван <ivan@example.org>"));
  EXPECT_EQ(mail::FormatLinks(m.store, a.ccLinks, 0), "c@example.org");
  EXPECT_EQ(mail::FormatLinks(m.store, a.bccLinks, 0), "b@example.org");
  ASSERT_EQ(a.attachmentList.size(), 1u);
  // Writing the attachment back out and comparing all 7 bytes, NUL included, shows the binary
  // content was kept.
  ASSERT_TRUE(mail::LoadFile(m.store, dir.file("out.pdf"), a.attachmentList[0]).ok());
  EXPECT_EQ(ReadAll(dir.file("out.pdf")), std::string("%PDF\0\1\2", 7));
  EXPECT_EQ(m.mails[1].rawFrom, "Sales <sales@shop.example>");
  EXPECT_TRUE(m.mails[1].attachmentList.empty());
  // One attachment record in all: the refused run that named invoice.pdf left none behind.
  EXPECT_EQ(m.attachments.size(), 1u);

  // The list prints the subject in UTF-8 again, although it is stored in Windows-1251.
  r = run({"mail", "list", "--folder", "2"});
  EXPECT_NE(r.out.find("Счёт №5"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace vondrel
