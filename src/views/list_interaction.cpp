/*
 * Turns mouse and key events on a view engine's list page into selection, marking, clickable-cell
 * actions, hints, menus and deletes. ListInteraction keeps the press state between events and
 * remembers the last engine for the menu actions. It reaches the owning program through hooks,
 * each checked for being set before it is called. A press clears the state, hit-tests the cell and
 * runs the cell's click kind. It then moves the current item by mode, updates editors and marking,
 * and rebuilds the page; a right press then shows a row menu built from a RowMenuContext. Keys
 * move the cursor by item, by page or to an end, and start deletes.
 */
#include "views/list_interaction.h"

#include <algorithm>

#include "util/lang.h"
#include "views/hint_text.h"
#include "views/referer_last.h"

namespace vondrel::views {
namespace {

// Modes up to kModeTrafficReports, and modes 17 to 22, accept right presses.
bool MainMode(int mode) { return mode <= kModeTrafficReports || (mode >= 17 && mode <= 22); }
bool DialogList(int mode) { return (mode >= 6 && mode <= 11) || mode == kModeTemplates; }
// Kinds that turn the pointer into a hand while it hovers over them.
bool HandKind(int kind) {
  return kind == kClickReportRow || kind == kClickLink || (kind >= kClickAttachmentList && kind <= kClickOrder) ||
         kind == kClickMailHeader;
}
// Kinds whose press ends after their action and a rebuild.
bool EndingKind(int kind) {
  return (kind >= kClickAttachmentList && kind <= kClickType) || kind == kClickAnswer || kind == kClickClientName ||
         kind == kClickMailHeader;
}

// The items shown in the list part of the page (a page step), at least 1.
int32_t ItemsOnPage(const ViewEngine& e) {
  // last skips repeated item numbers, so an item spread over several rows counts once; rows
  // without an item (below 1) are ignored, and only list rows are counted.
  int32_t count = 0, last = 0;
  const int end = std::min(e.page.used, e.Current().listRows);
  for (int i = 0; i < end; ++i) {
    const int32_t item = e.page.rows[i].itemNumber;
    if (item >= 1 && item != last) ++count;
    if (item >= 1) last = item;
  }
  // At least 1, so PageUp and PageDown always move.
  return std::max(count, 1);
}

void Rebuild(ViewEngine& e) {
  e.CreateDataS();
  e.Repaint();
}

}  // namespace

// The handlers capture this, so they act on this object's hooks, state and last engine.
ListInteraction::ListInteraction() { RegisterOwnActions(); }

void ListInteraction::RegisterOwnActions() {
  actions.Register(kActCopy, [this](const MenuEntry&) {
    if (hooks.copyText) hooks.copyText(state.hoveredText);
  });
  // Each size-unit entry sets the global unit; only a traffic-report page, as last seen through
  // lastEngine_, is told to refresh.
  const std::pair<int, int64_t> units[] = {{kActUnitMB, 1048576}, {kActUnitKB, 1024}, {kActUnitByte, 1}};
  for (auto [tag, unit] : units)
    actions.Register(tag, [this, unit = unit](const MenuEntry&) {
      util::sizeUnit = unit;
      if (lastEngine_ && lastEngine_->currentMode == kModeTrafficReports && hooks.sizeUnitChanged)
        hooks.sizeUnitChanged();
    });
}

RowColumn ListInteraction::CellUnder(const ViewEngine& e, int x, int y) {
  // Rows are 1-based bands of kRowHeight pixels: y from 0 to kRowHeight - 1 is row 1, and a
  // negative y gives row 0. column stays 0 when no cell's band contains x.
  RowColumn rc{y < 0 ? 0 : y / kRowHeight + 1, 0};
  if (rc.row < 1 || rc.row > e.page.used) return rc;
  const TDataS& row = e.page.rows[rc.row - 1];
  const TViewMode& m = e.Current();
  // Modes after the sales reports, except the traffic reports, draw their cells inset, so the hit
  // band is narrowed by 2 on the left and by 8 instead of 6 on the right.
  const bool inset = e.currentMode > kModeSalesReports && e.currentMode != kModeTrafficReports;
  for (int c = 0; c < kMaxColumns; ++c) {
    const TStringX& cell = row.cells[c];
    int lo, hi;
    // A cell with its own width is hit-tested by its own extent instead of the column grid.
    if (cell.width > 0) {
      lo = cell.left;
      hi = cell.left + cell.width - 6;
    } else if (c < m.columnCount) {
      lo = m.columns[c].left + (inset ? 2 : 0);
      hi = m.Right(c) - (inset ? 8 : 6);
    } else {
      continue;
    }
    // The bounds are exclusive, so the pixels around column edges hit no cell.
    if (x > lo && x < hi) {
      rc.column = c + 1;
      return rc;
    }
  }
  return rc;
}

bool ListInteraction::PressOnText(const ViewEngine& e, const TStringX& cell, int column, int x) {
  // Without a measuring canvas, every press counts as being on the text.
  if (!measure || column < 1) return true;
  const int left = cell.width > 0 ? cell.left : e.Current().columns[column - 1].left;
  // A press within the text's measured width plus 2 pixels from the cell's left counts as on the
  // text; a press further right hits blank cell space.
  return x - left <= measure->TextWidth(cell.text, TextStyle::Normal) + 2;
}

void ListInteraction::MouseDownDataS(ViewEngine& e, MouseButton button, Modifiers mods, int x, int y) {
  lastEngine_ = &e;
  const int mode = e.currentMode;
  if (button == MouseButton::Middle) return;
  // Right presses outside the main modes and money do nothing at all.
  if (button == MouseButton::Right && !MainMode(mode) && mode != kModeMoney) return;
  state.ctrlHeld = mods.ctrl;
  state.shiftHeld = mods.shift;

  // 1. Reset the press state.
  state.linkedClient = state.linkedNote = -1;
  if (hooks.hideSearchPanel) hooks.hideSearchPanel();
  if (hooks.hideHint) hooks.hideHint();
  state.searchPanelActive = false;
  state.viewerFocused = false;
  state.historySelected = false;

  // 2. The cell under the pointer.
  const RowColumn rc = e.GetXYDataS(x, y);
  const bool onPage = rc.row >= 1 && rc.row <= e.page.used;
  const TDataS* row = onPage ? &e.page.rows[rc.row - 1] : nullptr;
  const TStringX* cell = row ? &row->cells[rc.column - 1] : nullptr;
  state.pressKind = cell ? cell->clickKind : 0;
  // Cells with a record link count as pressed on the text without being measured.
  state.pressOnText = cell && cell->recordLink < 0 ? PressOnText(e, *cell, rc.column, x) : true;

  // 4. Clickable cells.
  const int kind = state.pressKind;
  // Kinds from 1 to below kClickKinds index the handler table; a missing handler makes act return
  // false.
  if (button == MouseButton::Left && cell && kind > 0 && kind < kClickKinds) {
    CellPress p{mode, rc.row, rc.column, row, cell, mods, false};
    auto& handler = hooks.clickKind[kind];
    auto act = [&] { return handler ? handler(e, p) : false; };
    // Kinds from kClickReceiveGet to kClickLogFileChosen act and return at once, with no selection
    // and no rebuild.
    if (kind >= kClickReceiveGet && kind <= kClickLogFileChosen) {
      act();
      return;
    }
    // Report rows and links act only when pressed on their text. A link without a handler goes
    // through AddRefererLast, preferring text2 over text.
    if ((kind == kClickReportRow || kind == kClickLink) && state.pressOnText) {
      if (kind == kClickLink && !handler)
        AddRefererLast(cell->text2.empty() ? cell->text : cell->text2);
      else
        act();
      Rebuild(e);
      return;
    }
    if (EndingKind(kind)) {
      act();
      Rebuild(e);
      return;
    }
    if (kind == kClickMassMailing) {
      act();
      return;
    }
    // An attachment whose handler returns true ends the press. Otherwise the press goes on to
    // select the row, as it does after a client-folder action.
    if (kind == kClickAttachment && act()) return;
    if (kind == kClickClientFolder) act();
  }

  // 5. The item under the pointer, by mode.
  TViewMode& m = e.Current();
  const int before = m.currentItem;
  int32_t selected = 0;
  bool editorOpened = false;
  // Rows past listRows belong to the part below the list, which clients and orders treat as
  // history.
  const bool inList = row && rc.row <= m.listRows;
  if (row) {
    switch (mode) {
      case kModeMails:
        if (inList && row->itemNumber >= 1) selected = row->itemNumber;
        break;
      case kModeClients:
      case kModeOrders:
        // A client cell with an edit code opens its editor only when CellUnder finds the same
        // column, so a press in the gap beside a column does not open it.
        if (mode == kModeClients && cell && cell->editCode != 0 && hooks.setEdit) {
          const RowColumn own = CellUnder(e, x, y);
          if (own.column == rc.column) {
            hooks.setEdit(rc.row, rc.column);
            editorOpened = true;
          }
        }
        if (row->itemNumber < 1) break;
        if (!inList) {
          // History entries are passed to the hook 0-based.
          if (hooks.historyPress) hooks.historyPress(mode, row->itemNumber - 1);
          if (mode == kModeClients) state.historySelected = true;
        } else {
          selected = row->itemNumber;
        }
        break;
      case kModeSalesReports: break;
      case kModeLog:
        if (!inList) break;
        // The log item is taken from the pressed row or from the nearest row above it that carries
        // an item number.
        for (int r = rc.row; r >= 1; --r)
          if (e.page.rows[r - 1].itemNumber >= 1) {
            selected = e.page.rows[r - 1].itemNumber;
            break;
          }
        // The log sets currentItem itself and notifies logCursorMoved, which is why the general
        // assignment below skips the log.
        if (selected > 0) {
          m.currentItem = selected;
          if (selection.logCursorMoved) selection.logCursorMoved(e, selected);
        }
        break;
      case kModeTrafficReports:
        // A heading that reportHeadingPress handles ends the press without a rebuild.
        if ((row->rowKind == kRowGroupHeading || row->rowKind == kRowSubHeading) && hooks.reportHeadingPress &&
            hooks.reportHeadingPress(e, *row, mods))
          return;
        if (row->itemNumber >= 1) selected = row->itemNumber;
        break;
      default:
        if (DialogList(mode) && inList && row->itemNumber >= 1) selected = row->itemNumber;
        break;
    }
  }
  if (selected > 0 && mode != kModeLog) m.currentItem = selected;

  // 6. Editors, saved position, search start.
  if (!editorOpened) {
    state.editorOpen = false;
    if (hooks.hideEditors) hooks.hideEditors();
  } else {
    state.editorOpen = true;
  }
  if (selected > 0 && mode <= kModeTrafficReports) e.SavePosition();
  // lastSelectedItem is stored 0-based for the modes before the sales reports and as-is from them
  // on, and only when the current item actually changed.
  if (selected > 0 && m.currentItem != before) state.lastSelectedItem = mode >= kModeSalesReports ? selected : selected - 1;

  // 7. Order cells.
  const bool reportHeader = (mode == kModeSalesReports || mode == kModeTrafficReports) && row &&
                            row->rowKind == kRowHeader;
  // Order cells act after selection, so the handler sees the row already current; header rows of
  // the two report modes are excluded.
  if (button == MouseButton::Left && kind == kClickOrder && !reportHeader && hooks.clickKind[kClickOrder]) {
    CellPress p{mode, rc.row, rc.column, row, cell, mods, false};
    hooks.clickKind[kClickOrder](e, p);
  }

  // 8, 9. The marking.
  if (selected > 0) {
    // If the item is already marked, a right press keeps the marking, so the menu applies to all
    // marked items; otherwise that item alone is marked.
    if (button == MouseButton::Right && (mode <= kModeOrders || mode == kModeMoney)) {
      if (std::find(e.markedItems.begin(), e.markedItems.end(), selected) == e.markedItems.end())
        SelectItem(e, kSelectSingle, selected);
    } else if (button == MouseButton::Left && (mode <= kModeOrders || DialogList(mode))) {
      // Ctrl toggles the item, Shift extends from the mark anchor (at least 1), and a plain press
      // marks the item alone.
      const int32_t anchor = mods.ctrl ? kSelectToggle : (mods.shift ? std::max(state.markAnchor, 1) : kSelectSingle);
      SelectItem(e, anchor, selected);
      if (mode <= kModeOrders) e.CreateDataS();
    } else if (button == MouseButton::Left) {
      // Other lists keep exactly one marked item and bypass SelectItem.
      e.markedItems.assign(1, selected);
    }
  }

  // 11. The row-action menu.
  if (button == MouseButton::Right) {
    // The page is rebuilt and painted before the menu opens, so it already shows the new
    // selection.
    e.CreateDataS();
    e.Repaint();
    ShowMenu(e, row, rc.column, x, y);
    return;
  }
  e.CreateDataS();
  e.Repaint();
}

void ListInteraction::ShowMenu(ViewEngine& e, const TDataS* row, int column, int x, int y) {
  menu.clear();
  RowMenuContext c;
  c.mode = e.currentMode;
  c.column = column;
  c.sizeUnit = util::sizeUnit;
  if (row) {
    c.rowKind = row->rowKind;
    const TViewMode& m = e.Current();
    // The row's 1-based number comes from its position in page.rows; the row right after listRows
    // is the divider.
    const int r = static_cast<int>(row - e.page.rows.data()) + 1;
    c.inListPart = r <= m.listRows;
    c.onDivider = r == m.listRows + 1;
    c.hasRecord = row->rowRecord >= 0 || row->itemNumber >= 1;
    c.hasVisitor = c.mode == kModeLog && c.inListPart && row->itemNumber >= 0;
    const TStringX& cell = row->cells[column - 1];
    // In column 7 of the log, the menu gets text2 when it is present rather than the shown text.
    c.cellText = c.mode == kModeLog && column == 7 && !cell.text2.empty() ? cell.text2 : cell.text;
    if (hooks.describeRow) hooks.describeRow(e, state, *row, column, c);
  } else {
    c.rowKind = -1;
  }
  menu = BuildRowMenu(state, c);
  // Nothing is shown when the menu built for this context is empty.
  if (!menu.empty() && hooks.showMenu) hooks.showMenu(menu, x, y);
}

void ListInteraction::MouseMoveDataS(ViewEngine& e, Modifiers, int x, int y) {
  lastEngine_ = &e;
  const RowColumn rc = CellUnder(e, x, y);
  const TDataS* row = rc.row >= 1 && rc.row <= e.page.used ? &e.page.rows[rc.row - 1] : nullptr;
  const TStringX* cell = row && rc.column > 0 ? &row->cells[rc.column - 1] : nullptr;

  // The site strip names its entries in full.
  if (row && row->rowKind == kRowSiteStrip && !e.mouseHeld) {
    const int entry = e.siteStrip.EntryAt(x);
    if (entry >= 0 && hooks.showHint) {
      const THeadEntry& h = e.siteStrip.entries[entry];
      if (!h.displayName.empty() && h.displayName != h.name) {
        hooks.showHint({h.name}, entry * e.siteStrip.tabWidth, (rc.row - 1) * kRowHeight);
        return;
      }
    }
  }

  // While a button is held no hint is shown. A press that began on a log-file toggle is replayed
  // onto each toggle the pointer passes, with the last CellPress field set to true.
  if (e.mouseHeld) {
    if (hooks.hideHint) hooks.hideHint();
    // A press held on a log-file toggle paints its state onto the toggles passed.
    if (state.pressKind == kClickLogFileChosen && cell && cell->clickKind == kClickLogFileChosen &&
        hooks.clickKind[kClickLogFileChosen]) {
      CellPress p{e.currentMode, rc.row, rc.column, row, cell, {}, true};
      hooks.clickKind[kClickLogFileChosen](e, p);
    }
    return;
  }
  if (!cell) {
    if (hooks.hideHint) hooks.hideHint();
    return;
  }
  const int kind = cell->clickKind;
  if (HandKind(kind) || (kind == kClickClientFolder && hooks.folderButtonActive && hooks.folderButtonActive(*cell)))
    e.SetCursor(CursorShape::Hand);

  // The cell's own hint text takes precedence over its display text.
  const std::string& text = !cell->hint.empty() ? cell->hint : cell->text;
  // Header and tab-strip rows get no hint. A record-linked cell needs a text other than a single
  // space, and an unlinked attachment cell gets none.
  const bool hint = row->rowKind != kRowHeader && row->rowKind != kRowTabStrip && !text.empty() &&
                    (cell->recordLink >= 0 ? text != " " : kind != kClickAttachment);
  if (!hint || !measure) {
    if (hooks.hideHint) hooks.hideHint();
    return;
  }
  const int left = cell->width > 0 ? cell->left : e.Current().columns[rc.column - 1].left;
  // The hint lines start 2 pixels left of the cell, at the top of its row.
  if (hooks.showHint) hooks.showHint(BreakHintLines(text, *measure), left - 2, (rc.row - 1) * kRowHeight);
}

// Only the press kind is cleared here; the held state is read from the engine's mouseHeld.
void ListInteraction::MouseUpDataS(ViewEngine&) { state.pressKind = 0; }

void ListInteraction::KeyUpDataS(ViewEngine&, Key, Modifiers mods) {
  state.ctrlHeld = mods.ctrl;
  state.shiftHeld = mods.shift;
}

bool ListInteraction::KeyDownDataS(ViewEngine& e, Key key, Modifiers mods) {
  lastEngine_ = &e;
  state.ctrlHeld = mods.ctrl;
  state.shiftHeld = mods.shift;
  const int mode = e.currentMode;
  // Keys go first to the search panel, the viewer or an open editor; returning false leaves the
  // key unhandled here.
  if (state.searchPanelActive) return false;
  if (mode <= kModeOrders && (state.viewerFocused || state.editorOpen)) return false;
  TViewMode& m = e.Current();
  if (key == Key::Up || key == Key::Down) {
    const int delta = key == Key::Down ? 1 : -1;
    // With a history entry selected, Up and Down move within the history instead of the list.
    if (mode <= kModeOrders && state.historySelected) {
      if (hooks.moveHistory) hooks.moveHistory(delta);
      return true;
    }
    int32_t lo = 1, hi = m.itemCount;
    // The log counts from item 0, and its last row comes from logRowMax when that hook is set.
    if (mode == kModeLog) {
      lo = 0;
      hi = hooks.logRowMax ? hooks.logRowMax() : m.itemCount;
    }
    // An empty list (itemCount 0 gives hi 0, below lo 1) leaves the key unhandled.
    if (hi < lo) return false;
    const int32_t item = std::clamp(m.currentItem + delta, lo, hi);
    // Shift or Ctrl extends the marking from the anchor; otherwise the new item is marked alone.
    SelectItem(e, mods.shift || mods.ctrl ? std::max(state.markAnchor, 1) : kSelectSingle, item);
    if (mode <= kModeOrders) e.SavePosition();
    return true;
  }
  if (key == Key::PageUp || key == Key::PageDown || key == Key::Home || key == Key::End) {
    const int32_t lo = 1, hi = mode == kModeLog && hooks.logRowMax ? hooks.logRowMax() : m.itemCount;
    if (hi < lo) return false;
    int32_t item = key == Key::Home ? lo : hi;
    if (key == Key::PageUp || key == Key::PageDown) {
      const int32_t page = ItemsOnPage(e);
      // PageDown counts from 0 when currentItem is 0 or below: with 12 items on the page it goes
      // to item 12, clamped to the last item.
      item = std::clamp(key == Key::PageDown ? std::max(m.currentItem, 0) + page : m.currentItem - page, lo, hi);
    }
    // Ctrl goes to the first or last item as well; only Shift extends the marking.
    SelectItem(e, mods.shift ? std::max(state.markAnchor, 1) : kSelectSingle, item);
    if (mode <= kModeOrders) e.SavePosition();
    return true;
  }
  if (key == Key::Delete) {
    // Delete is left to an open order-line editor.
    if (mode == kModeOrderLines && hooks.orderLineEditorShown && hooks.orderLineEditorShown()) return false;
    if ((mode == kModeClients || mode == kModeOrders) && state.historySelected) {
      if (hooks.deleteHistoryEntry) hooks.deleteHistoryEntry(mode);
      return true;
    }
    // Shift makes the delete permanent.
    DeleteNow(e, mode, mods.shift);
    return true;
  }
  return false;
}

void ListInteraction::SelectItem(ViewEngine& e, int32_t anchor, int32_t item) {
  views::SelectItem(e, state, anchor, item, selection);
}

bool ListInteraction::DeleteNow(ViewEngine& e, int mode, bool permanent) {
  // Without a Ui port no question can be asked, so nothing is deleted.
  if (!ui) return false;
  const DeleteContext c = hooks.deleteContext ? hooks.deleteContext(mode) : DeleteContext{};
  return views::DeleteNow(e, state, *ui, mode, permanent, c, hooks.deletes, selection);
}

bool ListInteraction::MenuButtonClick(ViewEngine& e, const MenuEntry& entry) {
  lastEngine_ = &e;
  // The page is rebuilt only when the registry handled the entry.
  if (!actions.MenuButtonClick(entry)) return false;
  Rebuild(e);
  return true;
}

void ListInteraction::AddRefererLast(const std::string& link) {
  if (link.empty()) return;
  // Without a referer list, the link is only opened.
  if (!hooks.referers) {
    if (hooks.openUrl) hooks.openUrl(link);
    return;
  }
  bool changed = false;
  const std::string display = hooks.refererDisplay ? hooks.refererDisplay(link) : link;
  views::AddRefererLast(*hooks.referers, link, display, hooks.today ? hooks.today() : 0, changed, hooks.openUrl);
  // refererChanged points to a flag held by the caller; it is set only when the list changed and
  // is never cleared here.
  if (changed && hooks.refererChanged) *hooks.refererChanged = true;
}

}  // namespace vondrel::views
