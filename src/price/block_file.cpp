/*
 * Splits a template text into named blocks written as "%name%value%/%", looks blocks up by name
 * and fills "%name%" placeholders, with an HTML escaper for inserted texts. Every function is
 * stateless; the price page reads both block files through ReadBlocks, then uses BlockValue and
 * Replace to assemble its pieces.
 */
#include "price/block_file.h"

namespace vondrel::price {

std::vector<PriceBlock> ReadBlocks(std::string_view text) {
  std::vector<PriceBlock> blocks;
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('%', at);
    if (open == std::string_view::npos) break;
    // Example: "%a%x%/%" gives open 0 and close 2, so the name is "a"; the terminator is then
    // found at 4, the value is "x" and scanning resumes at 7.
    const size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    if (name.empty() || name == "exit") break;
    PriceBlock b;
    b.name = name;
    // Only the three-character terminator ends a value, so a value may itself hold placeholders
    // such as "%data%".
    const size_t end = text.find("%/%", close + 1);
    if (end == std::string_view::npos) {
      blocks.push_back(std::move(b));
      // Scanning resumes right after the name, so the text that follows can still be read as
      // further blocks.
      at = close + 1;
      continue;
    }
    b.value = text.substr(close + 1, end - close - 1);
    blocks.push_back(std::move(b));
    at = end + 3;
  }
  return blocks;
}

const PriceBlock* FindBlock(const std::vector<PriceBlock>& blocks, std::string_view name) {
  // When names repeat, the first block wins.
  for (const PriceBlock& b : blocks)
    if (b.name == name) return &b;
  return nullptr;
}

std::string BlockValue(const std::vector<PriceBlock>& blocks, std::string_view name) {
  const PriceBlock* b = FindBlock(blocks, name);
  return b ? b->value : std::string();
}

std::string ReplacePlaceholder(std::string_view text, std::string_view name, std::string_view value) {
  std::string key;
  key.reserve(name.size() + 2);
  key += '%';
  key += name;
  key += '%';
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  // The search always runs over the source text, past the last match, and never over `out`, so an
  // inserted value is never matched again.
  for (size_t hit = text.find(key); hit != std::string_view::npos; hit = text.find(key, at)) {
    out.append(text.substr(at, hit - at));
    out.append(value);
    at = hit + key.size();
  }
  out.append(text.substr(at));
  return out;
}

void Replace(std::string& text, std::string_view name, std::string_view value) {
  text = ReplacePlaceholder(text, name, value);
}

// The apostrophe is not in the list and passes through unchanged.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace vondrel::price
