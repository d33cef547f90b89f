/*
 * Places the list in whole 20-pixel rows between the tool bar (or a 5-pixel margin) and the status
 * bar, with two scroll bars stacked to its right.
 */
#include "core/main_layout.h"

#include <algorithm>

namespace vondrel::core {

MainLayout UpdateForm(const LayoutInput& in) {
  MainLayout m;
  int top = in.toolBarVisible ? in.toolBarBottom + 10 : 5;
  int space = in.client.height - top - in.statusBar.height;
  // Integer division drops a partial row, so 628 free pixels give 31 rows.
  m.visibleRows = std::max(0, space / kRowHeight);
  m.list = {0, top, std::max(0, in.client.width - in.scrollBarWidth - 1), m.visibleRows * kRowHeight};

  m.progressBar = {kProgressBarLeft, 2, std::max(0, in.statusBar.width - kProgressBarLeft),
                   std::max(0, in.statusBar.height - 4)};

  int barLeft = m.list.left + m.list.width + 1;
  m.scrollBar1 = {barLeft, top + 81, in.scrollBarWidth, std::max(0, m.list.height - 81)};
  m.scrollBar2 = {barLeft, top, in.scrollBarWidth, std::min(80, m.list.height)};
  return m;
}

}  // namespace vondrel::core
