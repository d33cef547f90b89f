/*
 * SelectItem changes markedItems and the mode's current item in one of three ways chosen by the
 * anchor. It then scrolls the cursor into view, in the log through the hook, and reports the
 * marking change. NextNow walks markedItems with the position kept in RowState::nextMarked, so
 * NextNowS must come before each walk.
 */
#include "views/select_item.h"

#include <algorithm>
#include <cstdlib>

namespace vondrel::views {
namespace {

bool IsDialogList(int mode) { return (mode >= 6 && mode <= 11) || mode == kModeTemplates; }

}  // namespace

void SelectItem(ViewEngine& e, RowState& s, int32_t anchor, int32_t item, const SelectionHooks& hooks) {
  TViewMode& m = e.Current();
  std::vector<int32_t>& marked = e.markedItems;
  if (anchor < kSelectToggle) {
    if (e.currentMode != kModeLog) item = std::max(item, 1);
    marked.assign(1, item);
    m.currentItem = item;
    s.markAnchor = item;
  } else if (anchor == kSelectToggle) {
    auto it = std::find(marked.begin(), marked.end(), item);
    if (it == marked.end()) {
      marked.push_back(item);
      m.currentItem = item;
    } else if (marked.size() > 1) {
      *it = marked.back();
      marked.pop_back();
      // The cursor goes to the nearest remaining item, the earlier one on a tie: toggling 7 out of
      // {3, 7, 10} leaves {3, 10} and the cursor on 10.
      int32_t nearest = marked.front();
      for (int32_t v : marked)
        if (std::abs(v - item) < std::abs(nearest - item)) nearest = v;
      m.currentItem = nearest;
    }
    // A sole marked item stays marked and the cursor does not move.
    s.markAnchor = m.currentItem;
  } else {
    // The anchor is kept, so a further range press extends from it: anchor 5, item 2 marks 2..5.
    m.currentItem = item;
    const int32_t lo = std::min(anchor, item), hi = std::max(anchor, item);
    marked.clear();
    for (int32_t v = lo; v <= hi; ++v) marked.push_back(v);
  }

  if (e.currentMode == kModeLog) {
    if (hooks.logCursorMoved) hooks.logCursorMoved(e, m.currentItem);
  } else {
    const int32_t before = m.scrollTop;
    e.BringCursorIntoView();
    // Only dialog lists get their scroll bar updated here, and only when the view scrolled.
    if (m.scrollTop != before && IsDialogList(e.currentMode)) e.UpdateScrollBar();
  }
  if (hooks.markingChanged) hooks.markingChanged(e, e.currentMode);
}

void NextNowS(RowState& s) { s.nextMarked = 0; }

bool NextNow(const ViewEngine& e, RowState& s, int mode, int32_t& record, const SelectionHooks& hooks) {
  const int tab = mode >= 0 && mode < kViewModes ? e.modes[mode].currentTab : 0;
  const bool ownList = mode == 7 || mode == 8 || mode == kModeOrderLines || mode == kModeLogFiles;
  while (s.nextMarked < e.markedItems.size()) {
    // The position advances past skipped items too.
    const int32_t item = e.markedItems[s.nextMarked++];
    const int32_t r = ownList || !hooks.recordOfItem ? item - 1 : hooks.recordOfItem(mode, tab, item);
    if (r >= 0) {
      record = r;
      return true;
    }
  }
  return false;
}

}  // namespace vondrel::views
