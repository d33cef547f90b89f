// The interaction state of the lists (one set for the program): marking
// anchor, modifier keys, focus flags, the context of the last right press and
// the clipboard-like lists of copied records. The engine itself keeps
// markedItems, the pointer and the press. Interface-thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::views {

struct RowState {
  int32_t markAnchor = 0;
  int32_t lastSelectedItem = -1;  // where a search starts
  bool pressOnText = true;
  bool ctrlHeld = false;
  bool shiftHeld = false;
  bool viewerFocused = false;
  bool searchPanelActive = false;
  bool historySelected = false;
  bool editorOpen = false;
  int32_t editedClient = -1;
  uint8_t editField = 0;
  int32_t editRow = 0, editColumn = 0;
  std::string editText;
  int32_t pressKind = 0;  // clickKind of the cell under the last press
  std::string hoveredText;           // source of "Copy"
  store::TNote visitorContext;       // the visitor under the last right press
  int32_t linkedClient = -1;
  int32_t linkedNote = -1;
  std::vector<int32_t> copiedClients;
  std::vector<int32_t> copiedMails;
  std::string orderSelectionSummary;
  float selectionShare = 0;
  float selectionProfit = 0;
  // NextNow's position in markedItems.
  size_t nextMarked = 0;
};

}  // namespace vondrel::views
