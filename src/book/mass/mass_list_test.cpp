/*
 * Tests the mass-list functions on a temporary data folder. MassFixture saves clients and orders
 * through their record files, and Addresses pulls out the address texts. The tests cover history
 * numbering, toggling, entries from mail rows and stored mailings, Normalise, export and deletion,
 * and compose requests. A table of cases then checks which clients and orders each search setting
 * adds.
 */
#include "book/mass/mass_list.h"

#include <gtest/gtest.h>

#include "book/mass/mass_search.h"
#include "book/test_orders.h"
#include "mail/links.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::book {
namespace {

using testing::OrderFolder;

// A data folder with clients and orders saved through their record files.
struct MassFixture {
  ::vondrel::testing::TempDir dir;
  OrderFolder f{dir.path()};

  // The defaults give group 1, registration day 100 and country 255 unless a case sets them.
  int32_t Client(const std::string& name, const std::string& emails, uint8_t group = 1, double registered = 100,
                 uint8_t country = 255) {
    const int32_t c = f.AddClient(name);
    store::TUsers& u = f.tables->users[static_cast<size_t>(c)];
    u.emails = ParseClientAddresses(f.tables->store, emails);
    u.group = group;
    u.registered = registered;
    u.country = country;
    f.clientBook->Save(c);
    return c;
  }
  // withLine adds one goods line. The search table expects an order without one never to be found.
  int32_t Order(const std::string& email, double created = 100, bool withLine = true, uint8_t folder = 0,
                uint8_t source = 0, uint8_t country = 255, int32_t goods = -1) {
    std::vector<store::TOrders>& orders = f.tables->orders;
    orders.emplace_back();
    store::TOrders& o = orders.back();
    o.inUse = 1;
    o.created = created;
    o.orderFolder = folder;
    o.source = source;
    o.country = country;
    o.data[30 - 1] = email;
    o.data[store::kName - 1] = "order " + email;
    // `goods` is the product id the product filter matches; -1 leaves it unset.
    if (withLine) o.lines.push_back({goods, 1, 10, 10});
    const int32_t i = static_cast<int32_t>(orders.size()) - 1;
    f.orders->Save(i);
    return i;
  }
  std::vector<std::string> Addresses(const MassList& l) const {
    std::vector<std::string> out;
    for (const auto& e : l.entries) out.push_back(e.address);
    return out;
  }
};

TEST(MassHistory, AddSLNumbersLinesAndSkipsRepeats) {
  std::string h;
  AddSL(h, "a");
  AddSL(h, "b");
  // The last line is "2. b", so this repeat is skipped. The following "a" is added as 3 because
  // the last line no longer contains it.
  AddSL(h, "b");  // the last line already has it
  AddSL(h, "a");
  EXPECT_EQ(h, "1. a\r\n2. b\r\n3. a\r\n");
  // The smallest number not present yet fills a gap.
  std::string gap = "2. x\r\n";
  AddSL(gap, "y");
  // The new line goes after the existing one but takes the free number 1.
  EXPECT_EQ(gap, "2. x\r\n1. y\r\n");
}

TEST(MassToggle, SecondAddOfTheSameRowsRestoresTheList) {
  MassFixture m;
  const int32_t c = m.Client("Ann", "ann@x.ru");
  const int32_t o = m.Order("o@x.ru");
  MassList l;
  ToggleEntries(l, {ClientEntry(c), OrderEntry(o), {"a@b.ru", {}, -1, -1}});
  ASSERT_EQ(l.entries.size(), 3u);
  EXPECT_TRUE(l.HasClient(c));
  EXPECT_TRUE(l.HasOrder(o));
  EXPECT_EQ(l.history, RU("1. Ручной выбор.\r\n"));
  // The client again removes it; the last entry takes its place.
  ToggleEntries(l, {ClientEntry(c)});
  ASSERT_EQ(l.entries.size(), 2u);
  EXPECT_EQ(l.entries[0].address, "a@b.ru");
  // The history stays one line: AddSL skips the repeated "Ручной выбор.".
  EXPECT_EQ(l.history, RU("1. Ручной выбор.\r\n"));
  ToggleEntries(l, {OrderEntry(o), {"a@b.ru", {}, -1, -1}});
  // Both remaining entries matched and were removed; the empty list clears the history.
  EXPECT_TRUE(l.entries.empty());
  EXPECT_TRUE(l.history.empty());
}

TEST(MassToggle, MailRowGivesSenderAndClient) {
  MassFixture m;
  const int32_t c = m.Client("Ann", "ann@x.ru");
  store::TMails mail;
  mail.inUse = 1;
  mail.client = c;
  mail.fromLink = mail::ParseLink(m.f.tables->store, "Ann <ann@x.ru>", nullptr);
  m.f.tables->mails.push_back(mail);
  const mail::MassAddress e = MailEntry(m.f.tables->store, 0);
  // The sender comes back with its display name, as the link formats it.
  EXPECT_EQ(e.address, "Ann <ann@x.ru>");
  EXPECT_EQ(e.client, c);
  EXPECT_EQ(e.order, -1);
  // An index outside the mail table gives the default entry.
  EXPECT_EQ(MailEntry(m.f.tables->store, 5).client, -1);
}

TEST(MassList, StoredMailingGivesItsList) {
  MassFixture m;
  store::TMails mail;
  mail.inUse = 1;
  mail.massMode = 2;
  mail.massHistory = "1. h\r\n";
  mail.toLinks = {mail::ParseLink(m.f.tables->store, "a@x.ru", nullptr),
                  mail::ParseLink(m.f.tables->store, "b@x.ru", nullptr)};
  mail.massList = {{0, 4, -1}, {1, -1, 9}};
  m.f.tables->mails.push_back(mail);
  const MassList l = MailMassList(m.f.tables->store, 0);
  // Client and order come from each massList element, and the address from toLinks at the same
  // position.
  EXPECT_EQ(l.entries, (std::vector<mail::MassAddress>{{"a@x.ru", {}, 4, -1}, {"b@x.ru", {}, -1, 9}}));
  EXPECT_EQ(l.history, "1. h\r\n");
  // An index outside the table gives an empty list.
  EXPECT_TRUE(MailMassList(m.f.tables->store, 3).entries.empty());
}

TEST(MassNormalise, AddressesDuplicatesAndOwners) {
  MassFixture m;
  const int32_t ann = m.Client("Ann", "ann@x.ru, ann2@x.ru");
  const int32_t bob = m.Client("Bob", "");  // no address: dropped
  const int32_t o = m.Order("buyer@y.ru");
  MassList l;
  // Pasted: a comma and a line break separate three, one twice.
  AddAddressText(l, " buyer@y.ru,ann@x.ru\r\nnobody\r\nbuyer@y.ru");
  l.entries.push_back(OrderEntry(o));
  l.entries.push_back(ClientEntry(ann));
  l.entries.push_back(ClientEntry(bob));
  Normalise(*m.f.clientBook, l);
  // The typed ann@x.ru loses to the client entry, the typed buyer@y.ru to
  // the order entry; "nobody" and Bob go.
  ASSERT_EQ(m.Addresses(l), (std::vector<std::string>{"buyer@y.ru", "ann@x.ru"}));
  EXPECT_EQ(l.entries[0].order, o);
  EXPECT_EQ(l.entries[1].client, ann);
  // Ann's filled address is cut to the text before the first comma of what GetMailName gives.
  EXPECT_EQ(l.entries[1].order, -1);
  // A typed address of a client gets that client and its name.
  MassList typed;
  AddAddressText(typed, "ANN2@x.ru");
  Normalise(*m.f.clientBook, typed);
  ASSERT_EQ(typed.entries.size(), 1u);
  EXPECT_EQ(typed.entries[0].client, ann);
  // A different case and Ann's second address still find her as owner.
  EXPECT_EQ(typed.entries[0].name, "Ann");
}

TEST(MassList, ExportDeleteAndComposeRequest) {
  MassList l;
  AddAddressText(l, "a@x.ru,b@x.ru,c@x.ru");
  EXPECT_EQ(ExportText(l, false), "a@x.ru\r\nb@x.ru\r\nc@x.ru");
  // The deletion is unsorted and includes an out-of-range position, which is ignored.
  DeleteEntries(l, {2, 0, 9});
  EXPECT_EQ(ExportText(l, true), "b@x.ru");
  l.history = "1. h\r\n";
  const mail::ComposeRequest r = MassRequest(l);
  EXPECT_EQ(r.mail, -2);
  EXPECT_EQ(r.kind, RU("Рассылка"));
  EXPECT_EQ(r.massHistory, "1. h\r\n");
  EXPECT_EQ(r.massAddresses, l.entries);
}

TEST(MassList, MarkedRowsRequestIsNotNormalised) {
  MassFixture m;
  const int32_t ann = m.Client("Ann", "ann@x.ru");
  const int32_t o = m.Order("buyer@y.ru");
  // Ann appears twice and both rows are kept, because the request is not normalised.
  const mail::ComposeRequest r = MarkedRowsRequest(m.f.tables->store, {{ann, -1, -1}, {-1, -1, o}, {ann, -1, -1}});
  ASSERT_EQ(r.massAddresses.size(), 3u);
  EXPECT_EQ(r.massAddresses[0].address, "ann@x.ru");
  EXPECT_EQ(r.massAddresses[1].address, "buyer@y.ru");
  EXPECT_EQ(r.massAddresses[1].order, o);
  EXPECT_EQ(r.massAddresses[2].client, ann);
  EXPECT_EQ(r.massHistory, RU("1. Созданние рассылки по выделенным"));
  EXPECT_EQ(r.mail, -2);
}

TEST(MassSearchFilters, TableOfSearches) {
  MassFixture m;
  const int32_t c1 = m.Client("A", "a@x.ru", 1, 100, 5);
  const int32_t c2 = m.Client("B", "b@x.ru", 2, 300, 7);
  const int32_t o1 = m.Order("o1@y.ru", 100, true, 0, 1, 5, 3);
  const int32_t o2 = m.Order("o2@y.ru", 100, false, 1, 2, 7);  // no goods lines
  const int32_t o3 = m.Order("o3@y.ru", 300, true, 2, 1, 255, 4);
  struct Case {
    const char* what;
    std::function<void(MassSearch&)> set;
    std::vector<int32_t> clients, orders;
  } cases[] = {
      {"everything up to today", [](MassSearch&) {}, {c1, c2}, {o1, o3}},
      {"clients only", [](MassSearch& s) { SetSearchOrders(s, false); }, {c1, c2}, {}},
      {"orders only, clients turned off", [](MassSearch& s) { SetSearchClients(s, false); }, {}, {o1, o3}},
      {"period to day 200", [](MassSearch& s) { s.period.to = 200; }, {c1}, {o1}},
      {"period all",
       [](MassSearch& s) {
         s.period.all = 1;
         // With `all` set, the `to` day of 1 does not exclude anything.
         s.period.to = 1;
       },
       {c1, c2},
       {o1, o3}},
      {"country 7",
       [](MassSearch& s) {
         // c2 is in country 7. o2 is also in country 7 but has no goods lines, so no order is
         // found.
         s.countries = {false, {7}, "7"};
       },
       {c2},
       {}},
      {"group 1",
       [](MassSearch& s) {
         // The group filter narrows clients only; the expected orders stay o1 and o3.
         s.groups = {false, {1}, "1"};
       },
       {c1},
       {o1, o3}},
      {"folder 2 source 1",
       [](MassSearch& s) {
         s.folders = {false, {2}, ""};
         // Only o3 has folder 2 with source 1; clients are unaffected.
         s.sources = {false, {1}, ""};
       },
       {c1, c2},
       {o3}},
      {"product 3",
       [](MassSearch& s) {
         // Only o1's goods line carries product 3.
         s.products = {false, {3}, ""};
       },
       {c1, c2},
       {o1}},
  };
  (void)o2;
  for (const Case& c : cases) {
    MassSearch s = NewMassSearch(1000);
    c.set(s);
    MassList l;
    AddFromSearch(*m.f.clientBook, s, l);
    std::vector<int32_t> clients, orders;
    for (const auto& e : l.entries) {
      // An entry with an order counts as an order even if it also has a client.
      if (e.order >= 0)
        orders.push_back(e.order);
      else if (e.client >= 0)
        clients.push_back(e.client);
    }
    EXPECT_EQ(clients, c.clients) << c.what;
    EXPECT_EQ(orders, c.orders) << c.what;
    EXPECT_NE(l.history.find(RU("1. Добавление из поиска:\r     За время: ")), std::string::npos) << c.what;
    // The "Регистратор: " part appears in the history exactly when the search includes orders.
    EXPECT_EQ(l.history.find(RU("Регистратор: ")) != std::string::npos, s.orders) << c.what;
  }
}

}  // namespace
}  // namespace vondrel::book
