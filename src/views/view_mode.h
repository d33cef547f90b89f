// The 23 view modes: each mode's column table and its state for the run
// (TViewMode). DefineViewModes fills the column tables at start-up, after the
// interface language is set. Interface-thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "views/view_row.h"

namespace vondrel::views {

constexpr int kViewModes = 23;
constexpr int kMinColumnWidth = 25;

// Modes named by the code that switches to them.
enum ViewModeNumber : int {
  kModeMails = 0,
  kModeClients = 1,
  kModeOrders = 2,
  kModeSalesReports = 3,
  kModeLog = 4,
  kModeTrafficReports = 5,
  kModeGoods = 6,
  kModeMassMailing = 7,
  kModeServerMessages = 8,
  kModeOrderLines = 9,
  kModeMoney = 10,
  kModeLogFiles = 11,
  kModeTemplates = 16,
};

enum ColumnType : int32_t { kColumnText = 0, kColumnNumber = 1, kColumnBar = 2 };

struct TColumn {
  int32_t width = 0;  // pixels, at least 25 once fitted; 0 in a definition = fill
  int32_t left = 0;   // computed by UpdateHeadXStart
  std::string title;
  int32_t columnType = kColumnText;
  int32_t numberWidth = 60;  // bar columns: the number's area left of the bar
  int32_t minWidth = kMinColumnWidth;  // fitting never goes below it (ScaleColumns)
};

struct TViewMode {
  bool needsRefit = false;
  int32_t columnCount = 0;
  std::array<TColumn, kMaxColumns> columns;
  int32_t listRows = kPageRows;  // rows of the upper list part (pane divider)
  int32_t scrollTop = 0;         // first item shown, 0-based
  int32_t itemCount = 0;
  int32_t currentItem = 0;  // 1-based; <= 0 none
  int32_t currentTab = 0;

  int Right(int column) const { return columns[column].left + columns[column].width; }
};

using ViewModes = std::array<TViewMode, kViewModes>;

// Fills the column tables of modes 0..11 and 16 (titles, widths, types);
// other modes get no columns. Keeps every mode's state fields.
void DefineViewModes(ViewModes& modes);

}  // namespace vondrel::views
