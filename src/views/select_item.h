// SelectItem: the one operation that moves the cursor item and changes the
// marking, and the iteration over the marked items (NextNowS / NextNow).
// Interface-thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "views/row_state.h"
#include "views/view_engine.h"

namespace vondrel::views {

// SelectItem's anchors besides a range start (>= 1).
constexpr int32_t kSelectSingle = -1;
constexpr int32_t kSelectToggle = 0;

// What the owners of the modes add to a selection; every member may be empty.
struct SelectionHooks {
  // Log view: read the cursor's visitor and scroll so all its rows show.
  std::function<void(ViewEngine& e, int32_t item)> logCursorMoved;
  // The marking changed in `mode` (selection summaries of orders and money).
  std::function<void(ViewEngine& e, int mode)> markingChanged;
  // The record shown at 1-based `item` of (mode, tab); -1 none. Without it
  // the record is item - 1.
  std::function<int32_t(int mode, int tab, int32_t item)> recordOfItem;
};

// anchor kSelectSingle: only `item` is marked; kSelectToggle: `item` joins or
// leaves the marking (the only marked item stays); >= 1: the range from the
// anchor to `item`. Works on e's current mode and brings the cursor into view.
void SelectItem(ViewEngine& e, RowState& s, int32_t anchor, int32_t item, const SelectionHooks& hooks = {});

// Starts an iteration over the marked items.
void NextNowS(RowState& s);
// The record of the next marked item of `mode` in `record`; false when the
// marked items are exhausted. Items that map to no record are skipped.
bool NextNow(const ViewEngine& e, RowState& s, int mode, int32_t& record, const SelectionHooks& hooks = {});

}  // namespace vondrel::views
