// vondrel-cli mail list / show / attachments over a data folder whose mail
// records were written through the record store: texts in UTF-8 from each
// charset, the HTML body as text, attachments saved under safe names that
// never leave the chosen folder nor replace a file.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_store.h"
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

// Mail 0: cp1251, received, two attachments with hostile names; mail 1:
// KOI8-R, sent; mail 2: UTF-8 with an HTML body only.
void WriteMails(const TempDir& dir) {
  const std::string folder = dir.file("Data/");
  std::filesystem::create_directories(folder);
  mail::MailFiles t(folder);
  t.Load();
  ASSERT_TRUE(t.Open());
  store::TMails m;
  m.date = 45292.5;  // 2024-01-01 12:00
  m.fromLink = mail::ParseLink(t.store, RU("Иван Петров") + " <ivan@example.com>", nullptr);
  mail::ParseLink(t.store, "shop@example.org", &m.toLinks);
  m.subject = RU("Заказ, номер 5");
  m.body = RU("Добрый день!");
  WriteAll(dir.file("a.bin"), "first");
  WriteAll(dir.file("b.bin"), "second");
  ASSERT_GE(mail::CreateAttachment(t.store, "../../escape.txt", dir.file("a.bin"), m.attachmentList), 0);
  ASSERT_GE(mail::CreateAttachment(t.store, "report.txt", dir.file("b.bin"), m.attachmentList), 0);
  ASSERT_EQ(mail::CreateMail(t.store, m, -1, -1, "", -1), 0);

  store::TMails sent;
  sent.date = 45293;
  sent.folder = sent.homeFolder = 1;
  sent.charset = util::kCharsetKoi8r;
  sent.subject = util::StrCode(RU("Ответ"), util::kCharsetWindows1251, util::kCharsetKoi8r);
  sent.body = "ok";
  ASSERT_EQ(mail::CreateMail(t.store, sent, -1, -1, "", -1), 1);

  store::TMails html;
  html.date = 45294;
  html.charset = util::kCharsetUtf8;
  html.subject = "\xD0\x9F\xD1\x80\xD0\xB0\xD0\xB9\xD1\x81";  // "Прайс" in UTF-8
  html.htmlBody = "<html><head><style>p{}</style></head><body><p>Price&nbsp;list</p><p>2 &lt; 3</p></body></html>";
  ASSERT_EQ(mail::CreateMail(t.store, html, -1, -1, "", -1), 2);
}

struct Cli {
  std::string path = testing::BesideTests("vondrel-cli");
  std::string data;
  testing::ProgramRun Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--data", data});
    return testing::RunProgram(path, args);
  }
};

// The command line over a data folder with the mails of WriteMails.
class MailCli : public ::testing::Test {
 protected:
  void SetUp() override {
    if (cli.path.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    WriteMails(dir);
    cli.data = dir.file("Data");
  }
  Cli cli;
  TempDir dir;
};

TEST_F(MailCli, ListShowAndSaveAttachments) {

  testing::ProgramRun r = cli.Run({"mail", "list"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "0\t0\t2024-01-01 12:00\tИван Петров <ivan@example.com>\tЗаказ, номер 5\t2\n"
            "1\t1\t2024-01-02 00:00\t\tОтвет\t0\n"
            "2\t0\t2024-01-03 00:00\t\tПрайс\t0\n");
  r = cli.Run({"mail", "list", "--folder", "1", "--csv"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "index,folder,date,from,subject,attachments\n1,1,2024-01-02 00:00,,Ответ,0\n");
  r = cli.Run({"mail", "list", "--csv"});
  EXPECT_NE(r.out.find(",\"Заказ, номер 5\",2\n"), std::string::npos) << r.out;

  r = cli.Run({"mail", "show", "0"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("From: Иван Петров <ivan@example.com>\nTo: shop@example.org\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Subject: Заказ, номер 5\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n\nДобрый день!\n"), std::string::npos) << r.out;
  r = cli.Run({"mail", "show", "2"});
  EXPECT_NE(r.out.find("\n\nPrice list\n2 < 3\n"), std::string::npos) << r.out;

  r = cli.Run({"mail", "attachments", "0"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\t5\t"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\t6\treport.txt\n"), std::string::npos) << r.out;

  // Saving twice: the names stay inside the folder, the second save keeps
  // the first files and writes beside them.
  const std::string out = dir.file("out/");
  std::filesystem::create_directories(out);
  for (int round = 0; round < 2; ++round) {
    r = cli.Run({"mail", "attachments", "0", "--save", out});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string p = e.path().string();
    if (p.find("escape") != std::string::npos) {
      EXPECT_EQ(p.rfind(out, 0), 0u) << p << " is outside " << out;
      EXPECT_EQ(ReadAll(p), "first");
      ++files;
    }
  }
  EXPECT_EQ(files, 2u);
  EXPECT_EQ(ReadAll(out + "report.txt"), "second");
  EXPECT_EQ(ReadAll(out + "report_0.txt"), "second");
}

TEST_F(MailCli, BadArgumentsAndDamagedFiles) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{"mail"}, 2},
      {{"mail", "post"}, 2},  // no such mail command
      {{"mail", "list", "--folder", "7"}, 2},
      {{"mail", "show", "9"}, 1},
      {{"mail", "show", "-1"}, 1},
      {{"mail", "show", "x"}, 1},
      {{"mail", "attachments", "0", "--save", dir.file("missing/")}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    EXPECT_EQ(cli.Run(args).code, c.code) << args.back();
  }
  // A container cut short: the attachment fails with its reason, the
  // command says so and fails; nothing is left half written.
  std::filesystem::resize_file(dir.file("Data/attachment0.dat"), 3);
  const std::string out = dir.file("out/");
  std::filesystem::create_directories(out);
  testing::ProgramRun r = cli.Run({"mail", "attachments", "0", "--save", out});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("attachment0.dat"), std::string::npos) << r.err;
  // A Mail file of garbage reads as no mails, with a message.
  WriteAll(dir.file("Data/Mail.dat"), std::string(64, '\xFF'));
  r = cli.Run({"mail", "list"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Mail.dat"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vondrel
