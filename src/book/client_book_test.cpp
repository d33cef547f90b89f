/*
 * gtest cases drive ClientBook over an in-memory TestStore, checking the results in the store's
 * tables and in the records the store saved. Each case builds its own Fixture, so the tables, the
 * link table and the folder lists start empty. Mails and orders are pushed straight into the
 * tables, while clients are made through CreateUser, so slot reuse and list rebuilding run as they
 * do in the program. Table-driven cases give each input together with its expected result.
 */
#include "book/client_book.h"

#include <gtest/gtest.h>

#include "book/client_company.h"
#include "mail/links.h"
#include "mail/test_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/dates.h"

namespace vondrel::book {
namespace {

using mail::testing::TestStore;

// The book is declared after the store and the folders because its constructor binds references to
// both, and members are built in declaration order.
struct Fixture {
  TestStore t;
  ClientFolders folders;
  ClientBook book{t.store, folders};

  // With a null output list, only the link index that ParseLink returns for the text is used.
  int32_t Link(const std::string& text) { return mail::ParseLink(t.store, text, nullptr); }
  // Sets folder and homeFolder alike and adds one To link only when `to` is not empty; returns the
  // new mail's index.
  int32_t Mail(uint8_t folder, double date, const std::string& from, const std::string& to,
               const std::string& subject = "s") {
    store::TMails m;
    m.inUse = 1;
    m.folder = m.homeFolder = folder;
    m.date = date;
    m.subject = subject;
    m.fromLink = Link(from);
    if (!to.empty()) m.toLinks = {Link(to)};
    t.mails.push_back(m);
    return static_cast<int32_t>(t.mails.size()) - 1;
  }
  // Appends an order in use with only its number set; returns its index.
  int32_t Order(const std::string& number) {
    store::TOrders o;
    o.inUse = 1;
    o.data[store::kOrderNumber - 1] = number;
    t.orders.push_back(o);
    return static_cast<int32_t>(t.orders.size()) - 1;
  }
};

TEST(ClientName, ComposedByNameOrder) {
  struct Case {
    std::string name, first, last;
    bool lastFirst, comma;
    std::string shown;
  } cases[] = {
      {"n", "John", "Smith", false, false, "John Smith"},
      {"n", "John", "Smith", true, false, "Smith John"},
      {"n", "John", "Smith", true, true, "Smith, John"},
      {"n", "John", "Smith", false, true, "John, Smith"},
      {"stored", "John", "", true, true, "stored"},
      {"stored", "", "Smith", false, false, "stored"},
  };
  for (const Case& c : cases) {
    Fixture f;
    // A fresh fixture for each case, so lastNameFirst and the record fields of one case never
    // reach the next.
    const int32_t u = f.book.CreateUser(false, "", -1);
    f.t.users[u].data[store::kName - 1] = c.name;
    f.t.users[u].data[store::kFirstName - 1] = c.first;
    f.t.users[u].data[store::kLastName - 1] = c.last;
    f.book.lastNameFirst = c.lastFirst;
    EXPECT_EQ(f.book.GetName(u, c.comma), c.shown) << c.first << "/" << c.last;
  }
  Fixture f;
  EXPECT_EQ(f.book.GetName(-1, false), "");
}

// First and last names are preset to "old" so that the cases without a usable comma show both
// being cleared.
TEST(ClientName, ParseNameTable) {
  struct Case {
    std::string text;
    bool lastFirst;
    std::string name, first, last;
  } cases[] = {
      {"Smith, John", false, "Smith John", "Smith", "John"},
      {"Smith, John", true, "Smith John", "John", "Smith"},
      {"  Smith ,  John  ", false, "Smith John", "Smith", "John"},
      {"Smith,", false, "Smith,", "", ""},
      {"Smith,   ", false, "Smith,   ", "", ""},
      {"John Smith", false, "John Smith", "", ""},
      {"a, b, c", false, "a b, c", "a", "b, c"},
  };
  for (const Case& c : cases) {
    Fixture f;
    const int32_t u = f.book.CreateUser(false, "", -1);
    f.t.users[u].data[store::kFirstName - 1] = "old";
    f.t.users[u].data[store::kLastName - 1] = "old";
    f.book.lastNameFirst = c.lastFirst;
    f.book.ParseName(u, c.text);
    EXPECT_EQ(f.t.users[u].data[store::kName - 1], c.name) << c.text;
    EXPECT_EQ(f.t.users[u].data[store::kFirstName - 1], c.first) << c.text;
    EXPECT_EQ(f.t.users[u].data[store::kLastName - 1], c.last) << c.text;
  }
}

// The middle client, 1, is not the last slot, so deleting it keeps the slot and the next
// CreateUser fills it. All three are in group 3, the misc list.
TEST(CreateUser, DefaultsSavedAndFreedSlotReused) {
  Fixture f;
  const double before = util::Now();
  const int32_t a = f.book.CreateUser(false, "", -1);
  const int32_t b = f.book.CreateUser(false, "", -1);
  const int32_t c = f.book.CreateUser(false, "", -1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(c, 2);
  const store::TUsers& u = f.t.users[b];
  EXPECT_EQ(u.inUse, 1);
  EXPECT_EQ(u.group, 3);
  EXPECT_EQ(u.timeOffset, 1000);
  EXPECT_EQ(u.country, 255);
  EXPECT_EQ(u.historyIndex, -1);
  EXPECT_GE(u.registered, before);
  EXPECT_EQ(u.registered, u.lastActivity);
  EXPECT_TRUE(f.t.WasSaved(store::kKindUser, b));
  f.book.DeleteUser(b, false);
  EXPECT_EQ(f.book.CreateUser(false, "", -1), b);
  EXPECT_EQ(f.folders[kAllClients].size(), 3u);
  EXPECT_EQ(f.folders[kMiscGroup].size(), 3u);
}

// parsedField gives "c<code>" for each code 1..kUserDataFields; without copyParsed the fields stay
// empty.
TEST(CreateUser, CopiesParsedContactBlock) {
  Fixture f;
  f.book.parsedField = [](int code) { return "c" + std::to_string(code); };
  const int32_t u = f.book.CreateUser(true, "", -1);
  for (int code = 1; code <= store::kUserDataFields; ++code)
    EXPECT_EQ(f.t.users[u].data[code - 1], "c" + std::to_string(code));
  EXPECT_EQ(f.t.users[f.book.CreateUser(false, "", -1)].data[0], "");
}

TEST(CreateUser, AttachesMailsOfExactAddressWhileFindUserMIgnoresCase) {
  Fixture f;
  // Mails 0 and 2 come from ann and mail 4 is sent to her. Mail 3 has a different case and mail 5
  // is a sent mail she sent, so neither is attached. By date 3, 7 and 10 the history becomes 2, 4,
  // 0.
  const int32_t m1 = f.Mail(mail::kFolderReceived, 10, "Ann <ann@x.ru>", "me@here.ru", RU("Привет"));
  f.Mail(mail::kFolderReceived, 5, "bob@y.ru", "me@here.ru");
  const int32_t m3 = f.Mail(mail::kFolderReceived, 3, "ann@x.ru", "me@here.ru");
  f.Mail(mail::kFolderReceived, 4, "ANN@x.ru", "me@here.ru");
  const int32_t sent = f.Mail(mail::kFolderSent, 7, "me@here.ru", "ann@x.ru");
  f.Mail(mail::kFolderSent, 8, "ann@x.ru", "bob@y.ru");  // sender of a sent mail is not looked at
  f.t.mails[m1].order = f.Order("17");
  int changed = 0;
  f.book.mailsChanged = [&] { ++changed; };

  // With mailIndex -1 the question must never be asked, so the callback fails the test if it runs.
  const int32_t u = f.book.CreateUser(false, "ann@x.ru", -1, [](const std::string&) -> bool {
    ADD_FAILURE() << "asked";
    return true;
  });
  const store::TUsers& c = f.t.users[u];
  ASSERT_EQ(c.history.size(), 3u);
  EXPECT_EQ(c.history[0].mailIndex, m3);
  EXPECT_EQ(c.history[1].mailIndex, sent);
  EXPECT_EQ(c.history[2].mailIndex, m1);
  EXPECT_EQ(c.history[2].orderIndex, 0);
  EXPECT_EQ(c.history[2].text, RU("Привет"));
  EXPECT_EQ(c.history[2].kind, "");
  EXPECT_EQ(c.historyIndex, 2);
  EXPECT_EQ(f.t.mails[3].client, -1);
  EXPECT_EQ(f.t.mails[1].client, -1);
  EXPECT_TRUE(f.t.WasSaved(store::kKindMail, m1));
  EXPECT_EQ(changed, 1);
  // Mail 3 stayed unattached, yet FindUserM finds the client with an upper-case address.
  EXPECT_EQ(f.book.FindUserM("ANN@X.RU"), u);
  EXPECT_EQ(f.book.FindUserM(""), -1);
  EXPECT_EQ(f.book.FindUserM("bob@y.ru"), -1);
}

TEST(CreateUser, TextWithoutAnAddressGivesNoAddresses) {
  Fixture f;
  // "Ann" alone names no address, so no link is kept and the mail stays unattached.
  f.Mail(mail::kFolderReceived, 1, "Ann", "");
  const int32_t u = f.book.CreateUser(false, "Ann", -1);
  EXPECT_TRUE(f.t.users[u].emails.empty());
  EXPECT_TRUE(f.t.users[u].history.empty());
  EXPECT_EQ(f.t.users[f.book.CreateUser(false, "Ann, bob@y.ru", -1)].emails.size(), 1u);
}

// A real mailIndex causes the question; answering "No" attaches nothing, but the address still
// goes into emails.
TEST(CreateUser, FromAMailAsksAndNoAttachesNothing) {
  Fixture f;
  const int32_t m = f.Mail(mail::kFolderReceived, 1, "ann@x.ru", "");
  std::string asked;
  const int32_t u = f.book.CreateUser(false, "ann@x.ru", m, [&](const std::string& q) {
    asked = q;
    return false;
  });
  EXPECT_EQ(asked, RU("Прикрепить к пользователю все письма с адреса ann@x.ru ?"));
  EXPECT_TRUE(f.t.users[u].history.empty());
  EXPECT_EQ(f.t.mails[m].client, -1);
  EXPECT_EQ(f.t.users[u].emails.size(), 1u);
}

TEST(ClientAddresses, IpAndCookieTable) {
  Fixture f;
  const int32_t u = f.book.CreateUser(false, "", -1);
  struct Case {
    const char* text;
    bool added;
  } cases[] = {{"1.2.3", false}, {"0.0.0.0", false}, {"10.0.0.1", true}, {" 10.0.0.1 ", false},
               {"212.107.1.2", true}, {"300.1.1.1", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(f.book.StrToIPU(u, c.text), c.added) << c.text;
  EXPECT_EQ(f.t.users[u].ips.size(), 2u);
  EXPECT_TRUE(f.book.StrToCookieU(u, "abc"));
  EXPECT_FALSE(f.book.StrToCookieU(u, "abc"));
  EXPECT_FALSE(f.book.StrToCookieU(u, ""));
}

TEST(AddHistory, SortedByTimeKeepingEqualTimesInOrder) {
  Fixture f;
  const int32_t u = f.book.CreateUser(false, "", -1);
  // Times 5, 3, 5, 1 and 3 sort to d, then b and e, then a and c, equal times keeping their order;
  // historyIndex is the last position, 4.
  for (auto [when, text] : {std::pair{5.0, "a"}, {3.0, "b"}, {5.0, "c"}, {1.0, "d"}, {3.0, "e"}})
    f.book.AddHistory(u, {when, -1, -1, "", text});
  std::string order;
  for (const auto& h : f.t.users[u].history) order += h.text;
  EXPECT_EQ(order, "dbeac");
  EXPECT_EQ(f.t.users[u].historyIndex, 4);
}

TEST(DeleteUser, DecliningMailsKeepsThemWithoutClientAndShrinksTable) {
  // Runs once with "No" and once with "Yes" to the single question.
  for (bool yes : {false, true}) {
    Fixture f;
    f.Mail(mail::kFolderReceived, 1, "ann@x.ru", "");
    f.Mail(mail::kFolderReceived, 2, "ann@x.ru", "");
    store::TMassEntry entry;
    // Mail 2 is a sent mail with no owner whose mass-mail entry names the client; it must lose the
    // client either way.
    f.t.mails.push_back(store::TMails{});
    f.t.mails.back().inUse = 1;
    f.t.mails.back().folder = mail::kFolderSent;
    f.book.CreateUser(false, "", -1);
    // Slot 0 is filled first so that the deleted client, 1, is the last slot and the table shrinks
    // to one.
    const int32_t u = f.book.CreateUser(false, "ann@x.ru", -1);
    entry.client = u;
    f.t.mails[2].massList = {entry};
    int questions = 0;
    f.book.DeleteUser(u, true, [&](const std::string& q) {
      ++questions;
      EXPECT_EQ(q, RU("Удалить письма прикрепленные к клиенту?"));
      return yes;
    });
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(f.t.users.size(), 1u);
    for (int m = 0; m < 2; ++m) {
      EXPECT_EQ(f.t.mails[m].inUse, 1);
      EXPECT_EQ(f.t.mails[m].client, -1);
      EXPECT_EQ(f.t.mails[m].folder, yes ? mail::kFolderDeleted : mail::kFolderReceived);
    }
    EXPECT_EQ(f.t.mails[2].massList[0].client, -1);
  }
}

TEST(DeleteUser, NotLastKeepsSlotAndNoQuestionWithoutLiveMails) {
  Fixture f;
  const int32_t u = f.book.CreateUser(false, "", -1);
  f.book.CreateUser(false, "", -1);
  // The entry points at mail 99, outside the table, so there is no live mail and no question.
  f.book.AddHistory(u, {1, 99, -1, "", "gone"});
  f.book.DeleteUser(u, true, [](const std::string&) -> bool {
    ADD_FAILURE();
    return true;
  });
  EXPECT_EQ(f.t.users.size(), 2u);
  EXPECT_EQ(f.t.users[u].inUse, 0);
  f.book.UpdateUsers();
  EXPECT_EQ(f.folders[kAllClients], std::vector<int32_t>{1});
}

TEST(MergeUsers, KeepsEveryHistoryEntryMailAndOrderLink) {
  Fixture f;
  const int32_t m0 = f.Mail(mail::kFolderReceived, 1, "ann@x.ru", "");
  const int32_t m1 = f.Mail(mail::kFolderReceived, 4, "bob@y.ru", "");
  const int32_t o0 = f.Order("1"), o1 = f.Order("2");
  f.t.mails[m0].order = o0;
  f.t.mails[m1].order = o1;
  // Clients a=0 and b=1 each own one mail; the extra history entries at times 3 and 2 give an
  // interleaved result after the merge.
  const int32_t a = f.book.CreateUser(false, "ann@x.ru", -1);
  const int32_t b = f.book.CreateUser(false, "bob@y.ru", -1);
  f.book.AddHistory(a, {3, -1, o0, "", "order a"});
  f.book.AddHistory(b, {2, -1, o1, "", "order b"});
  store::TUsers& ta = f.t.users[a];
  store::TUsers& tb = f.t.users[b];
  ta.data[store::kName - 1] = "Ann";
  tb.data[store::kName - 1] = "Bob";
  tb.data[store::kCity - 1] = "Omsk";
  // State is not among the merged codes, so the target's "keep" must survive.
  ta.data[store::kState - 1] = "keep";
  tb.data[store::kState - 1] = "drop";
  ta.data[store::kCompanyData - 1] = "A\r\n/%CompanyNumber%/1";
  tb.data[store::kCompanyData - 1] = "B\r\n/%CompanyNumber%/0";
  tb.country = 7;
  tb.lastActivity = ta.lastActivity + 1;
  tb.ips = {5};
  ta.ips = {5};
  tb.cookies = {"k"};
  const double later = tb.lastActivity;

  f.book.MergeUsers(a, {b});
  ASSERT_EQ(f.t.users.size(), 1u);
  const store::TUsers& t = f.t.users[a];
  std::string texts;
  for (const auto& h : t.history) texts += std::to_string(h.mailIndex) + "/" + std::to_string(h.orderIndex) + " ";
  // Sorted by times 1, 2, 3 and 4, the history alternates between the two clients' entries; b was
  // the last slot, so the table shrinks to one.
  EXPECT_EQ(texts, "0/0 -1/1 -1/0 1/1 ");
  EXPECT_EQ(f.t.mails[m0].client, a);
  EXPECT_EQ(f.t.mails[m1].client, a);
  EXPECT_EQ(t.data[store::kName - 1], "Ann, Bob");
  EXPECT_EQ(t.data[store::kCity - 1], "Omsk");
  EXPECT_EQ(t.data[store::kState - 1], "keep");
  // B's text before its marker is appended, and the target's number 1 is kept while B's 0 is
  // dropped.
  EXPECT_EQ(t.data[store::kCompanyData - 1], "A\r\nB\r\n/%CompanyNumber%/1");
  EXPECT_EQ(t.country, 7);
  EXPECT_EQ(t.lastActivity, later);
  EXPECT_EQ(t.ips, std::vector<int32_t>{5});
  EXPECT_EQ(t.cookies, std::vector<std::string>{"k"});
  EXPECT_EQ(mail::FormatLinks(f.t.store, t.emails, mail::kLinkAddressOnly), "ann@x.ru,  bob@y.ru");
  EXPECT_EQ(t.historyIndex, 3);
  EXPECT_EQ(f.folders[kAllClients], std::vector<int32_t>{a});
}

// The cases expect the last line never to be counted as a company line and its number to be read
// when one is present, else 0.
TEST(CompanyData, LastLineGivesNumberAndIsAlwaysDropped) {
  struct Case {
    std::string text;
    size_t lines;
    int32_t number;
  } cases[] = {
      {"", 0, 0},
      {"A\r\nB\r\n/%CompanyNumber%/2", 2, 2},
      {"A\r\nB\r\nnot a number line", 2, 0},
      {"A\nB\nx 7 y 8\n", 2, 7},
      {"only", 0, 0},
  };
  for (const Case& c : cases) {
    const CompanyData d = ParseCompanyData(c.text);
    EXPECT_EQ(d.lines.size(), c.lines) << c.text;
    EXPECT_EQ(d.number, c.number) << c.text;
  }
  // One company, with a name and a phone line, gains a second with index 1. The first is then
  // removed, so the second moves to index 0.
  CompanyData d = ParseCompanyData("N1\r\nP1\r\n/%CompanyNumber%/0");
  EXPECT_EQ(CompanyEntityCount(d), 1);
  EXPECT_EQ(AddCompanyEntity(d, 0), 1);
  EXPECT_EQ(CompanyLineText(d, 1, kCompanyPhone), "P1");
  SetCompanyLine(d, 1, kCompanyName, "N2");
  d.number = 1;
  RemoveCompanyEntity(d, 0);
  EXPECT_EQ(CompanyLineText(d, 0, kCompanyName), "N2");
  const std::string text = ComposeCompanyData(d);
  EXPECT_EQ(ParseCompanyData(text).lines, d.lines);
  // The marker plus "1" is 18 characters, so the tail shows the number written back.
  EXPECT_EQ(text.substr(text.size() - 18), "/%CompanyNumber%/1");
  // A space before the number is accepted, and an empty number still returns the text before the
  // marker.
  EXPECT_EQ(SplitAtCompanyMarker("X\r\n/%CompanyNumber%/ 12").number, 12);
  EXPECT_EQ(SplitAtCompanyMarker("X\r\n/%CompanyNumber%/").before, "X\r\n");
}

TEST(ClientSummary, UserAndOrderData) {
  Fixture f;
  f.book.countryName = [](uint8_t c) { return c == 7 ? std::string("Russia") : std::string(); };
  const int32_t u = f.book.CreateUser(false, "", -1);
  store::TUsers& c = f.t.users[u];
  c.data[store::kName - 1] = "Ann";
  c.data[store::kCompany - 1] = "Co";
  EXPECT_EQ(f.book.GetUserData(u), "        Ann, (Co)");
  c.country = 7;
  c.data[store::kAddress - 1] = "Street";
  c.data[store::kPhone - 1] = "123";
  // There is no city, so "Street" is left out even though it is set; the country alone makes the
  // place line appear.
  EXPECT_EQ(f.book.GetUserData(u), "        Ann, (Co)\r        Russia\r        123");
  c.data[store::kCity - 1] = "Omsk";
  const int32_t o = f.Order("42");
  f.t.orders[o].created = util::EncodeDate(2024, 3, 5);
  f.t.orders[o].data[store::kState - 1] = "new";
  f.t.orders[o].data[store::kGoodsText - 1] = "g1\r\ng2";
  // Two history entries name the same order, which must appear once in the summary.
  f.book.AddHistory(u, {1, -1, o, "", ""});
  f.book.AddHistory(u, {2, -1, o, "", ""});
  const std::string order = RU("        Заказ 42, 05.03.24: new\r                g1\r                g2");
  EXPECT_EQ(f.book.GetOrderData(o, kOrderDataIndent), order);
  EXPECT_EQ(f.book.GetOrderData(o, kOrderDataOneLine), RU("Заказ 42, 05.03.24: new, g1, g2"));
  EXPECT_EQ(f.book.GetUserData(u),
            "        Ann, (Co)\r        Russia, Omsk, Street\r        123\r\r" + order);
}

TEST(UpdateUsers, ListsByGroupSortedByActivity) {
  Fixture f;
  for (int i = 0; i < 4; ++i) f.book.CreateUser(false, "", -1);
  f.t.users[0].lastActivity = 30;
  f.t.users[1].lastActivity = 10;
  f.t.users[2].lastActivity = 20;
  f.t.users[3].lastActivity = 5;
  // User 2 in group 0 appears only in the all-clients list; the others are in group 1 or the
  // default 3.
  f.t.users[1].group = 1;
  f.t.users[2].group = 0;
  // Index 9 is outside the table and is dropped, while 2 stays in the search list.
  f.folders[kClientFilter] = {2, 9};
  f.book.UpdateUsers();
  // Sorted by ascending lastActivity: 5, 10, 20 and 30 are users 3, 1, 2 and 0.
  EXPECT_EQ(f.folders[kAllClients], (std::vector<int32_t>{3, 1, 2, 0}));
  EXPECT_EQ(f.folders[kClientsGroup], std::vector<int32_t>{1});
  EXPECT_EQ(f.folders[kMiscGroup], (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(f.folders[kClientFilter], std::vector<int32_t>{2});
}

}  // namespace
}  // namespace vondrel::book
