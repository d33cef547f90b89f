/*
 * Checks OrderMatches against data fields, a one-entry country table and phone digits. It also
 * checks OrderSearch's FindNext and Filter over orders spread across folders. The fixture saves
 * each order and rebuilds the folder lists straight away, so searches see it at once.
 */
#include "book/order_actions/order_search.h"

#include <gtest/gtest.h>

#include "book/test_orders.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"

namespace vondrel::book {
namespace {

struct Fixture {
  ::vondrel::testing::TempDir dir;
  testing::OrderFolder f{dir.path()};
  OrderSearch search{*f.orders};
  logs::CountryTable countries;

  Fixture() {
    // The only country is at index 0, so an order with country 0 resolves to it.
    countries.countries = {{"RU", "RUS", "Russian Federation", "Russia"}};
    search.countries = [this] { return &countries; };
  }
  int32_t Order(const std::string& name, double created, uint8_t folder) {
    store::TOrders o = NewOrder(f.orders->lists);
    o.data[store::kName - 1] = name;
    o.created = created;
    o.orderFolder = folder;
    f.tables->orders.push_back(o);
    const int32_t index = static_cast<int32_t>(f.tables->orders.size()) - 1;
    f.orders->Save(index);
    f.orders->UpdateOrders();
    return index;
  }
};

TEST(OrderSearch, MatchesTheDataFieldsCountryAndPhoneDigits) {
  Fixture x;
  const int32_t o = x.Order("Ann", 1, kMiscOrders);
  store::TOrders& r = x.f.tables->orders[static_cast<size_t>(o)];
  r.data[store::kPhone - 1] = "+7 (095) 123-45-67";
  r.data[store::kWaybill - 1] = "WB-777";
  r.data[41 - 1] = "ZIP-41";  // the last shipping field is searched too
  r.country = 0;
  struct Case {
    std::string text;
    bool match;
  } cases[] = {{"ann", true},  {"wb-777", true}, {"zip-41", true},      {"federation", true},
               {"russia", true}, {"0951234567", true}, {"nobody", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(OrderMatches(*x.f.orders, o, c.text, &x.countries), c.match) << c.text;
  // Without a table, country names never match.
  EXPECT_FALSE(OrderMatches(*x.f.orders, o, "russia", nullptr));
  // No order has index 7, so nothing matches.
  EXPECT_FALSE(OrderMatches(*x.f.orders, 7, "ann", &x.countries));
}

TEST(OrderSearch, FindNextWalksTheTabAndFilterFillsTabFour) {
  Fixture x;
  const int32_t late = x.Order("Ann Late", 30, kDoneOrders);
  const int32_t early = x.Order("Ann Early", 10, kMiscOrders);
  x.Order("Bob", 20, kDoneOrders);
  const int32_t cancelled = x.Order("Ann Gone", 5, kCancelledOrders);
  views::SearchQuery q;
  q.text = "ANN";  // compared lower-cased
  // Tab 0 is sorted by date: Gone (5), Early (10), Bob (20), Late (30).
  EXPECT_EQ(x.search.FindNext(q, kAllOrders, 0), 1);
  EXPECT_EQ(x.search.FindNext(q, kAllOrders, 1), 2);
  // Bob at position 2 is skipped, and Late is item 4.
  EXPECT_EQ(x.search.FindNext(q, kAllOrders, 2), 4);
  // A start equal to the list's size finds nothing.
  EXPECT_EQ(x.search.FindNext(q, kAllOrders, 4), -1);
  // Tab 9 has no folder list.
  EXPECT_EQ(x.search.FindNext(q, 9, 0), -1);

  // The done folder only searches its own orders.
  EXPECT_EQ(x.search.Filter(q, kDoneOrders), 1);
  EXPECT_EQ(x.f.orders->folders()[kOrderFilter], (std::vector<int32_t>{late}));
  // All folders from tab 0, sorted by date.
  EXPECT_EQ(x.search.Filter(q, kAllOrders), 3);
  EXPECT_EQ(x.f.orders->folders()[kOrderFilter], (std::vector<int32_t>{cancelled, early, late}));
  // No match and the empty text leave the last result.
  q.text = "zzz";
  EXPECT_EQ(x.search.Filter(q, kAllOrders), 0);
  q.text.clear();
  // An empty text returns 0 before any scan, even on the filter tab.
  EXPECT_EQ(x.search.Filter(q, kOrderFilter), 0);
  EXPECT_EQ(x.f.orders->folders()[kOrderFilter].size(), 3u);
}

}  // namespace
}  // namespace vondrel::book
