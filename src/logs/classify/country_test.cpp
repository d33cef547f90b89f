/*
 * Tests IPv4 lookup, text-to-country matching and country names over a small table. Lookups are
 * checked against a linear scan for every table size, covering the gaps between ranges, a
 * one-address range, address 0, an empty table and the top of the address space.
 */
#include "logs/classify/country.h"

#include <gtest/gtest.h>

namespace vondrel::logs {
namespace {

CountryTable SmallTable() {
  CountryTable t;
  t.countries = {{"DE", "DEU", "Federal Republic of Germany", "Germany"},
                 {"NL", "NLD", "Kingdom of the Netherlands", "Netherlands"},
                 {"RU", "RUS", "Russian Federation", "Russia"},
                 {"US", "USA", "United States of America", "United States"}};
  // Gaps below 10, at 21..29, 41..99 and above 200; 30 is a one-address range.
  t.ranges = {{10, 20, 0}, {30, 30, 1}, {31, 40, 2}, {100, 200, 3}};
  return t;
}

// The obvious answer the binary search must match.
uint8_t LinearCountry(const CountryTable& t, uint32_t n) {
  for (const TCountry& r : t.ranges)
    if (n >= r.from && n <= r.to) return r.country;
  return kUnknownCountry;
}

TEST(Country, EdgesMapToTheirRangeAndGapsToUnknown) {
  CountryTable t = SmallTable();
  struct Case { uint32_t n; uint8_t country; };
  // Each range's first and last addresses, and the addresses just outside them, test both ends of
  // the search.
  const Case cases[] = {{9, 255}, {10, 0}, {15, 0}, {20, 0}, {21, 255}, {29, 255}, {30, 1},
                        {31, 2},  {40, 2}, {41, 255}, {99, 255}, {100, 3}, {200, 3}, {201, 255}};
  for (const Case& c : cases) EXPECT_EQ(IPToCountry(t, IPFromNumeric(c.n)), c.country) << c.n;
}

TEST(Country, BinarySearchMatchesLinearScanForEveryTableSize) {
  CountryTable full = SmallTable();
  for (size_t size = 1; size <= full.ranges.size(); ++size) {
    CountryTable t = full;
    t.ranges.resize(size);
    // Runs past the last range's end of 200, so gaps above the table are covered as well.
    for (uint32_t n = 1; n <= 210; ++n)
      ASSERT_EQ(IPToCountry(t, IPFromNumeric(n)), LinearCountry(t, n)) << size << " " << n;
  }
}

TEST(Country, NoAddressEmptyTableAndTopOfRangeAreHandled) {
  CountryTable t = SmallTable();
  // Address 0 is below every range and reads as unknown.
  EXPECT_EQ(IPToCountry(t, 0), kUnknownCountry);
  EXPECT_EQ(IPToCountry(CountryTable{}, MakeIP(1, 2, 3, 4)), kUnknownCountry);
  // A range ending at 0xFFFFFFFF checks the search at the very top of the address space.
  t.ranges = {{0xFFFFFF00u, 0xFFFFFFFFu, 2}};
  EXPECT_EQ(IPToCountry(t, MakeIP(255, 255, 255, 255)), 2);
  EXPECT_EQ(IPToCountry(t, MakeIP(255, 255, 254, 255)), kUnknownCountry);
}

TEST(Country, StrToCountryTakesAddressOrAnyOfTheFourTexts) {
  CountryTable t = SmallTable();
  struct Case { const char* text; uint8_t country; };
  const Case cases[] = {
      {"0.0.0.30", 1}, {"0.0.0.25", 255}, {"0.0.0.0", 255},
      {"US", 3}, {"RUS", 2}, {"Kingdom of the Netherlands", 1}, {"Germany", 0},
      {"us", 255}, {"0.0.0", 255}, {"", 255}, {"Narnia", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToCountry(t, c.text), c.country) << c.text;
  // A second country with the same name is added after Germany to show which match wins.
  t.countries.push_back({"XX", "", "", "Germany"});
  EXPECT_EQ(StrToCountry(t, "Germany"), 0);  // the first match wins
}

TEST(Country, NamesAndUnknownName) {
  CountryTable t = SmallTable();
  EXPECT_EQ(CountryName(t, 2), "Russia");
  // Index 4 is one past the four-country list and gives an empty name, the same as
  // kUnknownCountry.
  EXPECT_EQ(CountryName(t, 4), "");
  EXPECT_EQ(CountryName(t, kUnknownCountry), "");
  EXPECT_EQ(CountryNames(t),
            (std::vector<std::string>{"Germany", "Netherlands", "Russia", "United States"}));
}

}  // namespace
}  // namespace vondrel::logs
