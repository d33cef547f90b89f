// A producer over plain in-memory tables: one list of items per tab. Serves
// tests, the demo and simple dialog lists. Interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "views/view_producer.h"

namespace vondrel::views {

struct TableItem {
  std::vector<std::string> texts;  // one per column
  std::vector<int32_t> bars;       // barValue per column (optional)
  bool emphasised = false;
};

class TableProducer : public ViewProducer {
 public:
  // tabs[t] is the list of tab t.
  std::vector<std::vector<TableItem>> tabs;
  ReportSortState* sortState = nullptr;

  int ItemCount(int mode, int tab) override;
  void Produce(int mode, TViewMode& view, ViewPage& page) override;
  const ReportSortState* SortState(int) override { return sortState; }
};

}  // namespace vondrel::views
