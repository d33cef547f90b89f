/*
 * Builds the entry lists of the order book's report selections. Each entry has an empty code, key
 * -1 and a display text, and its position stands for a record index or a numbered source, group or
 * folder. Affiliates and offers share Texts and AffiliateText, which differ only in whether the
 * code is appended. Order sources come from CodeSourceName 1 to kLastCodeSource, and groups and
 * folders from tabs 1 to 3 of a view strip.
 */
#include "book/selection_sources.h"

#include "book/goods_book.h"
#include "book/products_window_model.h"
#include "views/head_data.h"

namespace vondrel::book {
namespace {

// Tabs 1 to 3 of a strip: the three groups or folders.
std::vector<views::SelectionSource> GroupTabs(const views::THeadData& strip) {
  std::vector<views::SelectionSource> out;
  // Tab 0 is skipped, so group 1 lands at position 0; a strip with fewer than four entries yields
  // fewer than three sources.
  for (size_t tab = 1; tab <= 3 && tab < strip.entries.size(); ++tab) out.push_back({"", strip.entries[tab].name, -1});
  return out;
}

std::vector<views::SelectionSource> Texts(const std::vector<store::TAffiliates>& entries, bool affiliate) {
  std::vector<views::SelectionSource> out;
  out.reserve(entries.size());
  for (const store::TAffiliates& e : entries) out.push_back({"", AffiliateText(e, affiliate), -1});
  return out;
}

}  // namespace

std::string AffiliateText(const store::TAffiliates& entry, bool affiliate) {
  // A record not in use keeps its place with an empty text, so positions still match record
  // indexes.
  if (!entry.inUse) return {};
  if (!affiliate) return entry.name;
  // With name "Shop" and code "77" this gives "Shop (77)"; an empty name gives just the code; an
  // empty code still gives "Plain ()".
  return entry.name.empty() ? entry.code : entry.name + " (" + entry.code + ")";
}

std::vector<views::SelectionSource> AffiliateSources(const std::vector<store::TAffiliates>& affiliates) {
  return Texts(affiliates, true);
}

std::vector<views::SelectionSource> OfferSources(const std::vector<store::TAffiliates>& offers) {
  return Texts(offers, false);
}

std::vector<views::SelectionSource> OrderSourceSources() {
  std::vector<views::SelectionSource> out;
  for (int source = 1; source <= kLastCodeSource; ++source) out.push_back({"", CodeSourceName(source), -1});
  return out;
}

std::vector<views::SelectionSource> ClientGroupSources() { return GroupTabs(views::ClientStrip()); }

std::vector<views::SelectionSource> OrderFolderSources() { return GroupTabs(views::OrderStrip()); }

}  // namespace vondrel::book
