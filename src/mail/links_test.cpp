/*
 * Tests the link functions on a TestStore, whose links, accounts, saved-record list and store are
 * reached directly: the name and address pairs and returned link that ParseLink gives for many
 * item shapes, reuse of links in use and first-free-slot allocation, every FormatLink flag
 * combination and the header form, joining and skipping in FormatLinks, exact account lookup,
 * identity rebuilding, and base64 padding.
 */
#include "mail/links.h"

#include <gtest/gtest.h>

#include "mail/test_store.h"
#include "store/kinds.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

using testing::TestStore;
using Pair = std::pair<std::string, std::string>;

// Reads each index back as a (name, address) pair, so cases compare texts rather than slot
// numbers.
std::vector<Pair> Links(const TestStore& t, const std::vector<int32_t>& list) {
  std::vector<Pair> out;
  for (int32_t i : list) out.emplace_back(t.links[i].name, t.links[i].address);
  return out;
}

TEST(ParseLink, ItemsGiveNameAndAddressPairs) {
  struct Case {
    std::string text;
    std::vector<Pair> links;
    int result;  // position in `links` of the returned link, -1 none
  };
  // " : Ivan. , " yields one link: the item before the comma trims to "Ivan", and the lone space
  // after it gives neither name nor address, so it is dropped.
  const Case cases[] = {
      {"\"Ivanov, Ivan\" <ivan@x.ru>, petr@y.ru", {{"Ivanov Ivan", "ivan@x.ru"}, {"", "petr@y.ru"}}, 0},
      {"Ivan Petrov ivan@x.ru", {{"Ivan Petrov", "ivan@x.ru"}}, 0},
      {"Ivan", {{"Ivan", ""}}, 0},
      {"Ivan, anna@x.ru", {{"Ivan", ""}, {"", "anna@x.ru"}}, 1},
      {"Ivan, Petr", {{"Ivan", ""}, {"Petr", ""}}, 1},
      {"Ivan<ivan@x.ru>", {{"Ivan", "ivan@x.ru"}}, 0},
      {"<ivan@x.ru>", {{"", "ivan@x.ru"}}, 0},
      {"a@b.ru\r\nc@d.ru", {{"", "a@b.ru"}, {"", "c@d.ru"}}, 0},
      {" : Ivan. , ", {{"Ivan", ""}}, 0},
      {"", {}, -1},
      {",,, \r\n", {}, -1},
      {"a@b.ru, a@b.ru", {{"", "a@b.ru"}, {"", "a@b.ru"}}, 0},
  };
  for (const Case& c : cases) {
    TestStore t;
    // Seeded with 99 to show that ParseLink empties the list before filling it.
    std::vector<int32_t> list = {99};
    const int32_t r = ParseLink(t.store, c.text, &list);
    EXPECT_EQ(Links(t, list), c.links) << c.text;
    // The expected return is looked up through `list`, because the slot a link gets depends on
    // allocation.
    EXPECT_EQ(r, c.result < 0 ? -1 : list[c.result]) << c.text;
  }
}

TEST(ParseLink, SameAddressTwiceGivesTheSameLinkAndSavesItOnce) {
  TestStore t;
  const int32_t a = ParseLink(t.store, "Ivan <ivan@x.ru>", nullptr);
  const int32_t b = ParseLink(t.store, "Ivan <ivan@x.ru>", nullptr);
  std::vector<int32_t> list;
  ParseLink(t.store, "Ivan <ivan@x.ru>, Ivan <ivan@x.ru>", &list);
  EXPECT_EQ(a, b);
  EXPECT_EQ(list, (std::vector<int32_t>{a, a}));
  EXPECT_EQ(t.links.size(), 1u);
  // One save in total: only the first parse created the link, and every later parse found it in
  // use.
  EXPECT_EQ(t.saved, (std::vector<std::pair<int, int32_t>>{{store::kKindLink, a}}));
  // Names are compared exactly: another spelling is another link.
  EXPECT_NE(ParseLink(t.store, "ivan <ivan@x.ru>", nullptr), a);
}

TEST(ParseLink, NewLinkTakesTheFirstFreeSlot) {
  TestStore t;
  t.links = {{1, "a", "a@x"}, {0, "old", "old@x"}, {1, "c", "c@x"}};
  // Slot 1 is free (inUse 0), so the new link goes there instead of being appended.
  EXPECT_EQ(ParseLink(t.store, "new@x", nullptr), 1);
  EXPECT_EQ(t.links[1].address, "new@x");
  EXPECT_EQ(t.links[1].inUse, 1);
  // A free slot with the same text is not found: only links in use are.
  t.links.push_back({0, "", "z@x"});
  // Slot 3 is taken because it is the first free slot, not because its text matches; the scan
  // skipped it as not in use.
  EXPECT_EQ(ParseLink(t.store, "z@x", nullptr), 3);
  EXPECT_EQ(t.links[3].inUse, 1);
}

TEST(FormatLink, FlagsAndHeaderForm) {
  TestStore t;
  t.links = {{1, "Ivan", "ivan@x.ru"}, {1, "", "bare@x.ru"}, {1, "Only", ""},
             {1, util::Utf8ToCp1251("Иван"), "i@x.ru"}, {1, "Evil\r\nBcc: a@b", "x@y\r\nBcc: c@d"},
             {1, "Say \"hi\"", "s@x"}};
  struct Case { int link; int flags; std::string text; };
  // Flags 5 combine kLinkAddressOnly and kLinkHeader; link 4 shows CR and LF dropped from both
  // name and address, link 5 the escaped quotes, and -1 and 6 lie outside the table.
  const Case cases[] = {
      {0, 0, "Ivan <ivan@x.ru>"}, {0, 1, "ivan@x.ru"}, {0, 4, "\"Ivan\" <ivan@x.ru>"},
      {0, 5, "ivan@x.ru"}, {1, 0, "bare@x.ru"}, {1, 4, "bare@x.ru"}, {2, 0, "Only"},
      {2, 1, ""}, {2, 4, "\"Only\""}, {3, 4, "\"=?windows-1251?B?yOLg7Q==?=\" <i@x.ru>"},
      {4, 4, "\"EvilBcc: a@b\" <x@yBcc: c@d>"}, {4, 5, "x@yBcc: c@d"},
      {5, 4, "\"Say \\\"hi\\\"\" <s@x>"}, {-1, 0, ""}, {6, 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatLink(t.store, c.link, c.flags), c.text) << c.link << "/" << c.flags;
  // No header form ever carries a line break, whatever the flags.
  for (int flags = 0; flags < 64; ++flags) {
    if (!(flags & kLinkHeader)) continue;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(FormatLink(t.store, i, flags).find_first_of("\r\n"), std::string::npos);
  }
}

TEST(FormatLinks, SkipsEmptyElementsAndJoins) {
  TestStore t;
  t.links = {{1, "A", "a@x"}, {1, "OnlyName", ""}, {1, "", "c@x"}};
  // 7 and -1 lie outside the table and format as "", so they are skipped without leaving a
  // separator.
  const std::vector<int32_t> list = {0, 1, 7, -1, 2};
  EXPECT_EQ(FormatLinks(t.store, list, 0), "A <a@x>,  OnlyName,  c@x");
  EXPECT_EQ(FormatLinks(t.store, list, 1), "a@x,  c@x");
  // 9 is kLinkAddressOnly plus kLinkLines; 33 is kLinkAddressOnly plus kLinkFirstOnly; and {7, 0}
  // with 32 is empty because only the invalid first element is formatted.
  EXPECT_EQ(FormatLinks(t.store, list, 9), "a@x\rc@x");
  EXPECT_EQ(FormatLinks(t.store, list, 33), "a@x");
  EXPECT_EQ(FormatLinks(t.store, {7, 0}, 32), "");
  EXPECT_EQ(FormatLinks(t.store, {}, 0), "");
}

TEST(FindAccount, ExactAddressOfTheFirstAccount) {
  TestStore t;
  t.accounts.resize(3);
  t.accounts[0].email = "";
  t.accounts[1].email = "me@x.ru";
  t.accounts[2].email = "me@x.ru";
  t.links = {{1, "Me", "me@x.ru"}, {1, "Me", "ME@x.ru"}};
  // Accounts 1 and 2 share the address and the first one wins; account 0's empty address never
  // matches.
  EXPECT_EQ(FindAccount(t.store, "me@x.ru"), 1);
  EXPECT_EQ(FindAccount(t.store, "Me@x.ru"), -1);
  EXPECT_EQ(FindAccount(t.store, ""), -1);
  EXPECT_EQ(FindAccountOfLink(t.store, 0), 1);
  // Link 1's address differs only in case and finds nothing; link 5 is outside the table.
  EXPECT_EQ(FindAccountOfLink(t.store, 1), -1);
  EXPECT_EQ(FindAccountOfLink(t.store, 5), -1);
}

TEST(UpdateMailServer, IdentitiesOfAccountsWithAnAddress) {
  TestStore t;
  t.links = {{1, "Shop", "shop@x.ru"}, {1, "", "info@x.ru"}};
  t.accounts.resize(3);
  t.accounts[0].email = "shop@x.ru";
  t.accounts[0].identity = 0;
  t.accounts[1].identity = 1;  // no address: left out
  t.accounts[2].email = "info@x.ru";
  t.accounts[2].identity = 1;
  // The stale entry must not survive, and account 1 is left out for having no address.
  t.store.identitiesList = {"stale"};
  UpdateMailServer(t.store);
  EXPECT_EQ(t.store.identitiesList, (std::vector<std::string>{"Shop <shop@x.ru>", "info@x.ru"}));
}

TEST(EncodeBase64, Padding) {
  EXPECT_EQ(EncodeBase64(""), "");
  EXPECT_EQ(EncodeBase64("f"), "Zg==");
  EXPECT_EQ(EncodeBase64("fo"), "Zm8=");
  EXPECT_EQ(EncodeBase64("foo"), "Zm9v");
  // High bytes are taken as unsigned; four bytes end with one full group and a one-byte tail.
  EXPECT_EQ(EncodeBase64("\xff\xfe\xfd\xfc"), "//79/A==");
}

}  // namespace
}  // namespace vondrel::mail
