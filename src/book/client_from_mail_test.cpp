/*
 * Tests reading the time difference from headers, and creating clients from received and sent
 * mails over a test store filled with made-up mails.
 */
#include "book/client_from_mail.h"

#include <gtest/gtest.h>

#include "mail/links.h"
#include "mail/test_store.h"
#include "util/lang.h"

namespace vondrel::book {
namespace {

struct Fixture {
  mail::testing::TestStore t;
  ClientFolders folders;
  ClientBook book{t.store, folders};

  int32_t Mail(uint8_t homeFolder, const std::string& from, const std::string& to, const std::string& headers) {
    store::TMails m;
    m.inUse = 1;
    m.folder = m.homeFolder = homeFolder;
    // Date and subject come from the mail count, so each mail differs and later mails are newer.
    m.date = 100 + static_cast<double>(t.mails.size());
    m.subject = "s" + std::to_string(t.mails.size());
    m.fromLink = from.empty() ? -1 : mail::ParseLink(t.store, from, nullptr);
    if (!to.empty()) mail::ParseLink(t.store, to, &m.toLinks);
    m.rawHeaders = headers;
    t.mails.push_back(m);
    return static_cast<int32_t>(t.mails.size()) - 1;
  }
};

TEST(TimeOffsetOfHeaders, TimezoneLineThenDateZone) {
  const int saved = util::localUtcOffset;
  // A fixed local offset keeps the expected numbers fixed; it is put back after the loop.
  util::localUtcOffset = 60;
  struct Case {
    std::string headers;
    int32_t offset;
  } cases[] = {
      {"Date: Tue, 14 Dec 2004 10:20:30 +0300\r\n", 120},
      {"X: 1\r\ntimezone: 240\r\nDate: Tue, 14 Dec 2004 10:20:30 +0300\r\n", 180},
      {"timezone: soon\r\nDate: Tue, 14 Dec 2004 10:20:30 +0300\r\n", 1000},
      {"X-Date: Tue, 14 Dec 2004 10:20:30 +0300\r\n", 1000},
      {"", 1000},
  };
  // The Date zone alone gives 120, and "timezone: 240" after another line gives 240 - 60 = 180. A
  // non-number timezone line, an "X-Date: " line and empty headers all take the unknown path.
  for (const Case& c : cases) EXPECT_EQ(TimeOffsetOfHeaders(c.headers), c.offset) << c.headers;
  util::localUtcOffset = saved;
}

TEST(CreateUserFromMail, ReceivedMailGivesSenderNameAddressAndItsMails) {
  Fixture f;
  const int32_t first = f.Mail(mail::kFolderReceived, "Ann Lee <ann@x.ru>", "me@here", "");
  const int32_t m = f.Mail(mail::kFolderReceived, "Ann Lee <ann@x.ru>", "me@here", "timezone: 0\r\n");
  std::string asked;
  // The question is recorded and accepted; the test then expects the earlier mail from the same
  // sender to carry the client as well.
  const int32_t c = CreateUserFromMail(f.book, m, [&](const std::string& q) {
    asked = q;
    return true;
  });
  ASSERT_GE(c, 0);
  const store::TUsers& u = f.t.users[c];
  EXPECT_NE(asked.find("Ann Lee <ann@x.ru>"), std::string::npos);
  EXPECT_EQ(u.data[store::kName - 1], "Ann Lee");
  EXPECT_EQ(mail::FormatLinks(f.t.store, u.emails, mail::kLinkAddressOnly), "ann@x.ru");
  EXPECT_EQ(u.hasNews, 1);
  // "timezone: 0" gives 0 minus the local offset.
  EXPECT_EQ(u.timeOffset, -util::localUtcOffset);
  EXPECT_EQ(f.t.mails[m].client, c);
  EXPECT_EQ(f.t.mails[first].client, c);
  // One history entry per mail of the sender.
  EXPECT_EQ(u.history.size(), 2u);
  EXPECT_EQ(f.folders[kAllClients], std::vector<int32_t>{c});
  EXPECT_EQ(CreateUserFromMail(f.book, m), -1);  // it has a client now
}

TEST(CreateUserFromMail, SentMailTakesFirstRecipientAndDeclinedAttachStillLinksTheMail) {
  Fixture f;
  const int32_t m = f.Mail(mail::kFolderSent, "me@here", "Bob <bob@y.ru>, carl@z.ru", "");
  // The question is declined, yet the mail is still linked, and only the first recipient, Bob,
  // becomes the client's address.
  const int32_t c = CreateUserFromMail(f.book, m, [](const std::string&) { return false; });
  const store::TUsers& u = f.t.users[c];
  EXPECT_EQ(mail::FormatLinks(f.t.store, u.emails, 0), "Bob <bob@y.ru>");
  // A sent mail sets no news flag and adds no history here.
  EXPECT_EQ(u.hasNews, 0);
  EXPECT_TRUE(u.history.empty());
  EXPECT_EQ(f.t.mails[m].client, c);
}

TEST(CreateUserFromMail, ReceivedMailWithoutSenderGetsItsHistoryEntry) {
  Fixture f;
  const int32_t m = f.Mail(mail::kFolderReceived, "", "me@here", "");
  const int32_t c = CreateUserFromMail(f.book, m);
  // An empty sender gives empty correspondent text, so CreateUserFromMail adds the single history
  // entry itself.
  ASSERT_EQ(f.t.users[c].history.size(), 1u);
  EXPECT_EQ(f.t.users[c].history[0].mailIndex, m);
  EXPECT_TRUE(f.t.users[c].emails.empty());
}

}  // namespace
}  // namespace vondrel::book
