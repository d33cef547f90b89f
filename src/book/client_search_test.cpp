/*
 * Tests client search over an in-memory test store. Each test builds a Fixture holding the store,
 * client folders, the book, a search wired to a one-country table and a helper that adds clients.
 * The tests check which fields match, stepping with FindNext and filling the filter tab.
 */
#include "book/client_search.h"

#include <gtest/gtest.h>

#include "mail/links.h"
#include "mail/test_store.h"
#include "util/cp1251.h"

namespace vondrel::book {
namespace {

struct Fixture {
  mail::testing::TestStore t;
  ClientFolders folders;
  // Declared after the store and folders it takes by reference, so they already exist when the
  // book is built.
  ClientBook book{t.store, folders};
  ClientSearch search{book};
  logs::CountryTable countries;

  Fixture() {
    countries.countries = {{"RU", "RUS", "Russian Federation", "Russia"}};
    // Country index 0 of every client resolves to this single entry.
    search.countries = [this] { return &countries; };
  }
  int32_t Client(const std::string& name, double activity, uint8_t group = 3) {
    const int32_t c = book.CreateUser(false, "", -1);
    t.users[c].data[store::kName - 1] = name;
    t.users[c].lastActivity = activity;
    t.users[c].group = group;
    // Rebuilds the folder lists, which FindNext and Filter read, so the new client is visible to
    // them.
    book.UpdateUsers();
    return c;
  }
};

TEST(ClientSearch, MatchesEveryFieldOfTheTable) {
  Fixture f;
  const int32_t c = f.Client("Ann", 1);
  store::TUsers& u = f.t.users[c];
  u.data[store::kPhone - 1] = "+7 (095) 123-45-67";
  u.data[store::kNotes - 1] = "Likes TEA";
  // The matcher's loop stops at code 12, so this text must not match.
  u.data[store::kZip - 1] = "zipzip";  // code 18: not searched
  u.country = 0;
  mail::ParseLink(f.t.store, "ann@example.org", &u.emails);
  store::TMails m;
  m.inUse = 1;
  m.subject = "Invoice";
  f.t.mails.push_back(m);
  store::TOrders o;
  o.inUse = 1;
  o.data[store::kWaybill - 1] = "WB-777";
  f.t.orders.push_back(o);
  // The two entries link the mail and the order, so "invoice" and "wb-777" can only match through
  // the history.
  f.book.AddHistory(c, {1, 0, -1, "", "entry text"});
  f.book.AddHistory(c, {2, -1, 0, "", ""});
  struct Case {
    std::string text;
    bool match;
  } cases[] = {{"ann", true}, {"tea", true}, {"example.org", true}, {"federation", true}, {"russia", true},
               {"0951234567", true}, {"invoice", true}, {"entry", true}, {"wb-777", true}, {"zipzip", false},
               {"", false}, {"212.107.45.3", false}};
  for (const Case& k : cases) EXPECT_EQ(ClientMatches(f.book, c, k.text, &f.countries), k.match) << k.text;
}

TEST(ClientSearch, FindNextTwiceThenNothing) {
  Fixture f;
  f.Client("Bob", 1);
  f.Client("Ann One", 2);
  f.Client("Ann Two", 3);
  // Bob is position 1 and the Anns are 2 and 3; each result fed back as `start` finds the next
  // one.
  EXPECT_EQ(f.search.FindNext({"ann"}, kAllClients, 0), 2);
  EXPECT_EQ(f.search.FindNext({"ann"}, kAllClients, 2), 3);
  EXPECT_EQ(f.search.FindNext({"ann"}, kAllClients, 3), -1);
}

TEST(ClientSearch, FilterByGroupAndNews) {
  Fixture f;
  const int32_t a = f.Client("Ann", 3, 1);
  const int32_t b = f.Client("Anna", 1, 2);
  const int32_t c = f.Client("Bob", 2, 1);
  EXPECT_EQ(f.search.Filter({"ann"}, kAllClients), 2);
  // The expected order comes from SortUsers after filtering, not from the table order.
  EXPECT_EQ(f.folders[kClientFilter], (std::vector<int32_t>{b, a}));
  EXPECT_EQ(f.search.Filter({"ann"}, kClientsGroup), 1);
  EXPECT_EQ(f.folders[kClientFilter], std::vector<int32_t>{a});
  EXPECT_EQ(f.search.Filter({"zzz"}, kAllClients), 0);
  // A filter with no hit returns 0 and keeps the last list.
  EXPECT_EQ(f.folders[kClientFilter], std::vector<int32_t>{a});  // unchanged
  f.t.users[c].hasNews = 1;
  EXPECT_EQ(f.search.Filter({""}, kClientFilter), 1);
  EXPECT_EQ(f.folders[kClientFilter], std::vector<int32_t>{c});
}

}  // namespace
}  // namespace vondrel::book
