/*
 * TableProducer copies the items of the current tab from tabs into the page. It starts after
 * scrollTop and stops at the view's item count, the tab's size or a full page.
 */
#include "views/table_producer.h"

namespace vondrel::views {

int TableProducer::ItemCount(int, int tab) {
  return tab >= 0 && tab < static_cast<int>(tabs.size()) ? static_cast<int>(tabs[tab].size()) : 0;
}

void TableProducer::Produce(int, TViewMode& view, ViewPage& page) {
  if (view.currentTab < 0 || view.currentTab >= static_cast<int>(tabs.size())) return;
  const std::vector<TableItem>& items = tabs[view.currentTab];
  for (int item = view.scrollTop + 1; item <= view.itemCount && item <= static_cast<int>(items.size()); ++item) {
    TDataS* row = page.Add(kRowItem);
    if (!row) break;
    const TableItem& src = items[item - 1];
    row->itemNumber = item;
    // The record is the item's 0-based index in its tab.
    row->rowRecord = item - 1;
    row->emphasised = src.emphasised;
    // Texts and bars beyond kMaxColumns are dropped.
    for (size_t c = 0; c < src.texts.size() && c < kMaxColumns; ++c) row->cells[c].text = src.texts[c];
    for (size_t c = 0; c < src.bars.size() && c < kMaxColumns; ++c) row->cells[c].barValue = src.bars[c];
  }
}

}  // namespace vondrel::views
