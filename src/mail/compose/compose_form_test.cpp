// The openings and the outbox on a real data folder: the mail files are
// written through MailFiles and read back by a second one.
#include "mail/compose/compose_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "mail/attachments.h"
#include "mail/compose/compose_save.h"
#include "mail/compose/compose_text.h"
#include "mail/links.h"
#include "mail/mail_files.h"
#include "mail/mail_table.h"
#include "testing/temp_dir.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::mail {
namespace {

namespace fs = std::filesystem;
using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;
using vondrel::testing::WriteAll;

constexpr double kDate = 46000.5;  // 09.12.2025 12:00

// A temporary data folder with a MailFiles over it, two accounts, and a tmp folder for extracted
// attachments.
struct Folder {
  TempDir dir;
  // `dir` is declared first, so its path already exists when these members are initialized.
  std::string data = dir.path() + "data/";
  std::string temp = dir.path() + "tmp/";
  std::unique_ptr<MailFiles> m;

  Folder() {
    fs::create_directories(data);
    fs::create_directories(temp);
    // The accounts are added after the first open, and Reopen carries them over.
    Reopen();
    // Two accounts; the second is the main one.
    m->accounts.resize(2);
    for (int i = 0; i < 2; ++i) {
      store::TDownloads& a = m->accounts[static_cast<size_t>(i)];
      a.inUse = 1;
      a.email = i ? "shop@example.com" : "info@example.com";
      a.name = i ? "Shop" : "Info";
      // The main account's header holds a placeholder so the tests can see it filled.
      a.header = i ? "Hello %name%," : "Hi,";
      a.signature = i ? "-- Shop" : "-- Info";
    }
  }
  // Reads the data folder anew, as the next program run does.
  void Reopen() {
    std::vector<store::TDownloads> accounts;
    // The accounts are kept in memory across the reopen and reassigned to the new MailFiles.
    if (m) accounts = m->accounts;
    m = std::make_unique<MailFiles>(data, false);
    m->accounts = accounts;
    // Attachments for window N are extracted into tmp/N/.
    m->store.tempFolder = temp;
    // Load reports problems as a list, which must be empty.
    EXPECT_TRUE(m->Load().empty());
    ASSERT_TRUE(m->Open());
  }
  MailStore& s() { return m->store; }
  // A received mail from `from` to `to` in windows-1251 (charset 0) or KOI8-R.
  int32_t Received(const std::string& from, const std::string& to, const std::string& subject,
                   const std::string& body, int charset = 0, uint8_t folder = kFolderReceived) {
    store::TMails mail;
    mail.folder = mail.homeFolder = folder;
    mail.date = kDate;
    mail.charset = static_cast<uint8_t>(charset);
    // Subject and body are converted from cp1251 into the mail's charset, as a received mail
    // stores them.
    mail.subject = util::StrCode(subject, 0, charset);
    mail.body = util::StrCode(body, 0, charset);
    mail.fromLink = ParseLink(s(), from, nullptr);
    ParseLink(s(), to, &mail.toLinks);
    // The new mail's index is returned.
    return CreateMail(s(), mail, -1, -1, "", -1);
  }
  // Account 1 ("Shop") is the main account, and no country-name function is given.
  ComposeContext context{1, {}};
};

TEST(ComposeOpen, NewMailStartsWithTheMainAccountsHeaderAndSignature) {
  Folder f;
  f.m->users.resize(1);
  f.m->users[0].inUse = 1;
  f.m->users[0].data[store::kName - 1] = "Ivan";
  // Two addresses are stored for the client: a named one and a bare one.
  ParseLink(f.s(), "Ivan <ivan@example.com>, iv@example.com", &f.m->users[0].emails);

  ComposeRequest r;
  r.client = 0;
  r.recipient = "iv@example.com";
  // Opened in window 3, with no sender link and no body.
  ComposeForm form = OpenCompose(f.s(), r, 3, f.context);
  ASSERT_EQ(form.identities.size(), 2u);
  // With no sender link, the identity falls back to the main account.
  EXPECT_EQ(form.From(), "Shop <shop@example.com>");  // the main account
  // The header's placeholder is filled with the client's name.
  EXPECT_EQ(form.body, "Hello Ivan,\r\n\r\n\r\n-- Shop");
  EXPECT_TRUE(form.untouched);
  EXPECT_EQ(form.toList, (std::vector<std::string>{"Ivan <ivan@example.com>", "iv@example.com"}));
  EXPECT_EQ(form.to, "iv@example.com");  // the client's own link's display form
  EXPECT_EQ(form.charset, util::kCharsetIso88591);  // ASCII-only prepared text
  EXPECT_EQ(form.Caption(), util::chooseText(RU("Новое письмо"), "New mail") + " 3");

  // A new identity while untouched replaces header and signature.
  ChangeIdentity(f.s(), form, 0, f.context);
  // The body is untouched, so the new identity's header and signature replace the old ones.
  EXPECT_EQ(form.body, "Hi,\r\n\r\n\r\n-- Info");

  // Cyrillic typed into a mail opened as ISO-8859-1 is stored as windows-1251.
  form.to = "iv@example.com";
  form.body = RU("Привет");
  const ComposeSaved saved = SaveCompose(f.s(), form, kDate);
  ASSERT_GE(saved.mail, 0);
  // The charset follows the text actually saved, not the one chosen at opening.
  EXPECT_EQ(f.m->mails[static_cast<size_t>(saved.mail)].charset, util::kCharsetWindows1251);
  EXPECT_EQ(f.m->mails[static_cast<size_t>(saved.mail)].body, RU("Привет"));

  // With no account matching and an empty prepared text: Windows-1251.
  f.m->accounts.clear();
  // With no accounts there are no identities, so From() is empty and the prepared body is empty
  // too.
  EXPECT_EQ(OpenCompose(f.s(), ComposeRequest{}, 0, f.context).charset, util::kCharsetWindows1251);
}

TEST(ComposeOpen, AnswerWithQuoteQuotesTheReceivedMail) {
  Folder f;
  // Leading spaces, a word longer than the wrap width and a trailing CR LF.
  const std::string body = "  " + RU("Добрый день.") + " " + std::string(80, 'x') + "\r\n";
  const int32_t mail = f.Received("Petr <petr@example.org>", "shop@example.com", RU("Заказ"), body,
                                  util::kCharsetKoi8r);
  ComposeRequest r = AnswerQuoteRequest(f.s(), mail);
  EXPECT_EQ(r.recipient, "Petr <petr@example.org>");
  // A subject with no reply prefix gets "RE: ".
  EXPECT_EQ(r.subject, "RE: " + RU("Заказ"));
  EXPECT_EQ(r.replyTo, mail);
  const std::string rule(40, '-');
  // The quote drops the body's leading spaces and trailing CR LF and frames the text between two
  // 40-dash rules.
  EXPECT_EQ(r.body, "\r\n\r\nTime: 09.12.2025 12:00\r\nFrom: Petr <petr@example.org>\r\nTo: shop@example.com\r\n"
                    "Subject: " + RU("Заказ") + "\r\n" + rule + "\r\n" + RU("Добрый день.") + " " +
                        std::string(80, 'x') + "\r\n" + rule);
  // The answer goes out from the address the mail came to.
  ComposeForm form = OpenCompose(f.s(), r, 0, f.context);
  EXPECT_EQ(form.From(), "Shop <shop@example.com>");
  // No client is given, so the header's placeholder stays as it is.
  EXPECT_EQ(form.body, std::string("Hello %name%,\r\n\r\n\r\n-- Shop") + "\r\n" + r.body);
  // Quoting the body wraps it at 71 first; the long word stays whole.
  EXPECT_EQ(AddOverquoting(RU("Добрый день.") + " " + std::string(80, 'x')),
            ">" + RU("Добрый день.") + "\r\n>" + std::string(80, 'x'));

  // A mail of "Отправленнные" is answered with no recipient; "Re:" stays.
  const int32_t sent = f.Received("shop@example.com", "petr@example.org", "Re: x", "b", 0, kFolderSent);
  const ComposeRequest r2 = AnswerQuoteRequest(f.s(), sent);
  EXPECT_EQ(r2.recipient, "");
  // An existing "Re:" prefix is not doubled.
  EXPECT_EQ(r2.subject, "Re: x");

  // Saving the answer links the received mail to it.
  const ComposeSaved saved = SaveCompose(f.s(), form, kDate + 1);
  ASSERT_GE(saved.mail, 0);
  // Reopening reads the reply link back from disk, not from memory.
  f.Reopen();
  EXPECT_EQ(f.m->mails[static_cast<size_t>(mail)].replyMail, saved.mail);
}

TEST(ComposeOpen, RepeatCopiesTextAndAttachments) {
  Folder f;
  // A source file outside the data folder.
  const std::string file = f.dir.path() + "price.txt";
  WriteAll(file, "price list bytes");
  const int32_t mail = f.Received("shop@example.com", "a@example.org, b@example.org", RU("Цены"), "body");
  store::TMails& m = f.m->mails[static_cast<size_t>(mail)];
  // The attachment is stored into the mail's attachment list.
  ASSERT_GE(CreateAttachment(f.s(), {}, file, m.attachmentList), 0);

  const ComposeRequest r = RepeatRequest(f.s(), mail, 5);
  EXPECT_EQ(r.mail, -3);
  EXPECT_EQ(r.subject, RU("Цены (ПОВТОР)"));
  EXPECT_EQ(r.body, "body");
  // Bare addresses are joined by a comma and two spaces, as FormatLinks formats them.
  EXPECT_EQ(r.recipient, "a@example.org,  b@example.org");
  ASSERT_EQ(r.attachments.size(), 1u);
  // Window 5 gets its own temporary subfolder.
  EXPECT_EQ(r.attachments[0], f.temp + "5/price.txt");
  EXPECT_EQ(ReadAll(r.attachments[0]), "price list bytes");
  // A prepared mail keeps its body: no header or signature.
  EXPECT_EQ(OpenCompose(f.s(), r, 5, f.context).body, "body");
}

TEST(ComposeOpen, MassAddressesAreSavedAndRepeated) {
  Folder f;
  ComposeRequest r;
  r.mail = -2;
  r.kind = RU("Рассылка");
  r.massHistory = "1. h\r\n";
  // One entry names a client and the other an order, with -1 for the unused one.
  r.massAddresses = {{"a@example.org", "A", 3, -1}, {"Bee <b@example.org>", {}, -1, 7}};
  ComposeForm form = OpenCompose(f.s(), r, 0, f.context);
  ASSERT_TRUE(form.mass);
  EXPECT_EQ(form.massAddresses, (std::vector<std::string>{"a@example.org", "Bee <b@example.org>"}));
  ASSERT_EQ(form.massList.size(), 2u);
  // Each opened entry has its first field set to 1, with the client and order carried over.
  EXPECT_EQ(form.massList[0], (store::TMassEntry{1, 3, -1}));
  EXPECT_EQ(form.massList[1], (store::TMassEntry{1, -1, 7}));
  form.subject = "s";
  const ComposeSaved saved = SaveCompose(f.s(), form, kDate);
  ASSERT_GE(saved.mail, 0);
  // Repeating after the reopen checks the list and history as they were stored on disk.
  f.Reopen();
  // "Повтор" of the stored mailing opens a new one with the same list.
  const ComposeRequest again = RepeatRequest(f.s(), saved.mail, 1);
  EXPECT_EQ(again.mail, -2);
  EXPECT_EQ(again.massHistory, "1. h\r\n");
  ASSERT_EQ(again.massAddresses.size(), 2u);
  EXPECT_EQ(again.massAddresses[0].address, "a@example.org");
  EXPECT_EQ(again.massAddresses[0].client, 3);
  EXPECT_EQ(again.massAddresses[1].address, "Bee <b@example.org>");
  EXPECT_EQ(again.massAddresses[1].order, 7);
}

TEST(ComposeSave, OutboxRecordIsReadBackFromDisk) {
  Folder f;
  const std::string file = f.dir.path() + "scan.bin";
  // The length is given explicitly because the content holds NUL bytes.
  WriteAll(file, std::string("\0\1\2scan", 7));
  ComposeForm form = OpenCompose(f.s(), ComposeRequest{}, 0, f.context);
  form.to = "Anna <anna@example.org>";
  // The two CC addresses are typed on separate lines and stored as two links.
  form.cc = "c1@example.org\r\nc2@example.org";
  form.bcc = "hidden@example.org";
  form.subject = RU("Счёт");
  form.body = RU("Текст письма");
  form.charset = util::kCharsetKoi8r;
  form.hold = true;
  form.receipt = true;
  form.kind = RU("Письмо");
  // The second file does not exist. It is counted as missing and not stored.
  form.attachments = {file, f.dir.path() + "gone.txt"};
  const ComposeSaved saved = SaveCompose(f.s(), form, kDate);
  ASSERT_GE(saved.mail, 0) << saved.error;
  EXPECT_EQ(saved.missingAttachments, 1);
  // Saving writes the new mail's index back into the form, so a later save overwrites it.
  EXPECT_EQ(form.mail, saved.mail);

  f.Reopen();
  ASSERT_LT(static_cast<size_t>(saved.mail), f.m->mails.size());
  const store::TMails& m = f.m->mails[static_cast<size_t>(saved.mail)];
  EXPECT_EQ(m.inUse, 1);
  // A saved compose mail lands in the created folder and has it as its home folder.
  EXPECT_EQ(m.folder, kFolderCreated);
  EXPECT_EQ(m.homeFolder, kFolderCreated);
  EXPECT_EQ(m.hold, 1);
  EXPECT_EQ(m.receiptRequested, 1);
  EXPECT_EQ(m.charset, util::kCharsetKoi8r);
  // The subject is stored encoded in the chosen charset, and SubjectText decodes it back.
  EXPECT_EQ(m.subject, util::StrCode(RU("Счёт"), 0, util::kCharsetKoi8r));
  EXPECT_EQ(SubjectText(m), RU("Счёт"));
  // The sender is the main account's identity text.
  EXPECT_EQ(m.rawFrom, "Shop <shop@example.com>");
  EXPECT_EQ(FormatLink(f.s(), m.fromLink, 0), "Shop <shop@example.com>");
  EXPECT_EQ(FormatLinks(f.s(), m.toLinks, 0), "Anna <anna@example.org>");
  // Formatting mode 1 gives bare addresses joined by a comma and two spaces.
  EXPECT_EQ(FormatLinks(f.s(), m.ccLinks, 1), "c1@example.org,  c2@example.org");
  EXPECT_EQ(FormatLinks(f.s(), m.bccLinks, 1), "hidden@example.org");
  ASSERT_EQ(m.attachmentList.size(), 1u);
  const std::string out = f.dir.path() + "out.bin";
  // Extracting the stored attachment gives back the original bytes, NUL bytes included.
  ASSERT_TRUE(LoadFile(f.s(), out, m.attachmentList[0]).ok());
  EXPECT_EQ(ReadAll(out), std::string("\0\1\2scan", 7));
}

TEST(ComposeSave, EditReplacesTheMailAndItsAttachments) {
  Folder f;
  const std::string file = f.dir.path() + "a.txt";
  WriteAll(file, "first");
  ComposeForm form = OpenCompose(f.s(), ComposeRequest{}, 0, f.context);
  form.to = "anna@example.org";
  form.subject = "Draft";
  form.body = "one";
  form.attachments = {file};
  const int32_t mail = SaveCompose(f.s(), form, kDate).mail;
  ASSERT_GE(mail, 0);
  // at(0) throws when no attachment was stored.
  const int32_t oldAttachment = f.m->mails[static_cast<size_t>(mail)].attachmentList.at(0);

  const ComposeRequest r = EditRequest(f.s(), mail, 1);
  EXPECT_EQ(r.mail, mail);
  EXPECT_EQ(r.recipient, "anna@example.org");
  EXPECT_EQ(r.subject, "Draft");
  ASSERT_EQ(r.attachments.size(), 1u);
  EXPECT_EQ(ReadAll(r.attachments[0]), "first");
  ComposeForm edit = OpenCompose(f.s(), r, 1, f.context);
  // An edited mail keeps its body exactly, since the header is added only to new mails.
  EXPECT_EQ(edit.body, "one");  // its own body, no header added
  EXPECT_EQ(edit.From(), "Shop <shop@example.com>");
  edit.body = "two";
  edit.to = "bob@example.org";
  // Saving the edited form overwrites the same mail index.
  ASSERT_EQ(SaveCompose(f.s(), edit, kDate + 1).mail, mail);

  f.Reopen();
  const store::TMails& m = f.m->mails[static_cast<size_t>(mail)];
  EXPECT_EQ(m.body, "two");
  EXPECT_EQ(FormatLinks(f.s(), m.toLinks, 0), "bob@example.org");
  ASSERT_EQ(m.attachmentList.size(), 1u);
  // The attachment is stored anew, and the old record is marked as not in use.
  EXPECT_NE(m.attachmentList[0], oldAttachment);
  EXPECT_EQ(f.m->attachments[static_cast<size_t>(oldAttachment)].inUse, 0);
  size_t inFolder = 0;
  // Editing must leave one mail in the created folder, not add a copy.
  for (const store::TMails& x : f.m->mails) inFolder += x.inUse && x.folder == kFolderCreated;
  EXPECT_EQ(inFolder, 1u);
}

TEST(ComposeSave, LineBreaksCanNotAddHeaderLines) {
  Folder f;
  ComposeForm form = OpenCompose(f.s(), ComposeRequest{}, 0, f.context);
  form.to = "a@example.org";
  // A CR LF, a lone LF and a lone CR in the subject are each refused.
  for (const char* subject : {"Hi\r\nBcc: victim@example.org", "Hi\nX: y", "Hi\r"}) {
    form.subject = subject;
    const ComposeSaved saved = SaveCompose(f.s(), form, kDate);
    EXPECT_EQ(saved.mail, -1) << subject;
    EXPECT_FALSE(saved.error.empty());
  }
  // None of the refused saves stored a mail.
  EXPECT_TRUE(f.m->mails.empty());
  // Addresses typed over lines are separate addresses, never a header.
  form.subject = "Hi";
  // A line break in the recipient splits it into separate addresses instead of being refused.
  form.to = "Eve\nBcc: x@example.org";
  const ComposeSaved saved = SaveCompose(f.s(), form, kDate);
  ASSERT_GE(saved.mail, 0);
  for (int32_t link : f.m->mails[static_cast<size_t>(saved.mail)].toLinks)
    EXPECT_FALSE(HasLineBreak(FormatLink(f.s(), link, 0)));
}

TEST(ComposeRegistry, NumbersTheLowestFree) {
  ComposeRegistry r;
  EXPECT_EQ(r.Open(-1, -1, -1), 0);
  EXPECT_EQ(r.Open(-1, -1, -1), 1);
  EXPECT_EQ(r.Open(-1, -1, -1), 2);
  r.Close(1);
  // Closing window 1 frees the lowest number.
  EXPECT_EQ(r.NextNumber(), 1);
  EXPECT_EQ(r.Open(2, 3, 4), 1);
  // The reused number adds an entry, so window numbers 0, 1 and 2 are open again.
  EXPECT_EQ(r.entries().size(), 3u);
}

}  // namespace
}  // namespace vondrel::mail
