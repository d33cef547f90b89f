/*
 * Checks that SetOrderSenders fills sources 3 and 4 from settings named after each source, that
 * source 1 stays empty, and that the built-in labels and keys survive the call. Also checks that
 * country lookup matches exactly on a code or a name.
 */
#include "book/order_import/order_settings.h"

#include <gtest/gtest.h>

#include <map>

namespace vondrel::book {
namespace {

TEST(OrderSettings, SendersComeFromTheNamedSettings) {
  OrderSourceDefs defs = BuiltInOrderSources();
  const std::map<std::string, std::string> values{{"RegNowSender1", "a@regnow.example"},
                                                  {"RegSoftSender1", "b@dr.example"},
                                                  {"RegSoftSender2", "c@dr.example"}};
  // The lookup returns "" for an unset name, so RegNowSender2 and every unset sender end up empty.
  SetOrderSenders(defs, [&](const std::string& name) {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
  });
  EXPECT_EQ(defs[3].sender1, "a@regnow.example");
  EXPECT_EQ(defs[3].sender2, "");
  EXPECT_EQ(defs[4].sender1, "b@dr.example");
  EXPECT_EQ(defs[4].sender2, "c@dr.example");
  EXPECT_EQ(defs[1].sender1, "");
  EXPECT_EQ(defs[3].name, "RegNow");
  // Code 6 is the order number, and code 51 holds RegSoft's quantity column key.
  EXPECT_EQ(defs[3].labels[6].label, "RegNow OrderID:");
  EXPECT_EQ(defs[4].keys[51], "Qty");
}

TEST(OrderSettings, CountryByCodeOrNameExactly) {
  logs::CountryTable table;
  table.countries = {{"NL", "NLD", "Kingdom of the Netherlands", "Netherlands"}, {"US", "USA", "United States of America", "USA"}};
  EXPECT_EQ(CountryOfText(table, "NL"), 0);
  EXPECT_EQ(CountryOfText(table, "Netherlands"), 0);
  EXPECT_EQ(CountryOfText(table, "USA"), 1);
  // Lower-case "us" finds nothing, and neither do an empty text or an IP address, so all three
  // give 255.
  EXPECT_EQ(CountryOfText(table, "us"), 255);
  EXPECT_EQ(CountryOfText(table, ""), 255);
  EXPECT_EQ(CountryOfText(table, "10.0.0.1"), 255);
}

}  // namespace
}  // namespace vondrel::book
