/*
 * Tests of InsertUD on a small store. The Filled fixture has two clients and one order whose
 * values differ, so each result shows where a slot came from. The cases cover client-before-order
 * precedence, email and country, the OR alternatives, unknown names and the no-client, no-order
 * case. A second test shows that inserted text is not filled again.
 */
#include "mail/compose/placeholders.h"

#include <gtest/gtest.h>

#include "mail/links.h"
#include "mail/test_store.h"

namespace vondrel::mail {
namespace {

using testing::TestStore;

struct Filled : TestStore {
  Filled() {
    users.resize(2);
    users[0].inUse = 1;
    users[0].data[store::kName - 1] = "Ivan";
    users[0].data[store::kCity - 1] = "Tver";
    users[0].country = 7;
    // Two addresses make %email% show that only the first one's bare address is used.
    ParseLink(store, "Ivan <ivan@example.com>, other@example.com", &users[0].emails);
    users[1].inUse = 1;
    // With no address, this client's email slot is empty, so an OR alternative falls back to the
    // name.
    users[1].data[store::kName - 1] = "Olga";  // no address
    orders.resize(1);
    orders[0].inUse = 1;
    orders[0].data[store::kOrderNumber - 1] = "A-17";
    orders[0].data[store::kCity - 1] = "Omsk";
    // The order's name and city differ from the client's, so a result shows which source won.
    orders[0].data[store::kName - 1] = "Order name";
    // Code 24 is %regCode%, which only the order holds, so it appears even when a client is given.
    orders[0].data[24 - 1] = "CODE";
    // Country 9 against the client's 7 shows which record the country slot came from.
    orders[0].country = 9;
  }
};

TEST(InsertUD, FillsFromClientThenOrder) {
  Filled s;
  // A stub that returns "country" followed by the number, so the tests need no country table.
  const CountryNameFn country = [](uint8_t c) { return "country" + std::to_string(c); };
  struct Case {
    const char* text;
    int32_t client, order;
    const char* want;
  } cases[] = {
      {"%name% from %city%", 0, -1, "Ivan from Tver"},
      {"%name% from %city%", -1, 0, "Order name from Omsk"},
      {"%name% from %city%, %orderID% %regCode%", 0, 0, "Ivan from Tver, A-17 CODE"},  // client first
      {"%email%", 0, -1, "ivan@example.com"},
      {"%country%", 0, -1, "country7"},
      {"%country%", 0, 0, "country9"},  // the order's when one is given
      {"Dear %email%OR%name%", 0, -1, "Dear ivan@example.com"},
      {"Dear %email%OR%name%", 1, -1, "Dear Olga"},  // no address: the name
      {"%zip%[%phone%]", 0, -1, "[]"},               // empty slots remove the placeholder
      {"%Name% 100%", 0, -1, "%Name% 100%"},         // case-sensitive, unknown stays
      {"%foo%OR%name%", 0, -1, "%foo%Ivan"},           // unknown alternative: only "OR" goes
      {"%name%", -1, -1, "%name%"},                  // neither: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(InsertUD(s.store, c.text, c.client, c.order, country), c.want) << c.text;
}

TEST(InsertUD, InsertedTextIsNotSearchedAgain) {
  Filled s;
  // The client's name holds a placeholder, and it must come out literally.
  s.users[0].data[store::kName - 1] = "%city%";
  EXPECT_EQ(InsertUD(s.store, "%name%/%city%", 0, -1), "%city%/Tver");
}

}  // namespace
}  // namespace vondrel::mail
