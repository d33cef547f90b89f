/*
 * Builds one workspace with a few goods, a product, an affiliate, two offers, three money
 * categories and two countries. It then checks, for each kind 0 to 9, the entry count, the first
 * entry's code and name and the last entry's key. It also checks that a null country table gives
 * no country entries.
 */
#include "core/report_selections.h"

#include <gtest/gtest.h>

#include "testing/scripted_ui.h"
#include "util/cp1251.h"

namespace vondrel::core {
namespace {

// Every kind from one workspace: how many entries, the first one's code and
// name, and the key of the last.
TEST(ReportSelectionsTest, EveryKindFromTheWorkspace) {
  vondrel::testing::ScriptedUi ui;
  Workspace ws(ui, ProgramEnvironment{});
  ws.goods = {book::NewGood(), book::NewGood()};
  ws.goods[0].name = "Kettle";
  ws.goods[1].name = "Anvil";
  ws.goodsBook.UpdateGoods();
  ws.goodsBook.CreateProduct("Player");
  ws.affiliates = {{1, "Shop", "7"}};
  ws.offers = {{1, "Half price", "h"}, {1, "Free", ""}};
  // One of the three categories has an empty name, yet kind 6 still yields three entries.
  ws.data.colourLists[views::kMoneyCategories] = {{"Rent", 0}, {"", 0}, {"Food", 0}};
  logs::CountryTable countries;
  countries.countries = {{"DE", "DEU", "Germany", "Germany"}, {"RU", "RUS", "Russia", "Russia"}};
  const struct {
    int kind;
    size_t count;
    const char* code;
    std::string name;
    int32_t lastKey;
  } cases[] = {
      {0, 2, "", "Anvil", -1},
      {1, 1, "", "Player", -1},
      {2, 1, "", "Shop (7)", -1},
      {3, 2, "", "Half price", -1},
      {4, 2, "DE", "Germany", -1},
      {5, 4, "", "", -1},
      {6, 3, "", RU("Тип не указан"), 2},
      {7, 3, "", RU("Клиенты"), -1},
      {8, 3, "", RU("Выполненные"), -1},
      {9, 0, "", "", -1},
  };
  for (const auto& c : cases) {
    const std::vector<views::SelectionSource> got = SelectionSources(ws, &countries, c.kind);
    ASSERT_EQ(got.size(), c.count) << "kind " << c.kind;
    if (got.empty()) continue;
    EXPECT_EQ(got[0].code, c.code) << "kind " << c.kind;
    EXPECT_EQ(got[0].name, c.name) << "kind " << c.kind;
    EXPECT_EQ(got.back().key, c.lastKey) << "kind " << c.kind;
  }
  EXPECT_TRUE(SelectionSources(ws, nullptr, views::kSelectionCountries).empty());
}

}  // namespace
}  // namespace vondrel::core
