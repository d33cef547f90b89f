// The producers of the view modes (CreateDataS...): each owning subsystem
// implements ViewProducer for its modes and registers it with the engine.
// Called on the interface thread during a build.
#pragma once

#include "views/report_sort.h"
#include "views/view_mode.h"
#include "views/view_row.h"

namespace vondrel::views {

class ViewProducer {
 public:
  virtual ~ViewProducer() = default;
  // The length of the list of `tab` in `mode` (UpdateSMN's itemCount).
  virtual int ItemCount(int mode, int tab) = 0;
  // Fills the page from row page.used on: items view.scrollTop + 1 up to
  // view.itemCount, one row each, as many as page.Add gives; below the list
  // it may add a heading row (kind 2) and detail rows.
  virtual void Produce(int mode, TViewMode& view, ViewPage& page) = 0;
  // Report modes: the sort states of the chosen report table, nullptr when
  // no table is chosen (then the header shows no sort icons).
  virtual const ReportSortState* SortState(int /*mode*/) { return nullptr; }
};

}  // namespace vondrel::views
