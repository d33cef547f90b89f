// The block files of the price page (the per-goods base and the object
// base): "%name%value%/%" blocks, and placeholder replacement. Pure; any
// thread.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::price {

struct PriceBlock {
  std::string name;
  std::string value;
  std::string output;  // what the generation produced for it ("" after reading)
};

// The blocks of `text` in order. Reading stops at a block named "exit", at
// an empty name ("%%") or when no further pair of "%" is found; text
// between blocks is ignored; a block without its "%/%" gets an empty value.
std::vector<PriceBlock> ReadBlocks(std::string_view text);

// The block named `name` (exact, case-sensitive), nullptr when none.
const PriceBlock* FindBlock(const std::vector<PriceBlock>& blocks, std::string_view name);
// Its value, "" when there is no such block.
std::string BlockValue(const std::vector<PriceBlock>& blocks, std::string_view name);

// Every "%name%" in `text` replaced by `value`; the inserted text is not
// searched again; an empty value deletes the placeholders.
std::string ReplacePlaceholder(std::string_view text, std::string_view name, std::string_view value);
// In place.
void Replace(std::string& text, std::string_view name, std::string_view value);

// `text` safe inside HTML text and double-quoted attributes: & < > " as
// character references.
std::string EscapeHtml(std::string_view text);

}  // namespace vondrel::price
