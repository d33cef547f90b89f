/*
 * Runs the goods window over its own view engine. The constructor plugs the goods producer and the
 * Rows interaction into the engine, and routes item lookup, marking and deletion to the book. Open
 * has to come before the commands: it sets the mode, copies and fits the columns, clears marks and
 * cursor, rebuilds the book's lists and starts the page. Every edit changes the book first;
 * Refresh then renumbers, trims marks, scrolls the cursor into view and rebuilds the page. Records
 * are table indexes and items are display positions, translated through the book.
 */
#include "book/goods_window_model.h"

#include <algorithm>

#include "util/cp1251.h"
#include "views/column_fit.h"

namespace vondrel::book {
namespace {

constexpr int kMode = views::kModeGoods;

}  // namespace

void GoodsWindowModel::Rows::DoubleClickDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers,
                                              int, int y) {
  if (button != views::MouseButton::Left) return;
  // The row comes from y over the row height; a y of row × kRowHeight + 5 hits that row.
  const int row = y / views::kRowHeight;
  if (row < 0 || row >= e.page.used) return;
  const views::TDataS& r = e.page.rows[static_cast<size_t>(row)];
  // Headings and rows without an item number ignore the double-click.
  if (r.rowKind == views::kRowItem && r.itemNumber > 0) owner_.DoubleClickItem();
}

bool GoodsWindowModel::Rows::KeyDownDataS(views::ViewEngine& e, views::Key key, views::Modifiers mods) {
  // While choosing, Delete returns false before the generic handler can ask or delete.
  if (key == views::Key::Delete && owner_.mode() != GoodsWindowMode::Managing) return false;
  return ListInteraction::KeyDownDataS(e, key, mods);
}

GoodsWindowModel::GoodsWindowModel(GoodsBook& book, store::ProgramData& data, util::Ui& ui)
    : engine(data), book_(book), ui_(ui), producer_(book) {
  engine.SetProducer(kMode, &producer_);
  engine.SetRowInteraction(&rows);
  engine.siteStripShown = false;
  rows.ui = &ui;
  // These lambdas capture `this`; with copying deleted, the pointer cannot end up in a copy.
  rows.selection.recordOfItem = [this](int, int, int32_t item) { return book_.RecordOf(item); };
  rows.selection.markingChanged = [this](views::ViewEngine&, int) { FitCursor(); };
  rows.hooks.deletes.deleteRecord = [this](int, int32_t record, bool) { book_.DeleteGood(record); };
  rows.hooks.deletes.rebuildLists = [this](int) { Rebuild(); };
}

void GoodsWindowModel::Open(GoodsWindowMode mode, int width, int height, const views::TViewMode& layout) {
  mode_ = mode;
  if (mode == GoodsWindowMode::Choosing) kit = false;
  engine.Init(width, height);
  views::TViewMode& m = engine.modes[kMode];
  // A layout with no columns keeps the engine's own columns.
  if (layout.columnCount > 0) {
    m.columnCount = layout.columnCount;
    m.columns = layout.columns;
  }
  FitToWidth(width);
  engine.started = true;
  engine.markedItems.clear();
  m.scrollTop = m.currentItem = 0;
  rows.state.lastSelectedItem = -1;
  // The lists are rebuilt before CreateDataSBegin, so the first page uses the current display
  // order.
  book_.UpdateGoods();
  engine.CreateDataSBegin(kMode);
}

void GoodsWindowModel::FitToWidth(int width) {
  // The notes column takes what the others leave of this list; when that is
  // too little, every column is fitted in proportion. Done here rather than
  // through needsRefit: the engine fits a mode-6 list to a fixed 800 pixels.
  views::TViewMode& m = engine.modes[kMode];
  int others = 0;
  // This sums the widths of every column but the last.
  for (int c = 0; c + 1 < m.columnCount; ++c) others += m.columns[static_cast<size_t>(c)].width;
  // With a width of 800 and 600 taken by the others, 200 is left. If that is at least
  // kMinColumnWidth, the last column stretches to end at 800.
  if (m.columnCount > 0 && width - others >= views::kMinColumnWidth)
    views::SetHeadX(m, m.columnCount, width);
  else if (m.columnCount > 0)
    views::FitColumns(m, 0, width);
  m.needsRefit = false;
  engine.SetDialogWidth(kMode, width);
}

void GoodsWindowModel::SurfaceWidthChanging(int width) {
  // A width of zero or less is ignored.
  if (width > 0) FitToWidth(width);
}

void GoodsWindowModel::Rebuild() {
  book_.UpdateGoods();
  Refresh();
}

void GoodsWindowModel::Refresh() {
  engine.UpdateSMN();
  engine.TrimMarks(kMode);
  FitCursor();
  engine.CreateDataS();
  engine.Repaint();
}

void GoodsWindowModel::FitCursor() {
  views::TViewMode& m = engine.modes[kMode];
  const int32_t cursor = m.currentItem;
  if (cursor < 1) return;
  // The page rows are the visible rows less the header, and never fewer than 1.
  const int pageRows = std::max(1, std::min(m.listRows, engine.visibleRows()) - engine.HeaderRows());
  // A cursor at or above the top becomes the first item shown.
  if (m.scrollTop >= cursor) m.scrollTop = cursor - 1;
  // RowsFor counts items scrollTop + 1 .. cursor, headings included, so a cursor already on the
  // page changes nothing.
  if (producer_.RowsFor(m.scrollTop, cursor) <= pageRows) return;
  int32_t top = cursor - 1;
  while (top > 0 && producer_.RowsFor(top - 1, cursor) <= pageRows) --top;
  m.scrollTop = top;
}

void GoodsWindowModel::SelectRecord(int32_t record) {
  const int32_t item = book_.ItemOf(record);
  // A record with no positive item (not displayed) selects nothing.
  if (item > 0) rows.SelectItem(engine, views::kSelectSingle, item);
}

int32_t GoodsWindowModel::GetGoodNow() const {
  const int32_t record = book_.RecordOf(engine.modes[kMode].currentItem);
  // Returns -1 when the cursor names no record, such as item 0 right after Open.
  return book_.Get(record) ? record : -1;
}

int32_t GoodsWindowModel::CreateGoods() {
  store::TGoods g = NewGood();
  const int32_t current = GetGoodNow();
  // The question is asked only when an item is current.
  if (current >= 0 && ui_.MessageBoxYN(RU("Создать на основе выделенного?"))) {
    g = *book_.Get(current);
    // The copy drops the source's file position before it is stored as a new item.
    g.filePosition = -1;
  }
  // Without the hook, or on Cancel, the book is left untouched.
  if (!hooks.editGood || !hooks.editGood(g)) return -1;
  const int32_t index = book_.CreateGood(g);
  // Refresh comes first so the new record has an item to select; the page is then built again to
  // show the selection.
  Refresh();
  SelectRecord(index);
  engine.CreateDataS();
  engine.Repaint();
  return index;
}

bool GoodsWindowModel::EditGoods() {
  const int32_t index = GetGoodNow();
  if (index < 0 || !hooks.editGood) return false;
  store::TGoods g = *book_.Get(index);
  if (!hooks.editGood(g)) return false;
  book_.ReplaceGood(index, g);
  Refresh();
  SelectRecord(index);
  engine.CreateDataS();
  engine.Repaint();
  return true;
}

// The generic delete asks through rows.ui, calls deleteRecord for each marked record, then
// rebuildLists.
void GoodsWindowModel::DeleteGoods() { rows.DeleteNow(engine, kMode, false); }

void GoodsWindowModel::SetShowAll(bool on) {
  const int32_t current = GetGoodNow();
  book_.SetShowAll(on);
  // The cursor follows the same record. A record that gets hidden gives no cursor.
  engine.modes[kMode].currentItem = book_.ItemOf(current);
  engine.markedItems.clear();
  Refresh();
}

void GoodsWindowModel::DoubleClickItem() {
  if (GetGoodNow() < 0) return;
  if (mode_ == GoodsWindowMode::Managing) {
    EditGoods();
  } else if (hooks.closeWithOk) {
    hooks.closeWithOk();
  }
}

}  // namespace vondrel::book
