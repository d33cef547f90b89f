/*
 * Tests filing through MailFiler, the .eml import and the mail-to-client link functions against a
 * test store kept in a temporary folder. Each test builds its own Fixture, which holds one store,
 * book and filer. Its File helper parses a message string and files it into a folder. kPlain is
 * the shared message, with a sender, two recipients, a +0300 Date, a bracketed Received address
 * and a body timezone line. Tests change single lines of it to isolate each path.
 */
#include "book/mail_filing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "book/eml_import.h"
#include "book/mail_client_links.h"
#include "mail/links.h"
#include "mail/mail_store.h"
#include "mail/test_store.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "util/scoped_globals_test.h"

namespace vondrel::book {
namespace {

using mail::testing::TestStore;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

struct Fixture {
  TempDir dir;
  TestStore t{dir.path(), dir.path()};
  ClientFolders folders;
  ClientBook book{t.store, folders};
  MailFiler filer{book};

  FilingResult File(const std::string& message, uint8_t folder = mail::kFolderReceived) {
    mail::MimeMessage m;
    // A message that doesn't parse fails the test but is still passed to the filer.
    EXPECT_TRUE(m.ReadBytes(message));
    return filer.MessageMail(m, folder);
  }
  std::string Address(int32_t link) { return mail::FormatLink(t.store, link, mail::kLinkAddressOnly); }
};

// The +0300 Date and the body's "timezone: 180" give the same 180 minutes, so the clock tests
// expect one value from either source.
const std::string kPlain =
    "From: Ivan Petrov <ivan@x.ru>\r\nTo: shop@seller.ru, other@seller.ru\r\n"
    "Date: Tue, 14 Dec 2004 10:20:30 +0300\r\nSubject: Hello\r\n"
    "Received: from [10.1.2.3] by mx.seller.ru\r\nContent-Type: text/plain; charset=windows-1251\r\n\r\n"
    "timezone: 180\r\nbody\r\n";

// Every fixture mail imports, and a client made from it has the sender's
// name and address.
TEST(MailFiling, ClientMadeFromEachFixtureMailHasTheSender) {
  // Runs only where the shared fixtures exist and demands at least 20 .eml files; sorting makes
  // the order stable.
  const std::string shared = vondrel::testing::SharedFixtures();
  if (shared.empty()) GTEST_SKIP() << "needs the shared fixtures";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(shared + "mail/"))
    if (e.path().extension() == ".eml") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 20u);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // A fresh fixture per file keeps the imported mail the only one, so the client made from it
    // starts empty.
    Fixture f;
    const std::vector<EmlImport> r = ImportEmlFiles(f.filer, {file}, mail::kFolderReceived, false);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_GE(r[0].mail, 0) << r[0].error;
    const store::TMails& m = f.t.mails[r[0].mail];
    EXPECT_EQ(m.unread, 1);
    EXPECT_EQ(m.folder, mail::kFolderReceived);
    const int32_t client = CreateUserByMail(f.book, r[0].mail);
    ASSERT_GE(client, 0);
    const store::TUsers& u = f.t.users[client];
    EXPECT_EQ(f.t.mails[r[0].mail].client, client);
    const std::string name = m.fromLink >= 0 ? f.t.links[m.fromLink].name : "";
    const std::string address = f.Address(m.fromLink);
    EXPECT_EQ(u.data[store::kName - 1], name);
    // A sender without an address gives a client with no addresses, otherwise exactly one equal to
    // the sender's.
    if (address.empty()) {
      EXPECT_TRUE(u.emails.empty());
    } else {
      ASSERT_EQ(u.emails.size(), 1u);
      EXPECT_EQ(f.Address(u.emails[0]), address);
    }
    EXPECT_EQ(u.hasNews, 1);
    ASSERT_EQ(u.history.size(), 1u);
    EXPECT_EQ(u.history[0].mailIndex, r[0].mail);
  }
}

TEST(MailFiling, ReceivedMailFindsItsClientBySenderAndRefreshesIt) {
  // Local time is set 60 minutes ahead of UTC, so the expected clock is 180 minus 60.
  util::ScopedLocalUtcOffset local(60);
  Fixture f;
  // The address is given in upper case, yet the sender still matches it, so the lookup ignores
  // case.
  const int32_t client = f.book.CreateUser(false, "IVAN@x.ru", -1);
  const FilingResult r = f.File(kPlain);
  ASSERT_GE(r.mail, 0);
  EXPECT_EQ(r.client, client);
  const store::TMails& m = f.t.mails[r.mail];
  EXPECT_EQ(m.client, client);
  EXPECT_EQ(m.unread, 1);
  EXPECT_FALSE(r.askReceipt);
  const store::TUsers& u = f.t.users[client];
  EXPECT_EQ(u.hasNews, 1);
  EXPECT_EQ(u.lastActivity, m.date);
  EXPECT_EQ(u.timeOffset, 180 - 60) << "from the timezone line of the body";
  ASSERT_FALSE(u.history.empty());
  EXPECT_EQ(u.history.back().mailIndex, r.mail);
  EXPECT_EQ(u.history.back().text, "Hello");
  EXPECT_EQ(u.historyIndex, static_cast<int32_t>(u.history.size()) - 1);
  // Exactly one IP is recorded, taken from the bracketed Received address.
  EXPECT_EQ(u.ips.size(), 1u) << "the address of the first Received: from [";
  EXPECT_TRUE(f.t.WasSaved(store::kKindUser, client));
  EXPECT_TRUE(f.t.WasSaved(store::kKindMail, r.mail));
}

TEST(MailFiling, WithoutTimezoneLineTheClockComesFromTheDateHeader) {
  util::ScopedLocalUtcOffset local(60);
  Fixture f;
  const int32_t client = f.book.CreateUser(false, "ivan@x.ru", -1);
  std::string message = kPlain;
  // 13 is the length of "timezone: 180"; without that line the Date header's +0300 yields the same
  // 120.
  message.replace(message.find("timezone: 180"), 13, "no zone");
  f.File(message);
  EXPECT_EQ(f.t.users[client].timeOffset, 180 - 60);
}

TEST(MailFiling, ImportedAsSentFindsTheClientByFirstRecipientAndAsksNoReceipt) {
  Fixture f;
  const int32_t client = f.book.CreateUser(false, "shop@seller.ru", -1);
  // The receipt header asks for a receipt only when the mail is filed as received.
  const std::string message = "Disposition-Notification-To: ivan@x.ru\r\n" + kPlain;
  const FilingResult sent = f.File(message, mail::kFolderSent);
  EXPECT_EQ(sent.client, client);
  EXPECT_EQ(f.t.mails[sent.mail].homeFolder, mail::kFolderSent);
  EXPECT_FALSE(sent.askReceipt);
  const FilingResult received = f.File(message);
  // Filed as received, the correspondent is the sender, whose address no client has.
  EXPECT_EQ(received.client, -1) << "nobody has the sender's address";
  EXPECT_TRUE(received.askReceipt);
}

TEST(MailFiling, OrderRecognitionTakesOverOrLetsTheMailThrough) {
  Fixture f;
  int calls = 0;
  // Returning -1 lets the mail through after the recognizer has seen the return path in the
  // fields.
  f.filer.recognizeOrder = [&](FilingMessage& m) {
    ++calls;
    EXPECT_EQ(m.fields.returnPath, "<orders@regnow.com>");
    return -1;
  };
  const FilingResult ordinary = f.File("Return-path: <orders@regnow.com>\r\n" + kPlain);
  EXPECT_EQ(calls, 1);
  EXPECT_GE(ordinary.mail, 0);

  const size_t before = f.t.mails.size();
  // Returning an existing index stops the filing: no mail is added and that index comes back.
  f.filer.recognizeOrder = [&](FilingMessage&) { return ordinary.mail; };
  const FilingResult order = f.File(kPlain);
  EXPECT_EQ(order.mail, ordinary.mail);
  EXPECT_EQ(f.t.mails.size(), before) << "the recognition filed it";
}

TEST(MailFiling, WebFormMessageSetsKindAndState) {
  Fixture f;
  f.filer.webFormKind = "Form";
  const int32_t client = f.book.CreateUser(false, "ivan@x.ru", -1);
  int32_t seen = -2;
  f.filer.readWebForm = [&](FilingMessage&, int32_t c) {
    seen = c;
    return c;
  };
  std::string message = kPlain;
  // 14 is the length of "Subject: Hello".
  message.replace(message.find("Subject: Hello"), 14, "Subject: MESSAGE: question");
  const FilingResult r = f.File(message);
  // readWebForm receives the client already found by address.
  EXPECT_EQ(seen, client);
  EXPECT_EQ(f.t.mails[r.mail].subject, "question");
  EXPECT_EQ(f.t.users[client].data[store::kState - 1], "Form");
  EXPECT_EQ(f.t.users[client].history.back().kind, "Form");
}

// b.eml is a directory and can't be opened, so its result carries the error and no mail; only the
// two filed files are deleted, and progress is reported for every index.
TEST(EmlImport, UnreadableFileIsReportedAndOnlyFiledFilesAreDeleted) {
  Fixture f;
  WriteAll(f.dir.file("a.eml"), kPlain);
  WriteAll(f.dir.file("c.eml"), kPlain);
  std::filesystem::create_directory(f.dir.file("b.eml"));
  std::vector<size_t> progress;
  const std::vector<EmlImport> r =
      ImportEmlFiles(f.filer, {f.dir.file("a.eml"), f.dir.file("b.eml"), f.dir.file("c.eml")}, mail::kFolderSent, true,
                     [&](size_t i) { progress.push_back(i); });
  ASSERT_EQ(r.size(), 3u);
  EXPECT_GE(r[0].mail, 0);
  EXPECT_EQ(r[1].mail, -1);
  EXPECT_EQ(r[1].error, RU("Ошибка при открытии файла: ") + "b.eml");
  EXPECT_GE(r[2].mail, 0);
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("a.eml")));
  EXPECT_TRUE(std::filesystem::exists(f.dir.file("b.eml")));
  EXPECT_FALSE(std::filesystem::exists(f.dir.file("c.eml")));
  EXPECT_EQ(progress, (std::vector<size_t>{0, 1, 2}));
  EXPECT_EQ(f.t.mails[r[0].mail].folder, mail::kFolderSent);
  EXPECT_EQ(f.t.mails[r[0].mail].unread, 1);
}

// The import keeps no record of files already filed, so the same file yields two separate mails.
TEST(EmlImport, SameFileTwiceIsFiledTwice) {
  Fixture f;
  WriteAll(f.dir.file("a.eml"), kPlain);
  const std::vector<EmlImport> r =
      ImportEmlFiles(f.filer, {f.dir.file("a.eml"), f.dir.file("a.eml")}, mail::kFolderReceived, false);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_GE(r[0].mail, 0);
  EXPECT_GE(r[1].mail, 0);
  EXPECT_NE(r[0].mail, r[1].mail);
}

TEST(MailClientLinks, DetachingRemovesTheEntryAndRecomputesTheNewsMark) {
  Fixture f;
  const int32_t client = f.book.CreateUser(false, "ivan@x.ru", -1);
  const int32_t a = f.File(kPlain).mail;
  const int32_t b = f.File(kPlain).mail;
  // Marking b read leaves the news mark depending only on b once a is detached.
  f.t.mails[b].unread = 0;
  ASSERT_EQ(f.t.users[client].history.size(), 2u);
  // A declining ask returns false and leaves the mail linked.
  EXPECT_FALSE(DetachMailsFromUser(f.book, {a}, [](const std::string&) { return false; }));
  EXPECT_EQ(f.t.mails[a].client, client) << "declined";
  EXPECT_TRUE(DetachMailsFromUser(f.book, {a}));
  EXPECT_EQ(f.t.mails[a].client, -1);
  ASSERT_EQ(f.t.users[client].history.size(), 1u);
  EXPECT_EQ(f.t.users[client].history[0].mailIndex, b);
  EXPECT_EQ(f.t.users[client].hasNews, 0) << "the one unread mail left";
  // Detaching by history entry clears b's client and empties the history.
  EXPECT_TRUE(DetachHistoryEntry(f.book, client, 0));
  EXPECT_EQ(f.t.mails[b].client, -1);
  EXPECT_TRUE(f.t.users[client].history.empty());
}

TEST(MailClientLinks, CopiedMailsJoinTheClientWithTheirCorrespondent) {
  Fixture f;
  const int32_t received = f.File(kPlain).mail;
  const int32_t sent = f.File(kPlain, mail::kFolderSent).mail;
  const int32_t client = f.book.CreateUser(false, "", -1);
  f.t.mails[received].client = -1;  // no client was found for either
  // 999 indexes no mail and is skipped; the received mail adds the sender's address and the sent
  // one the first recipient's.
  std::vector<int32_t> copied = {received, sent, 999};
  EXPECT_TRUE(CopiedWithoutClient(f.t.store, copied));
  EXPECT_EQ(AttachCopiedToUser(f.book, copied, client), 2);
  EXPECT_TRUE(copied.empty());
  EXPECT_EQ(f.t.mails[received].client, client);
  EXPECT_EQ(f.t.mails[sent].client, client);
  const store::TUsers& u = f.t.users[client];
  ASSERT_EQ(u.emails.size(), 2u);
  EXPECT_EQ(f.Address(u.emails[0]), "ivan@x.ru");
  EXPECT_EQ(f.Address(u.emails[1]), "shop@seller.ru");
  EXPECT_EQ(u.history.size(), 2u);
}

TEST(MailClientLinks, ClientByMailOnlyForAMailWithoutClient) {
  Fixture f;
  const int32_t a = f.File(kPlain).mail;
  // Declined: -1 is returned and the mail stays without a client.
  EXPECT_EQ(CreateUserByMail(f.book, a, [](const std::string&) { return false; }), -1);
  const int32_t client = CreateUserByMail(f.book, a);
  ASSERT_GE(client, 0);
  EXPECT_EQ(f.t.users[client].data[store::kName - 1], "Ivan Petrov");
  EXPECT_EQ(CreateUserByMail(f.book, a), -1) << "it has a client now";
  // A copy of the mail with no client but massMode 1 is refused as a mass mailing.
  store::TMails mass = f.t.mails[a];
  mass.client = -1;
  mass.massMode = 1;
  f.t.mails.push_back(mass);
  EXPECT_EQ(CreateUserByMail(f.book, static_cast<int32_t>(f.t.mails.size()) - 1), -1) << "a mass mailing";
}

}  // namespace
}  // namespace vondrel::book
