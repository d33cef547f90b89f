// The sending run against a real SMTP server (aiosmtpd), with what arrived
// read back by Python's email package.
#include "core/mail/mail_send.h"

#include <gtest/gtest.h>

#include "book/client_book.h"
#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "mail/test_store.h"
#include "store/kinds.h"
#include "testing/file_fixtures.h"
#include "testing/smtp_peer.h"
#include "testing/temp_dir.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::core {
namespace {

using testing::SmtpPeer;
using testing::TempDir;

// Skips the test when the helper SMTP server cannot be run, instead of failing it.
#define NEED_PEER()                \
  if (!SmtpPeer::Installed()) GTEST_SKIP() << "aiosmtpd is not installed (Debian package python3-aiosmtpd)"

// Mail tables in a temporary data folder with one account per host given.
struct Outbox {
  TempDir dir;
  mail::testing::TestStore tables{dir.path(), dir.path()};
  mail::MailStore& store = tables.store;
  book::ClientFolders clientFolders;
  // The client book works over the same store, so ApplySendEvent writes into the very tables the
  // checks read.
  book::ClientBook clients{store, clientFolders};
  // Every event of a run, in the order the listener heard it.
  std::vector<SendEvent> events;

  // Account with address `email` sending through `host` as alice.
  void Account(const std::string& email, const std::string& host, const std::string& password = "pw-1") {
    store::TDownloads a;
    a.inUse = 1;
    a.name = email;
    a.smtp = host;
    a.user = "alice";
    a.password = password;
    a.email = email;
    a.identity = mail::ParseLink(store, RU("Магазин <") + email + ">", nullptr);
    store.accounts.push_back(a);
  }
  // A mail in "Созданные"; texts are cp1251 and go to `charset`.
  int32_t Mail(const std::string& from, const std::string& to, const std::string& subject, const std::string& body,
               int charset = util::kCharsetWindows1251, const std::string& cc = "", const std::string& bcc = "") {
    store::TMails m;
    m.folder = m.homeFolder = mail::kFolderCreated;
    // Dates start at 46000 and rise by one per mail, so a date above 46100 after the run shows the
    // time of sending replaced it.
    m.date = 46000 + static_cast<double>(store.mails.size());
    m.fromLink = mail::ParseLink(store, from, nullptr);
    mail::ParseLink(store, to, &m.toLinks);
    mail::ParseLink(store, cc, &m.ccLinks);
    mail::ParseLink(store, bcc, &m.bccLinks);
    m.charset = static_cast<uint8_t>(charset);
    m.subject = util::StrCode(subject, 0, charset);
    m.body = util::StrCode(body, 0, charset);
    // The returned index is the mail's place in store.mails, which the tests pass to mail().
    return mail::CreateMail(store, m, -1, -1, RU("Письмо"), -1);
  }
  // Plans on this thread, sends with a listener that records each event and applies it at once, as
  // the interface thread would, then calls UpdateMails before the checks read the folder lists.
  SendResult Run(std::function<std::string(const std::string&, int32_t, int32_t)> fill = {}) {
    util::NullUi ui;
    std::atomic<bool> cancel{false};
    SendPlan plan = PlanSending(store, fill);
    const SendResult r = SendMails(plan, [&](const SendEvent& e) {
      events.push_back(e);
      ApplySendEvent(clients, e);
    }, ui, cancel);
    mail::UpdateMails(store);
    return r;
  }
  const store::TMails& mail(int32_t i) const { return store.mails[static_cast<size_t>(i)]; }
};

TEST(MailSend, CyrillicTextsCopiesAndAttachmentsArriveAsWritten) {
  NEED_PEER();
  SmtpPeer server;
  ASSERT_TRUE(server.started());
  Outbox o;
  o.Account("shop@x.ru", server.host());
  const std::string subject = RU("Ваш заказ N7 отправлен");
  // The body holds a line of a single dot, which ends SMTP data unless it is dot-stuffed; it must
  // arrive unchanged in every charset.
  const std::string body = RU("Здравствуйте, Иван!\r\nПосылка в пути.\r\n.\r\nЁжик и ёлка");
  struct Case {
    int charset;
    const char* name;
  } cases[] = {{util::kCharsetWindows1251, "windows-1251"}, {util::kCharsetKoi8r, "koi8-r"}, {util::kCharsetUtf8, "utf-8"}};
  for (const Case& c : cases)
    o.Mail(RU("Магазин <shop@x.ru>"), RU("Иван Петров <ivan@y.ru>, anna@y.ru"), subject, body, c.charset,
           RU("\"Петров, старший\" <petrov@y.ru>"), "boss@x.ru");
  // ISO-8859-1 carries Latin text.
  const int32_t latin = o.Mail("shop@x.ru", "anna@y.ru", "Gr\xfc\xdf" "e", "Sch\xf6n", util::kCharsetIso88591);
  // An attachment with a Cyrillic name and bytes of every value.
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 31 + i / 256) % 256);
  testing::WriteAll(o.dir.file("scan.bin"), bytes);
  testing::WriteAll(o.dir.file("note.txt"), "one\r\n.\r\ntwo");
  store::TMails& first = o.store.mails[0];
  mail::CreateAttachment(o.store, RU("счет-фактура.bin"), o.dir.file("scan.bin"), first.attachmentList);
  // An empty name: the attachment arrives under its file's name, note.txt.
  mail::CreateAttachment(o.store, "", o.dir.file("note.txt"), first.attachmentList);
  // Only the first mail asks for a receipt, so only message 1 may carry
  // Disposition-Notification-To.
  first.receiptRequested = 1;

  const SendResult r = o.Run();
  EXPECT_EQ(r.sent, 4);
  EXPECT_FALSE(r.errors);
  ASSERT_EQ(server.Messages(), 4);
  for (int n = 1; n <= 3; ++n) {
    const testing::ReadMail m = testing::ReadMailFile(server.MessagePath(n));
    ASSERT_TRUE(m.ok);
    const Case& c = cases[n - 1];
    EXPECT_EQ(m.subject, "Ваш заказ N7 отправлен") << c.name;
    // SMTP ends the data with a line end: the plain message gets one more.
    EXPECT_EQ(m.body.substr(0, m.body.size() - (n > 1 && !m.body.empty() && m.body.back() == '\n')), "Здравствуйте, Иван!\nПосылка в пути.\n.\nЁжик и ёлка") << c.name;
    EXPECT_EQ(m.charset, c.name);
    ASSERT_EQ(m.from.size(), 1u);
    EXPECT_EQ(m.from[0], std::make_pair(std::string("Магазин"), std::string("shop@x.ru")));
    EXPECT_EQ(m.to, (std::vector<std::pair<std::string, std::string>>{{"Иван Петров", "ivan@y.ru"}, {"", "anna@y.ru"}}));
    // The comma inside the quoted name does not split the Cc list: one entry arrives.
    EXPECT_EQ(m.cc, (std::vector<std::pair<std::string, std::string>>{{"Петров старший", "petrov@y.ru"}}));
    EXPECT_FALSE(m.HasHeader("Bcc")) << c.name;
    EXPECT_EQ(server.Envelope(n),
              (std::vector<std::string>{"shop@x.ru", "ivan@y.ru", "anna@y.ru", "petrov@y.ru", "boss@x.ru"}));
    if (n == 1) {
      EXPECT_EQ(m.contentType, "multipart/mixed");
      EXPECT_TRUE(m.HasHeader("Disposition-Notification-To"));
      ASSERT_EQ(m.attachments.size(), 2u);
      EXPECT_EQ(m.attachments[0].first, "счет-фактура.bin");
      EXPECT_EQ(m.attachments[0].second, bytes);
      EXPECT_EQ(m.attachments[1].first, "note.txt");
      EXPECT_EQ(m.attachments[1].second, "one\r\n.\r\ntwo");
    } else {
      EXPECT_EQ(m.contentType, "text/plain");
      EXPECT_FALSE(m.HasHeader("Disposition-Notification-To"));
      EXPECT_TRUE(m.attachments.empty());
    }
  }
  const testing::ReadMail m = testing::ReadMailFile(server.MessagePath(4));
  EXPECT_EQ(m.subject, "Grüße");
  EXPECT_EQ(m.body, "Schön\n");
  EXPECT_EQ(m.charset, "iso-8859-1");

  for (int32_t i = 0; i <= latin; ++i) {
    EXPECT_EQ(o.mail(i).folder, mail::kFolderSent) << i;
    EXPECT_EQ(o.mail(i).homeFolder, mail::kFolderSent) << i;
    EXPECT_GT(o.mail(i).date, 46100) << i;  // the time of sending
    EXPECT_NE(o.mail(i).rawHeaders.find("X-Mailer: VD\r\n"), std::string::npos) << i;
  }
  EXPECT_EQ(o.store.folderLists[mail::kFolderCreated].size(), 0u);
  // One login for four mails shows they all went through one session of the account.
  EXPECT_EQ(server.AuthLog(), "LOGIN alice ok\n");  // one session for the account
}

TEST(MailSend, AFailedMailStaysInTheOutboxAndTheNextAccountStillSends) {
  NEED_PEER();
  SmtpPeer server({"--refuse", "no@y.ru", "--drop", "drop@y.ru"});
  ASSERT_TRUE(server.started());
  struct Case {
    const char* name;
    const char* to;
    const char* password;
    const char* reply;
  } cases[] = {{"refused login", "anna@y.ru", "wrong-7", "535"},
               {"refused recipient", "no@y.ru, anna@y.ru", "pw-1", "550"},
               {"dropped connection", "drop@y.ru", "pw-1", ""}};
  int received = 0;
  // A fresh Outbox per case, but one server for all, so its message count rises by one per case.
  for (const Case& c : cases) {
    Outbox o;
    o.Account("bad@x.ru", server.host(), c.password);
    o.Account("good@x.ru", server.host());
    const int32_t failing = o.Mail("bad@x.ru", c.to, "first", "a");
    const int32_t after = o.Mail("bad@x.ru", "anna@y.ru", "after", "b");  // same account: waits
    const int32_t other = o.Mail("good@x.ru", "anna@y.ru", "other", "c");
    const int32_t held = o.Mail("good@x.ru", "anna@y.ru", "held", "d");
    o.store.mails[static_cast<size_t>(held)].hold = 1;
    // No account has this sender's address, so the mail is never planned and stays in the outbox.
    const int32_t stranger = o.Mail("nobody@x.ru", "anna@y.ru", "stranger", "e");
    const SendResult r = o.Run();
    EXPECT_TRUE(r.errors) << c.name;
    // Of the five mails only "other" goes out: the failure ends the bad account's group, the held
    // and the stranger's mails are not planned.
    EXPECT_EQ(r.sent, 1) << c.name;
    EXPECT_EQ(r.statusText, util::chooseText(RU("Ошибка при отправке"), "Sending failed"));
    for (int32_t waiting : {failing, after, held, stranger}) {
      EXPECT_EQ(o.mail(waiting).folder, mail::kFolderCreated) << c.name << " " << waiting;
      EXPECT_TRUE(o.mail(waiting).rawHeaders.empty()) << c.name;
    }
    EXPECT_EQ(o.mail(other).folder, mail::kFolderSent) << c.name;
    ASSERT_FALSE(o.events.empty());
    EXPECT_EQ(o.events[0].kind, SendEvent::kMailFailed) << c.name;
    EXPECT_NE(o.events[0].status.text.find(c.reply), std::string::npos) << c.name << ": " << o.events[0].status.text;
    // The status carries the server's reply but never the password tried.
    EXPECT_EQ(o.events[0].status.text.find(c.password), std::string::npos) << c.name;
    EXPECT_EQ(server.Messages(), ++received) << c.name;  // only the other account's mail
  }
}

TEST(MailSend, AMassMailingCutOffGoesOnWithTheRecipientsLeft) {
  NEED_PEER();
  Outbox o;
  store::TUsers client;
  client.inUse = 1;
  for (int i = 0; i < 3; ++i) o.store.users.push_back(client);
  store::TMails m;
  m.folder = m.homeFolder = mail::kFolderCreated;
  m.massMode = 2;
  m.fromLink = mail::ParseLink(o.store, "shop@x.ru", nullptr);
  m.subject = RU("Новости");
  m.body = "Hello %name%";
  for (int i = 0; i < 3; ++i) {
    m.toLinks.push_back(mail::ParseLink(o.store, "r" + std::to_string(i) + "@y.ru", nullptr));
    m.massList.push_back({1, i, -1});
  }
  const int32_t mass = mail::CreateMail(o.store, m, -1, -1, RU("Рассылка"), -1);
  // Keeps the text up to the first '%' and appends the client: "Hello %name%" for client 1 becomes
  // "Hello client 1".
  const auto fill = [](const std::string& text, int32_t client, int32_t) {
    return text.substr(0, text.find('%')) + "client " + std::to_string(client);
  };
  {
    // This server drops the connection at r2, so r0 and r1 are served and the mailing is cut off.
    SmtpPeer cut({"--drop", "r2@y.ru"});
    ASSERT_TRUE(cut.started());
    o.Account("shop@x.ru", cut.host());
    const SendResult r = o.Run(fill);
    EXPECT_TRUE(r.errors);
    ASSERT_EQ(cut.Messages(), 2);
    EXPECT_EQ(cut.Envelope(2), (std::vector<std::string>{"shop@x.ru", "r1@y.ru"}));
    const testing::ReadMail read = testing::ReadMailFile(cut.MessagePath(2));
    EXPECT_EQ(read.body, "Hello client 1\n");
    EXPECT_EQ(read.to, (std::vector<std::pair<std::string, std::string>>{{"", "r1@y.ru"}}));
  }
  EXPECT_EQ(o.mail(mass).folder, mail::kFolderCreated);
  // Served entries lose their pending mark at once, so the second run sends only to r2.
  EXPECT_EQ(o.mail(mass).massList[0].pending, 0);
  EXPECT_EQ(o.mail(mass).massList[1].pending, 0);
  EXPECT_EQ(o.mail(mass).massList[2].pending, 1);
  EXPECT_TRUE(o.store.users[0].history.empty());  // history comes when the mailing is done

  SmtpPeer server;
  ASSERT_TRUE(server.started());
  // The same store with a new server: Run plans again from what is left in the outbox.
  o.store.accounts[0].smtp = server.host();
  const SendResult r = o.Run(fill);
  EXPECT_FALSE(r.errors);
  ASSERT_EQ(server.Messages(), 1);
  EXPECT_EQ(server.Envelope(1), (std::vector<std::string>{"shop@x.ru", "r2@y.ru"}));
  EXPECT_EQ(o.mail(mass).folder, mail::kFolderSent);
  EXPECT_EQ(o.mail(mass).body, "Hello %name%");  // a mass mailing keeps its placeholders
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(o.store.users[static_cast<size_t>(i)].history.size(), 1u) << i;
    EXPECT_EQ(o.store.users[static_cast<size_t>(i)].history[0].mailIndex, mass);
    EXPECT_EQ(o.store.users[static_cast<size_t>(i)].history[0].kind, RU("Рассылка"));
  }
}

TEST(MailSend, NoNameSubjectOrAddressAddsAHeaderOrARecipient) {
  NEED_PEER();
  SmtpPeer server;
  ASSERT_TRUE(server.started());
  Outbox o;
  o.Account("shop@x.ru", server.host());
  // A name taken from a received mail with a line break in it.
  store::TLinks evil;
  evil.inUse = 1;
  // A line break in a display name could start a new header if written as is.
  evil.name = "Ivan\r\nBcc: evil@x.ru";
  evil.address = "ivan@y.ru";
  o.store.links.push_back(evil);
  const int32_t evilLink = static_cast<int32_t>(o.store.links.size() - 1);
  const int32_t named = o.Mail("shop@x.ru", "anna@y.ru", "Hi\r\nBcc: evil@x.ru\r\nX-Evil: 1", "body");
  o.store.mails[static_cast<size_t>(named)].toLinks.push_back(evilLink);
  // An address that would add an SMTP command.
  store::TLinks command;
  command.inUse = 1;
  command.address = "anna@y.ru>\r\nRCPT TO:<evil@x.ru";
  o.store.links.push_back(command);
  const int32_t commandLink = static_cast<int32_t>(o.store.links.size() - 1);
  const int32_t refused = o.Mail("shop@x.ru", "anna@y.ru", "two", "body");
  o.store.mails[static_cast<size_t>(refused)].toLinks = {commandLink};
  const int32_t later = o.Mail("shop@x.ru", "anna@y.ru", "three", "body");

  const SendResult r = o.Run();
  EXPECT_TRUE(r.errors);
  EXPECT_EQ(o.mail(named).folder, mail::kFolderSent);
  EXPECT_EQ(o.mail(refused).folder, mail::kFolderCreated);
  EXPECT_EQ(o.mail(later).folder, mail::kFolderSent);  // a refused address ends no session
  ASSERT_EQ(server.Messages(), 2);
  const testing::ReadMail m = testing::ReadMailFile(server.MessagePath(1));
  // The subject arrives with its line breaks as text, and no Bcc or X-Evil header comes out of it.
  EXPECT_EQ(m.subject, "Hi\r\nBcc: evil@x.ru\r\nX-Evil: 1");
  EXPECT_FALSE(m.HasHeader("Bcc"));
  EXPECT_FALSE(m.HasHeader("X-Evil"));
  // To lists anna and the evil link's address, two entries.
  EXPECT_EQ(m.to.size(), 2u);
  EXPECT_EQ(server.Envelope(1), (std::vector<std::string>{"shop@x.ru", "anna@y.ru", "ivan@y.ru"}));
  // The second message is `later`: the refused mail sent nothing, yet the session went on.
  EXPECT_EQ(server.Envelope(2), (std::vector<std::string>{"shop@x.ru", "anna@y.ru"}));
}

TEST(MailSend, AnAnswerSentClearsTheNewMarkOfTheMailItAnswers) {
  NEED_PEER();
  SmtpPeer server;
  ASSERT_TRUE(server.started());
  Outbox o;
  o.Account("shop@x.ru", server.host());
  const int32_t answer = o.Mail("shop@x.ru", "anna@y.ru", "Re: q", "yes");
  store::TMails received;
  received.inUse = 1;
  received.unread = 1;
  // This received mail names the answer as its reply; once the answer goes, it loses its unread
  // mark and is saved.
  received.replyMail = answer;
  o.store.mails.push_back(received);
  o.Run();
  EXPECT_EQ(o.mail(answer).folder, mail::kFolderSent);
  EXPECT_EQ(o.store.mails.back().unread, 0);
  EXPECT_TRUE(o.tables.WasSaved(store::kKindMail, static_cast<int32_t>(o.store.mails.size() - 1)));
}

TEST(MailSend, TheWorkerQueuesItsEventsForTheInterfaceThread) {
  NEED_PEER();
  SmtpPeer server;
  ASSERT_TRUE(server.started());
  Outbox o;
  o.Account("shop@x.ru", server.host());
  const int32_t a = o.Mail("shop@x.ru", "anna@y.ru", "one", "1");
  util::NullUi ui;
  TLoadMail run;
  SendResult result;
  // No wake function; done stores the result, read after Wait.
  ASSERT_TRUE(run.Start(PlanSending(o.store, {}), ui, {}, [&](const SendResult& r) { result = r; }));
  run.Wait();
  EXPECT_EQ(o.mail(a).folder, mail::kFolderCreated);  // untouched until the events are applied
  for (const SendEvent& e : run.TakeEvents()) ApplySendEvent(o.clients, e);
  EXPECT_EQ(o.mail(a).folder, mail::kFolderSent);
  EXPECT_EQ(result.sent, 1);
  // TakeEvents empties the queue, so a second call finds nothing.
  EXPECT_TRUE(run.TakeEvents().empty());
}

}  // namespace
}  // namespace vondrel::core
