// The main window's layout rule (UpdateForm) as a pure function of the sizes
// the shell measures. Coordinates are within the client area below the menu;
// the progress bar is relative to the status bar. Any thread.
#pragma once
#include "core/geometry.h"

namespace vondrel::core {

constexpr int kRowHeight = 20;
constexpr int kProgressBarLeft = 295;

struct LayoutInput {
  Size client;               // client area, tool bar and status bar included
  bool toolBarVisible = true;
  int toolBarBottom = 0;     // bottom edge of the tool bar
  Size statusBar;
  int scrollBarWidth = 0;
};

struct MainLayout {
  Rect list;                 // the list surface (its off-screen image has the same size)
  int visibleRows = 0;
  Rect progressBar;          // inside the status bar
  Rect scrollBar1;           // the main scroll bar, 81 pixels below the list's top
  Rect scrollBar2;           // shares scrollBar1's left edge, in the band above it
};

// Sizes never go below 0, so a tiny window gives 0 rows rather than negative ones.
MainLayout UpdateForm(const LayoutInput& in);

}  // namespace vondrel::core
