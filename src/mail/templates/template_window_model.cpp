/*
 * Runs the template window without widgets. It owns a view engine whose template mode is filled by
 * a TemplateProducer over the shared TemplateBook, and a Rows interaction that maps clicks and
 * selection to table records. Each command changes the table through the table functions, rebuilds
 * the lists, lets the engine recount and redraw, and runs currentChanged so the text pane follows.
 * The editor, the compose window and closing are reached only through the hooks, and an unset hook
 * is skipped.
 */
#include "mail/templates/template_window_model.h"

#include <algorithm>

#include "util/cp1251.h"
#include "views/column_fit.h"
#include "views/head_data.h"
#include "views/search_history.h"

namespace vondrel::mail {
namespace {

constexpr int kMode = views::kModeTemplates;

}  // namespace

void TemplateWindowModel::Rows::DoubleClickDataS(views::ViewEngine& e, views::MouseButton button, views::Modifiers,
                                                 int, int y) {
  // Only left double-clicks on item rows count; heading rows and clicks below the last used row
  // are ignored.
  if (button != views::MouseButton::Left) return;
  const int row = y / views::kRowHeight;
  if (row < 0 || row >= e.page.used) return;
  const views::TDataS& r = e.page.rows[static_cast<size_t>(row)];
  if (r.rowKind == views::kRowItem && r.itemNumber > 0) owner_.DoubleClickItem();
}

TemplateWindowModel::TemplateWindowModel(TemplateBook& book, store::ProgramData& data, util::Ui& ui)
    : engine(data), book_(book), data_(data), ui_(ui), producer_(book), search_(book) {
  engine.SetProducer(kMode, &producer_);
  engine.SetRowInteraction(&rows);
  engine.siteStripShown = false;
  rows.ui = &ui;
  // Selection works on 1-based items of the current tab and turns them into table indices through
  // the producer.
  rows.selection.recordOfItem = [this](int, int tab, int32_t item) { return producer_.RecordOf(tab, item); };
  rows.selection.markingChanged = [this](views::ViewEngine&, int) {
    if (currentChanged) currentChanged();
  };
  // Deleting marked rows frees each record's slot, and a list rebuild goes through Refresh.
  rows.hooks.deletes.deleteRecord = [this](int, int32_t record, bool) { DeleteLine(book_, record); };
  rows.hooks.deletes.rebuildLists = [this](int) { Refresh(); };
}

void TemplateWindowModel::Open(TemplateWindowMode mode, int width, int height) {
  mode_ = mode;
  engine.Init(width, height);
  FitToWidth(width);
  engine.started = true;
  engine.markedItems.clear();
  // Each opening starts at the top of the "all" tab with nothing marked.
  views::TViewMode& m = engine.modes[kMode];
  m.scrollTop = m.currentItem = 0;
  m.currentTab = kTemplateAll;
  views::HideFilterEntry(engine.templateStrip, m.currentTab);
  // -1 makes the first find next start at the beginning of the list.
  rows.state.lastSelectedItem = -1;
  // The lists are rebuilt before the engine builds its first page, so the item count read next is
  // current.
  UpdateLines(book_);
  engine.CreateDataSBegin(kMode);
  if (engine.modes[kMode].itemCount > 0) rows.SelectItem(engine, views::kSelectSingle, 1);
  if (currentChanged) currentChanged();
}

void TemplateWindowModel::FitToWidth(int width) {
  views::TViewMode& m = engine.modes[kMode];
  // Columns are refitted only when there are columns and the width is positive; the refit flag is
  // cleared either way.
  if (m.columnCount > 0 && width > 0) views::SetHeadX(m, m.columnCount, width);
  m.needsRefit = false;
  engine.SetDialogWidth(kMode, width);
}

void TemplateWindowModel::SurfaceWidthChanging(int width) {
  if (width > 0) FitToWidth(width);
}

void TemplateWindowModel::Refresh() {
  // The lists are rebuilt first so that the engine's recount, mark trimming and page all see the
  // current table.
  UpdateLines(book_);
  engine.UpdateSMN();
  engine.TrimMarks(kMode);
  engine.CreateDataS();
  engine.Repaint();
  if (currentChanged) currentChanged();
}

void TemplateWindowModel::ShowTab(int tab) {
  // Tabs outside 0 to 4 are ignored; a switch resets scroll, cursor and marks, then selects the
  // first item if there is one.
  if (tab < 0 || tab >= kTemplateTabs) return;
  engine.modes[kMode].currentTab = tab;
  engine.modes[kMode].scrollTop = 0;
  engine.modes[kMode].currentItem = 0;
  engine.markedItems.clear();
  engine.UpdateSMN();
  if (engine.modes[kMode].itemCount > 0) rows.SelectItem(engine, views::kSelectSingle, 1);
  engine.CreateDataS();
  engine.Repaint();
  if (currentChanged) currentChanged();
}

void TemplateWindowModel::SelectRecord(int32_t record) {
  const std::vector<int32_t>& list = book_.lists[static_cast<size_t>(engine.modes[kMode].currentTab)];
  const auto it = std::find(list.begin(), list.end(), record);
  // A record absent from the current tab, such as a new template while "Фильтр" is shown, leaves
  // the cursor where it was; the page is still redrawn.
  if (it != list.end()) rows.SelectItem(engine, views::kSelectSingle, static_cast<int32_t>(it - list.begin()) + 1);
  engine.CreateDataS();
  engine.Repaint();
  if (currentChanged) currentChanged();
}

int32_t TemplateWindowModel::GetLineNow() const {
  const views::TViewMode& m = engine.modes[kMode];
  // currentItem is 1-based; 0 means no cursor and gives -1.
  const int32_t record = producer_.RecordOf(m.currentTab, m.currentItem);
  return book_.Get(record) ? record : -1;
}

int32_t TemplateWindowModel::CreateTemplate(int kind) {
  store::TLines l = NewTemplate({}, kind, {});
  // Without an editor, or on cancel, nothing is stored.
  if (!hooks.editTemplate || !hooks.editTemplate(l)) return -1;
  const int32_t index = CreateLine(book_, l);
  Refresh();
  SelectRecord(index);
  return index;
}

bool TemplateWindowModel::EditTemplate() {
  const int32_t index = GetLineNow();
  if (index < 0 || !hooks.editTemplate) return false;
  // The editor works on a copy; the stored template changes only on "Ok".
  store::TLines l = *book_.Get(index);
  if (!hooks.editTemplate(l)) return false;
  ReplaceLine(book_, index, l);
  Refresh();
  // The index stays the same, but a new name or type can move the template in the sorted list, so
  // the cursor follows it.
  SelectRecord(index);
  return true;
}

void TemplateWindowModel::DeleteTemplates() { rows.DeleteNow(engine, kMode, false); }

bool TemplateWindowModel::CanSend() const {
  const store::TLines* l = book_.Get(GetLineNow());
  return l && l->kind == kTemplateLetter;
}

bool TemplateWindowModel::SendTemplate() {
  if (!CanSend()) return false;
  const store::TLines& l = *book_.Get(GetLineNow());
  ComposeRequest r;
  r.mail = -3;
  r.subject = l.subject;
  r.body = l.text;
  r.kind = RU("Письмо по шаблону");
  if (hooks.openCompose) hooks.openCompose(r);
  // The compose window is requested before the window closes; true is returned even when the hooks
  // are unset.
  if (hooks.closeWithOk) hooks.closeWithOk();
  return true;
}

int TemplateWindowModel::RunSearch(const std::string& text, bool filter) {
  // Returns -1 for an empty text, for any filter run and for a miss; otherwise it returns the
  // 1-based item found.
  if (text.empty()) return -1;
  views::AddToSearchHistory(data_.searchHistory, text);
  views::SearchQuery query;
  query.text = util::LowerCase(text);
  if (filter) {
    // On a miss the tab and the filter list stay as they were.
    if (search_.Filter(query, engine.modes[kMode].currentTab) == 0) return -1;
    views::ShowFilterEntry(engine.templateStrip);
    ShowTab(kTemplateFilter);
    return -1;
  }
  // Passing the last hit as the 0-based start resumes after it: a hit at item 3 starts the next
  // search at item 4.
  const int found = search_.FindNext(query, engine.modes[kMode].currentTab, std::max(rows.state.lastSelectedItem, 0));
  if (found < 0 && hooks.beep) hooks.beep();
  // A miss stores -1, so the next find next starts again from the top.
  rows.state.lastSelectedItem = found;
  if (found > 0) rows.SelectItem(engine, views::kSelectSingle, found);
  engine.CreateDataS();
  engine.Repaint();
  if (currentChanged) currentChanged();
  return found;
}

void TemplateWindowModel::DoubleClickItem() {
  if (GetLineNow() < 0) return;
  // While choosing, a double-click on a template accepts it and closes the window.
  if (mode_ == TemplateWindowMode::Managing) EditTemplate();
  else if (hooks.closeWithOk) hooks.closeWithOk();
}

}  // namespace vondrel::mail
