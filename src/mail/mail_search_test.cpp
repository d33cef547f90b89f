/*
 * Checks MailMatches field by field, the filter's listing of unread mails and its handling of a
 * text without matches, and the positions FindNext returns. The test store holds two links and one
 * attachment; each mail is sent from link 1, whose address shares no letters with the test texts,
 * so only the field under test can make a match.
 */
#include "mail/mail_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mail/mail_table.h"
#include "mail/test_store.h"
#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

std::string Ru(const char* utf8) { return util::Utf8ToCp1251(utf8); }

class MailSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Link 0 has a name and address, link 1 only an address; the "ivan" cases therefore depend on
    // link 0 being placed in the field under test.
    ts.links = {{1, "Ivan", "ivan@example.com", -1}, {1, "", "shop@example.com", -1}};
    // The attachment name is mixed case to show that names are lower-cased before the search.
    ts.attachments = {{1, 0, 10, 0, "Invoice.PDF", -1}};
  }
  int32_t Add(int folder, double date, const std::string& subject, bool unread = false) {
    store::TMails m;
    m.inUse = 1;
    m.folder = m.homeFolder = static_cast<uint8_t>(folder);
    m.date = date;
    m.subject = subject;
    m.unread = unread ? 1 : 0;
    m.fromLink = 1;
    ts.mails.push_back(m);
    return static_cast<int32_t>(ts.mails.size()) - 1;
  }
  // The query text is lower-cased here; MailSearch lower-cases it again, so either form works.
  views::SearchQuery Query(const std::string& text) {
    views::SearchQuery q;
    q.text = util::LowerCase(text);
    return q;
  }
  int Filter(const std::string& text) { return search.Filter(Query(text), kFolderReceived); }

  testing::TestStore ts;
  MailSearch search{ts.store};
};

// Each case resets the mail, expects no match, sets one field and expects a match, so a pass
// proves that field alone is searched.
TEST_F(MailSearchTest, EachFieldOfAMailIsSearched) {
  const int32_t m = Add(kFolderReceived, 1, "");
  store::TMails& mail = ts.mails[static_cast<size_t>(m)];
  struct Case {
    const char* what;
    std::function<void(store::TMails&)> set;
    std::string text;
  };
  const Case cases[] = {
      {"sender", [](store::TMails& x) { x.fromLink = 0; }, "IVAN@"},
      {"recipient", [](store::TMails& x) { x.toLinks = {0}; }, "ivan <"},
      {"copy", [](store::TMails& x) { x.ccLinks = {0}; }, "ivan"},
      {"blind copy", [](store::TMails& x) { x.bccLinks = {0}; }, "ivan"},
      {"koi8 subject",
       [](store::TMails& x) {
         // The subject is stored in KOI8-R with the mail's charset set to match, so the CP1251
         // text matches only once the subject is re-coded.
         x.charset = util::kCharsetKoi8r;
         x.subject = util::StrCode(Ru("Счёт Оплачен"), util::kCharsetWindows1251, util::kCharsetKoi8r);
       },
       Ru("ОПЛАЧЕН")},
      {"body", [](store::TMails& x) { x.body = "the Tracking number"; }, "tracking"},
      {"html body", [](store::TMails& x) { x.htmlBody = "<b>Tracking</b>"; }, "tracking"},
      {"attachment", [](store::TMails& x) { x.attachmentList = {0}; }, "invoice.pdf"},
  };
  for (const Case& c : cases) {
    mail = store::TMails{};
    mail.inUse = 1;
    mail.fromLink = 1;
    EXPECT_FALSE(MailMatches(ts.store, mail, util::LowerCase(c.text))) << c.what;
    c.set(mail);
    EXPECT_TRUE(MailMatches(ts.store, mail, util::LowerCase(c.text))) << c.what;
  }
  // Even with a matching field set, empty text matches nothing.
  EXPECT_FALSE(MailMatches(ts.store, mail, ""));
}

// The unread mails in use are indexes 0 (date 5), 2 (date 3) and 3 (date 2, in Deleted); the
// unread free slot at index 4 is skipped. Sorting by date gives {3, 2, 0}.
TEST_F(MailSearchTest, EmptyFilterListsTheUnreadMailsOfAllFoldersByDate) {
  Add(kFolderReceived, 5, "a", true);
  Add(kFolderReceived, 1, "b");
  Add(kFolderSent, 3, "c", true);
  Add(kFolderDeleted, 2, "d", true);
  ts.mails.push_back({});  // a free slot
  ts.mails.back().unread = 1;
  EXPECT_EQ(Filter(""), 3);
  EXPECT_EQ(ts.folderLists[kFolderFilter], (std::vector<int32_t>{3, 2, 0}));
  EXPECT_EQ(search.filterText, "");

  // A text keeps its lower-cased form for the bold display; no match keeps the list.
  EXPECT_EQ(Filter("NOTHING"), 0);
  EXPECT_EQ(search.filterText, "nothing");
  EXPECT_EQ(ts.folderLists[kFolderFilter], (std::vector<int32_t>{3, 2, 0}));
  // Only mail 1 has "b" in its subject, and the sender address holds no "b", so the list is
  // replaced by {1}.
  EXPECT_EQ(Filter("B"), 1);
  EXPECT_EQ(ts.folderLists[kFolderFilter], (std::vector<int32_t>{1}));
}

// UpdateMails and SortMails build the folder lists, so the Received list is "order 1", "hello",
// "order 2" by date; matches sit at positions 1 and 3, and tab 9 is outside the folders.
TEST_F(MailSearchTest, FindNextWalksTheTabFromTheStartPosition) {
  Add(kFolderReceived, 1, "order 1");
  Add(kFolderReceived, 2, "hello");
  Add(kFolderReceived, 3, "order 2");
  Add(kFolderSent, 4, "order 3");
  UpdateMails(ts.store);
  SortMails(ts.store);
  EXPECT_EQ(search.FindNext(Query("Order"), kFolderReceived, 0), 1);
  EXPECT_EQ(search.FindNext(Query("Order"), kFolderReceived, 1), 3);
  EXPECT_EQ(search.FindNext(Query("Order"), kFolderReceived, 3), -1);
  EXPECT_EQ(search.FindNext(Query("Order"), kFolderSent, 0), 1);
  EXPECT_EQ(search.FindNext(Query("Order"), 9, 0), -1);
}

}  // namespace
}  // namespace vondrel::mail
