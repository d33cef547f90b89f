// "vondrel-cli client": clients created through the real program land in the
// data folder's User file with the mails of their address attached, and list
// and show back.
#include <stdlib.h>

#include <gtest/gtest.h>

#include "mail/links.h"
#include "mail/mail_files.h"
#include "store/block_store.h"
#include "store/kinds.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel {
namespace {

TEST(ClientCliTest, AddAttachesTheMailsOfItsAddressAndListAndShowReadItBack) {
  const std::string cli = testing::BesideTests("vondrel-cli");
  if (cli.empty()) GTEST_SKIP() << "vondrel-cli not built beside the tests";
  testing::TempDir dir;
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
  const std::string data = dir.file("Data");
  // The first client added gets number 0, printed alone on stdout.
  ASSERT_EQ(testing::RunProgram(cli, {"--data", data, "client", "add", "--name", "Bob"}).out, "0\n");
  {
    // A received mail from the address the next client gets.
    mail::MailFiles files(data + "/");
    files.Load();
    ASSERT_TRUE(files.Open());
    store::TMails m;
    m.inUse = 1;
    m.date = util::EncodeDateTime(2024, 2, 3, 4, 5, 0);
    m.subject = "Hello";
    // The sender's address is the one the next client is given, so adding that client attaches
    // this mail.
    m.fromLink = mail::ParseLink(files.store, "Ann <ann@x.ru>", nullptr);
    files.mails.push_back(m);
    // The mail block is saved before the cases run, since each case is a separate process reading
    // the data folder.
    files.store.Save(store::kKindMail, 0);
  }
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
  };
  // The second add prints 1; a missing name, the unknown --fax, folder 7 and remove without a
  // number give 2, and showing client 9, which does not exist, gives 1.
  const Case cases[] = {
      {{"--data", data, "client", "add", "--name", "Анна, Ли", "--email", "ann@x.ru", "--city", "Омск", "--phone",
        "123", "--company", "Co", "--notes", "n"},
       0, "1\n"},
      {{"--data", data, "client", "add", "--email", "x@y.z"}, 2, ""},
      {{"--data", data, "client", "add", "--name", "N", "--fax", "1"}, 2, ""},
      {{"--data", data, "client", "list", "--folder", "7"}, 2, ""},
      {{"--data", data, "client", "show", "9"}, 1, ""},
      {{"--data", data, "client", "remove"}, 2, ""},
      {{"--data", data, "client", "list", "--folder", "1"}, 0, ""},
      {{"--data", data, "client", "show", "1"}, 0, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    const testing::ProgramRun run = testing::RunProgram(cli, c.args);
    EXPECT_EQ(run.code, c.code) << line << run.err;
    // args[3] is the client subcommand, since every case starts with --data, the folder and
    // "client"; show is checked by content, the rest by whole output.
    if (c.code == 0 && c.args[3] != "show") EXPECT_EQ(run.out, c.out) << line;
    if (c.code == 0 && c.args[3] == "show") {
      EXPECT_NE(run.out.find("Client 1: Анна, Ли\n"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("City: Омск\n"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("Addresses:\n  ann@x.ru\n"), std::string::npos) << run.out;
      // The mail attached to the client is listed under it with its date as 03.02.2024 04:05 and
      // its subject.
      EXPECT_NE(run.out.find("  03.02.2024 04:05\tM: 0\tO: -1\t\tHello\n"), std::string::npos) << run.out;
    }
  }
  const testing::ProgramRun csv = testing::RunProgram(cli, {"--data", data, "client", "list", "--csv"});
  EXPECT_EQ(csv.code, 0);
  // The name holding a comma is quoted in the CSV, and 3 is the client's group, as read back from
  // the User file below.
  EXPECT_NE(csv.out.find(",3,,\"Анна, Ли\",Co,ann@x.ru,Омск,,123,,,0,n\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find("0,"), std::string::npos);

  // The program's own readers find what the command wrote.
  std::vector<store::TUsers> users;
  store::BlockStore file(store::kKindUser, data + "/", store::MakeTable(users));
  ASSERT_TRUE(file.LoadFileData());
  ASSERT_EQ(users.size(), 2u);
  // The name is stored converted to cp1251, at index kName - 1 of the client's fields.
  EXPECT_EQ(users[1].data[store::kName - 1], util::Utf8ToCp1251("Анна, Ли"));
  EXPECT_EQ(users[1].group, 3);
  // One history entry, the attached mail.
  ASSERT_EQ(users[1].history.size(), 1u);
  mail::MailFiles files(data + "/");
  files.Load();
  ASSERT_EQ(files.mails.size(), 1u);
  // The mail now carries the number of the client it was attached to.
  EXPECT_EQ(files.mails[0].client, 1);
}

}  // namespace
}  // namespace vondrel
