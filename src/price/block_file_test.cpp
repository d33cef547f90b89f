/*
 * Table-driven checks of where ReadBlocks stops and what it keeps, of exact-case lookup, and of
 * placeholder replacement that never searches the text it has just inserted.
 */
#include "price/block_file.h"

#include <gtest/gtest.h>

namespace vondrel::price {
namespace {

TEST(BlockFileTest, BlocksUpToTheEnd) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> blocks;
  };
  const Case cases[] = {
      {"%select%<select>%data%</select>%/%%exit%%line%x%/%", {{"select", "<select>%data%</select>"}}},
      {"head %a%1%/% between\r\n%b%2\r\n%/%tail", {{"a", "1"}, {"b", "2\r\n"}}},
      {"%a%no end", {{"a", ""}}},               // a block without "%/%": empty, and then no pair is left
      {"%a%x%/%%%%b%y%/%", {{"a", "x"}}},      // an empty name stops
      {"%a%x%/% 100% sure", {{"a", "x"}}},     // a lone "%" is no block
      {"", {}},
      {"%exit%%a%x%/%", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> got;
    for (const PriceBlock& b : ReadBlocks(c.text)) got.emplace_back(b.name, b.value);
    EXPECT_EQ(got, c.blocks) << c.text;
  }
  // Two blocks whose names differ only in case, so each lookup must find exactly one of them or
  // neither.
  const std::vector<PriceBlock> blocks = ReadBlocks("%Line%A%/%%line%a%/%");
  EXPECT_EQ(BlockValue(blocks, "line"), "a");  // case-sensitive
  EXPECT_EQ(BlockValue(blocks, "LINE"), "");
  EXPECT_EQ(FindBlock(blocks, "x"), nullptr);
}

TEST(BlockFileTest, ReplacementDoesNotSearchWhatItInserted) {
  // Trace: key "%a%" is hit at 0 and at 4, each time replaced by itself; from 7 the rest "-%ab%"
  // holds no "%a%", so the string is unchanged.
  EXPECT_EQ(ReplacePlaceholder("%a%-%a%-%ab%", "a", "%a%"), "%a%-%a%-%ab%");
  EXPECT_EQ(ReplacePlaceholder("x%a%y%a%", "a", "1"), "x1y1");
  EXPECT_EQ(ReplacePlaceholder("x%a%y", "a", ""), "xy");
  // "%datavar2%" does not hold the key, because the key needs a "%" right after the name.
  EXPECT_EQ(ReplacePlaceholder("%datavar2%%datavar%", "datavar", "V"), "%datavar2%V");
  EXPECT_EQ(EscapeHtml("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
}

}  // namespace
}  // namespace vondrel::price
