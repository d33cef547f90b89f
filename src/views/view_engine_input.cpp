// The engine's scrolling and pointer handling: scroll bars, the wheel,
// column and divider drags, strip presses; the rest goes to RowInteraction.
#include <algorithm>
#include <cmath>

#include "views/view_engine.h"

namespace vondrel::views {

void ViewEngine::ScrollBar1Change(int position) {
  TViewMode& m = Current();
  // The new position becomes scrollTop and is saved at once. Modes up to kModeSalesReports update
  // only the first half of their pair, keeping the cursor. The log and traffic reports go through
  // SavePosition's per-site save, and dialog modes save nothing.
  scrollMain.position = std::clamp(position, 0, scrollMain.max);
  m.scrollTop = scrollMain.position;
  if (currentMode <= kModeTrafficReports) {
    if (auto* pos = currentMode <= kModeSalesReports ? SavedPosition(currentMode, m.currentTab) : nullptr)
      (*pos)[0] = m.scrollTop;
    else
      SavePosition();
  }
  CreateDataS();
  Repaint();
}

void ViewEngine::ScrollBar2Change(int position) {
  // The second and third bars move only their own top offsets and leave the main list position
  // alone.
  scrollDetail.position = std::clamp(position, 0, scrollDetail.max);
  detailTop = scrollDetail.position;
  CreateDataS();
  Repaint();
}

void ViewEngine::ScrollBar3Change(int position) {
  scrollHistory.position = std::clamp(position, 0, scrollHistory.max);
  historyTop = scrollHistory.position;
  CreateDataS();
  Repaint();
}

bool ViewEngine::WheelScrollBar(int notches, int x, int y) {
  // A zero wheel move, or a point off the surface, is ignored.
  if (notches == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  const int row = y / kRowHeight + 1;
  if (row <= page.used) {
    // The wheel over strips, headings and header rows scrolls nothing.
    switch (page.rows[row - 1].rowKind) {
      case kRowHeader:
      case kRowHeading:
      case kRowSiteStrip:
      case kRowUnderSiteStrip:
      case kRowTabStrip: return false;
      default: break;
    }
  }
  const TViewMode& m = Current();
  int which = 1;
  // Below the list part, the offset is measured from the heading row, or from the list's pixel
  // height when there is none. Clients and orders move the history bar only within fixed regions;
  // other modes move the detail bar.
  if (row > m.listRows) {
    int divider = GetStringPosition(kRowHeading);
    if (divider < 0) divider = m.listRows * kRowHeight;
    const int below = y - divider;
    if (currentMode == kModeClients) {
      if (!(x < 400 && below > 340)) return false;
      which = 3;
    } else if (currentMode == kModeOrders) {
      if (!(x > 796 && below > 20)) return false;
      which = 3;
    } else {
      which = 2;
    }
  }
  ScrollBarState& bar = which == 1 ? scrollMain : (which == 2 ? scrollDetail : scrollHistory);
  if (!bar.enabled) return false;
  // Each notch moves 2 positions. Example: position 9, max 10 and 1 notch give 10; a further notch
  // leaves it at 10 and returns false.
  const int position = std::clamp(bar.position + 2 * notches, 0, bar.max);
  if (position == bar.position) return false;
  if (which == 1)
    ScrollBar1Change(position);
  else if (which == 2)
    ScrollBar2Change(position);
  else
    ScrollBar3Change(position);
  return true;
}

void ViewEngine::StripPress(const TDataS& row, int x) {
  if (row.rowKind == kRowSiteStrip) {
    const int entry = siteStrip.EntryAt(x);
    // Site presses are ignored while log data is being read.
    if (!logReading && entry >= 0 && sitePressed) sitePressed(entry);
    return;
  }
  const int entry = StripOf(currentMode).EntryAt(x);
  if (entry < 0) return;
  int mode = currentMode;
  if (mode == kModeLog || mode == kModeTrafficReports) {
    // In the log and traffic report modes the shared strip picks the mode. Tab 0 is a log tab, and
    // so is the last tab when a log filter result exists; every other tab is a traffic report.
    const bool logFilterTab = entry == static_cast<int>(logStrip.entries.size()) - 1 && logFilterResult;
    mode = entry == 0 || logFilterTab ? kModeLog : kModeTrafficReports;
  }
  // The tab is stored on the chosen mode before tabChanged runs, so a report built there sees it.
  modes[mode].currentTab = entry;
  currentMode = mode;
  if (tabChanged) tabChanged(mode, entry);
  if (Current().needsRefit) ResizeHeadX(mode, 0);
  UpdateSMN();
  if (mode != kModeLog) BringCursorIntoView();
  CreateDataS();
  Repaint();
}

void ViewEngine::MouseDown(MouseButton button, Modifiers mods, int x, int y) {
  pointerX = pressX = x;
  pointerY = pressY = y;
  mouseHeld = true;
  const RowColumn rc = GetXYDataS(x, y);
  // Before start-up no drag is begun. A left press on a border is taken by the drag and goes no
  // further.
  if (started && button == MouseButton::Left && CheckHeadResize(rc.row, currentMode, true) >= 0) return;
  if (rc.row >= 1 && rc.row <= page.used) {
    const TDataS& row = page.rows[rc.row - 1];
    if (row.rowKind == kRowTabStrip || row.rowKind == kRowSiteStrip) {
      if (button == MouseButton::Left) StripPress(row, x);
      return;
    }
  }
  interaction_->MouseDownDataS(*this, button, mods, x, y);
}

void ViewEngine::MouseMove(Modifiers mods, int x, int y) {
  pointerX = x;
  pointerY = y;
  if (mouseHeld && dragColumn_ > 0) {
    TViewMode& m = Current();
    // The width follows the pointer's travel since the press: a 120-pixel column dragged 30 pixels
    // right becomes 150, and ResizeHeadX then fits the rest around that column.
    m.columns[dragColumn_ - 1].width = dragStartValue_ + (x - dragStartX_);
    ResizeHeadX(currentMode, dragColumn_);
    CreateDataS();
    Repaint();
    return;
  }
  if (mouseHeld && dragColumn_ == 0) {
    TViewMode& m = Current();
    // The divider snaps to whole rows, between 6 and two rows short of the surface. Example, for
    // rows 20 pixels high: a start of 200 pixels dragged 35 down gives 235/20, rounded to 12 rows.
    const int rows = static_cast<int>(std::lround((dragStartValue_ + (y - dragStartY_)) / double(kRowHeight)));
    const int limited = std::clamp(rows, 6, std::max(6, visibleRows() - 2));
    if (limited != m.listRows) {
      m.listRows = limited;
      CreateDataS();
      Repaint();
    }
    return;
  }
  const RowColumn rc = GetXYDataS(x, y);
  int strip = -1, site = -1;
  if (rc.row >= 1 && rc.row <= page.used) {
    const int kind = page.rows[rc.row - 1].rowKind;
    if (kind == kRowTabStrip) strip = StripOf(currentMode).EntryAt(x);
    if (kind == kRowSiteStrip) site = siteStrip.EntryAt(x);
  }
  if (!mouseHeld) {
    // While no button is held, the pointer shape shows which border is under it.
    const int border = started ? CheckHeadResize(rc.row, currentMode, false) : -1;
    SetCursor(border > 0 ? CursorShape::SplitHorizontal
                         : (border == 0 ? CursorShape::SplitVertical : CursorShape::Arrow));
  }
  interaction_->MouseMoveDataS(*this, mods, x, y);
  // Repaints only when the hovered tab, site entry or cell changed.
  if (strip != hoveredStripEntry || site != hoveredSiteEntry || rc.row != hoverRow_ || rc.column != hoverColumn_) {
    hoveredStripEntry = strip;
    hoveredSiteEntry = site;
    hoverRow_ = rc.row;
    hoverColumn_ = rc.column;
    Repaint();
  }
}

void ViewEngine::MouseUp(MouseButton, Modifiers, int x, int y) {
  pointerX = x;
  pointerY = y;
  mouseHeld = false;
  if (dragColumn_ >= 0) dragColumn_ = -1;
  SetCursor(CursorShape::Arrow);
  interaction_->MouseUpDataS(*this);
}

void ViewEngine::DoubleClick(MouseButton button, Modifiers mods, int x, int y) {
  interaction_->DoubleClickDataS(*this, button, mods, x, y);
}

void ViewEngine::Wheel(int notches, int x, int y) { WheelScrollBar(notches, x, y); }

bool ViewEngine::KeyDown(Key key, Modifiers mods) {
  // The page is rebuilt only when the interaction handled the key.
  if (!interaction_->KeyDownDataS(*this, key, mods)) return false;
  CreateDataS();
  Repaint();
  return true;
}

void ViewEngine::KeyUp(Key key, Modifiers mods) { interaction_->KeyUpDataS(*this, key, mods); }

void BasicRowInteraction::MouseDownDataS(ViewEngine& e, MouseButton, Modifiers, int x, int y) {
  const RowColumn rc = e.GetXYDataS(x, y);
  if (rc.row < 1 || rc.row > e.page.used) return;
  const TDataS& row = e.page.rows[rc.row - 1];
  // Only item rows in the list part can be chosen; a press below it or on a row without an item is
  // ignored.
  if (row.itemNumber < 1 || rc.row > e.Current().listRows) return;
  e.Current().currentItem = row.itemNumber;
  e.markedItems.assign(1, row.itemNumber);
  e.SavePosition();
  e.CreateDataS();
  e.Repaint();
}

bool BasicRowInteraction::KeyDownDataS(ViewEngine& e, Key key, Modifiers) {
  if (key != Key::Up && key != Key::Down) return false;
  TViewMode& m = e.Current();
  if (m.itemCount < 1) return false;
  // The cursor moves by one item within 1..itemCount, so from 0 either key lands on item 1.
  m.currentItem = std::clamp(m.currentItem + (key == Key::Down ? 1 : -1), 1, m.itemCount);
  e.markedItems.assign(1, m.currentItem);
  if (e.currentMode != kModeLog) e.BringCursorIntoView();
  e.SavePosition();
  return true;
}

}  // namespace vondrel::views
