/*
 * Drives the money window's list without any widgets. The constructor connects the view engine to
 * the money producer and to the row-interaction object. It routes the row callbacks (delete, menu,
 * copy, marking changes, folder switches) either into the MoneyBook or out to the window's hooks,
 * skipping each hook that is empty. Open must run before any command: it starts the engine, copies
 * the column layout, builds the lists and builds the first view. Commands that change the book
 * call Rebuild, which recomputes the lists and hides the filter tab, and then Refresh, which
 * re-derives counts, trims marks, keeps the cursor on the page and repaints.
 */
#include "money/money_window_model.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/lang.h"
#include "views/column_fit.h"
#include "views/search_history.h"

namespace vondrel::money {
namespace {

constexpr int kMode = views::kModeMoney;
// The tag under which FilterByCategory is registered; MenuButtonClick dispatches a chosen menu
// entry to the action of this tag.
constexpr int kFilterByType = 52;  // row action "Фильтр по типу"

}  // namespace

MoneyWindowModel::MoneyWindowModel(MoneyBook& book, store::ProgramData& data, util::Ui& ui, const MoneyLinks& links)
    : engine(data), book_(book), data_(data), producer_(book, data, links), search_(book, links) {
  engine.SetProducer(kMode, &producer_);
  engine.SetRowInteraction(&rows);
  engine.siteStripShown = false;
  rows.ui = &ui;
  // Items are per-tab positions, so every translation to a stored operation goes through the
  // book's list for that tab; the first argument is not used.
  rows.selection.recordOfItem = [this](int, int tab, int32_t item) { return book_.RecordOf(tab, item); };
  // The title shows the sum of the marked operations, so it is rebuilt on every marking change
  // after the cursor is brought back onto the page.
  rows.selection.markingChanged = [this](views::ViewEngine&, int) {
    FitCursor();
    if (hooks.titleChanged) hooks.titleChanged();
  };
  rows.hooks.deletes.deleteRecord = [this](int, int32_t record, bool) { book_.DeleteMoney(record); };
  // A rebuild after a delete also hides the filter tab, because Rebuild does that on every call.
  rows.hooks.deletes.rebuildLists = [this](int) { Rebuild(); };
  rows.hooks.showMenu = [this](const views::RowMenu& menu, int x, int y) {
    if (hooks.showMenu) hooks.showMenu(menu, x, y);
  };
  rows.hooks.copyText = [this](const std::string& text) {
    if (hooks.copyText) hooks.copyText(text);
  };
  rows.hooks.hideSearchPanel = [this] {
    if (hooks.hideSearchPanel) hooks.hideSearchPanel();
  };
  rows.actions.Register(kFilterByType, [this](const views::MenuEntry&) { FilterByCategory(); });
  // Another folder: no cursor, nothing marked, a search starts at the top.
  engine.tabChanged = [this](int, int) {
    views::TViewMode& m = engine.modes[kMode];
    // Items are 1-based, so 0 leaves no current row; FitCursor then returns at once and
    // CurrentRecord finds nothing.
    m.scrollTop = m.currentItem = 0;
    engine.markedItems.clear();
    rows.state.lastSelectedItem = -1;
    if (hooks.titleChanged) hooks.titleChanged();
  };
}

void MoneyWindowModel::Open(int width, int height, const views::TViewMode& layout) {
  engine.Init(width, height);
  views::TViewMode& m = engine.modes[kMode];
  m.columnCount = layout.columnCount;
  m.columns = layout.columns;
  // As start-up does for a mode's own surface: the last column (the note,
  // defined to fill) takes what the others leave of this list; when that is
  // too little, every column is fitted in proportion.
  int others = 0;
  // Sums every column but the last. For example, three columns of 100, 80 and 120 on an 800-wide
  // surface leave 800 - 300 = 500 for the note.
  for (int c = 0; c + 1 < m.columnCount; ++c) others += m.columns[static_cast<size_t>(c)].width;
  if (m.columnCount > 0 && width - others >= views::kMinColumnWidth) {
    views::SetHeadX(m, m.columnCount, width);
    m.needsRefit = false;
  } else {
    // The fit is deferred to the engine; SurfaceWidthChanging sets the same flag.
    m.needsRefit = true;
  }
  engine.SetDialogWidth(kMode, width);
  engine.started = true;
  engine.markedItems.clear();
  rows.state.lastSelectedItem = -1;
  // The lists must exist before CreateDataSBegin, or the first view would be built from stale
  // folders.
  book_.UpdateMoneys();
  engine.CreateDataSBegin(kMode);
  if (hooks.titleChanged) hooks.titleChanged();
}

void MoneyWindowModel::SurfaceWidthChanging(int width) {
  engine.SetDialogWidth(kMode, width);
  // The note column's share was computed for the old width, so any width change forces a refit.
  engine.modes[kMode].needsRefit = true;
}

void MoneyWindowModel::Rebuild() {
  book_.UpdateMoneys();
  // The filter folder's contents do not survive a rebuild; the tests show the view then returns to
  // the all folder.
  views::HideFilterEntry(engine.moneyStrip, engine.modes[kMode].currentTab);
  Refresh();
}

void MoneyWindowModel::Refresh() {
  // Counts are updated first so that TrimMarks can drop marks beyond the new item count, and the
  // cursor is fitted before CreateDataS builds the page from scrollTop.
  engine.UpdateSMN();
  engine.TrimMarks(kMode);
  FitCursor();
  engine.CreateDataS();
  engine.Repaint();
  if (hooks.titleChanged) hooks.titleChanged();
}

void MoneyWindowModel::FitCursor() {
  views::TViewMode& m = engine.modes[kMode];
  const int32_t cursor = m.currentItem;
  if (cursor < 1) return;
  // The smaller of the mode's list rows and the engine's visible rows, less the header rows, and
  // at least 1.
  const int pageRows = std::max(1, std::min(m.listRows, engine.visibleRows()) - engine.HeaderRows());
  // A cursor above the top makes it the first item shown.
  if (m.scrollTop >= cursor) m.scrollTop = cursor - 1;
  // RowsFor counts page rows from the top to the cursor, period rows included, so both the item
  // span and the row span must fit.
  if (cursor - m.scrollTop <= pageRows && producer_.RowsFor(m.currentTab, m.scrollTop, cursor) <= pageRows) return;
  int32_t top = cursor - 1;
  while (top > 0 && producer_.RowsFor(m.currentTab, top - 1, cursor) <= pageRows) --top;
  m.scrollTop = top;
}

void MoneyWindowModel::SelectRecord(int32_t record) {
  // Zero or less when the record is not listed in the current tab; the selection is then left as
  // it was.
  const int32_t item = book_.ItemOf(currentTab(), record);
  if (item > 0) rows.SelectItem(engine, views::kSelectSingle, item);
}

int32_t MoneyWindowModel::CurrentRecord() const {
  const views::TViewMode& m = engine.modes[kMode];
  const int32_t record = book_.RecordOf(m.currentTab, m.currentItem);
  // The record is only returned when the book holds an operation for it, so an empty tab or a row
  // with no operation gives -1.
  return book_.Get(record) ? record : -1;
}

void MoneyWindowModel::SetAddMoney(int32_t index, uint8_t type) {
  store::TMoneys op;
  if (index < 0) {
    op = NewMoney(type, util::Now());
  } else if (const store::TMoneys* stored = book_.Get(index)) {
    op = *stored;
  } else {
    return;
  }
  // With no dialog, or with the dialog refused, the book is not touched.
  if (!hooks.editOperation || !hooks.editOperation(op)) return;
  if (index < 0) {
    // A new operation may belong to any folder and any date position. The lists are therefore
    // rebuilt and the row is found again by record; in the test it lands at item 3.
    const int32_t record = book_.CreateMoney(op);
    Rebuild();
    SelectRecord(record);
  } else {
    // Only the view is refreshed here; UpdateMoneys is not called for a replacement.
    book_.ReplaceMoney(index, op);
    Refresh();
  }
  engine.CreateDataS();
  engine.Repaint();
}

void MoneyWindowModel::EditMoney() {
  const int32_t record = CurrentRecord();
  if (record >= 0) SetAddMoney(record, book_.Get(record)->type);
}

void MoneyWindowModel::DeleteMoney() { rows.DeleteNow(engine, kMode, false); }

int MoneyWindowModel::RunSearch(const std::string& text, bool filter) {
  // An empty text returns before it reaches the history and before any beep.
  if (text.empty()) return -1;
  views::AddToSearchHistory(data_.searchHistory, text);
  rows.state.searchPanelActive = true;
  views::SearchQuery query;
  // The query is lower-cased; in the test "RENT" finds "Office rent".
  query.text = util::LowerCase(text);
  if (filter) {
    FilterAndShow(query);
    return -1;
  }
  // The search starts after the last found or clicked item, where 0 means from the top. A miss
  // stores -1, so the next search starts from the top again.
  const int found = search_.FindNext(query, currentTab(), std::max(rows.state.lastSelectedItem, 0));
  if (found < 0 && hooks.beep) hooks.beep();
  rows.state.lastSelectedItem = found;
  if (found > 0) rows.SelectItem(engine, views::kSelectSingle, found);
  engine.CreateDataS();
  engine.Repaint();
  return found;
}

void MoneyWindowModel::FilterAndShow(const views::SearchQuery& query) {
  // When no operation matches, the current folder and view stay as they are.
  if (search_.Filter(query, currentTab()) == 0) return;
  views::ShowFilterEntry(engine.moneyStrip);
  // The folder is switched before UpdateSMN so that the counts and item 1 refer to the filter
  // list.
  engine.modes[kMode].currentTab = kFolderFilter;
  rows.state.lastSelectedItem = -1;
  engine.UpdateSMN();
  rows.SelectItem(engine, views::kSelectSingle, 1);
  Refresh();
}

void MoneyWindowModel::CheckNow(bool clear) {
  // NextNowS resets the walk over the marked rows; each NextNow call yields one more marked row's
  // record.
  views::NextNowS(rows.state);
  int32_t record = -1;
  bool any = false;
  while (views::NextNow(engine, rows.state, kMode, record, rows.selection)) {
    book_.SetMarked(record, !clear);
    any = true;
  }
  // With nothing marked, only the current row's operation is changed.
  if (!any && (record = CurrentRecord()) >= 0) book_.SetMarked(record, !clear);
  engine.CreateDataS();
  engine.Repaint();
}

// An empty query; the tests show that the filter then lists the marked operations.
void MoneyWindowModel::ShowMarked() { FilterAndShow(views::SearchQuery{}); }

void MoneyWindowModel::FilterByCategory() {
  const int32_t record = CurrentRecord();
  if (record < 0) return;
  views::SearchQuery query;
  // The category index is passed as text; the tests show that the result is limited to the current
  // folder's operations of that category.
  query.text = std::to_string(book_.Get(record)->categoryIndex);
  query.value = -1;
  FilterAndShow(query);
}

void MoneyWindowModel::SetByMonth(bool on) {
  book_.byMonth = on;
  Rebuild();
}

bool MoneyWindowModel::ChooseInterval() {
  // The dialog edits the book's interval in place, and the lists are rebuilt only when it was
  // accepted.
  if (!hooks.editInterval || !hooks.editInterval(book_.interval)) return false;
  Rebuild();
  return true;
}

std::string MoneyWindowModel::IntervalCaption() const {
  return util::chooseText(RU("Интервал"), "Interval") + " (" + util::BigTimeToStr(book_.interval, 0) + ")";
}

std::string MoneyWindowModel::Title() const {
  std::string title = util::chooseText(RU("Денежные операции"), "Money");
  if (engine.markedItems.size() < 2) return title;
  double sum = 0;
  for (int32_t item : engine.markedItems)
    if (const store::TMoneys* op = book_.Get(book_.RecordOf(currentTab(), item))) sum += SignedAmount(*op);
  return title + "  (" + util::FloatToStr2(0, sum) + ")";
}

}  // namespace vondrel::money
