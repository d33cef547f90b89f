/*
 * Routes every list's find next and filter through the SearchTarget registered for its view mode,
 * then moves the view to the result. RunSearch is what a search field calls: it handles the
 * suggestion keys, adds the text to the history, calls SearchData, and selects the found item or
 * beeps and sets the status line on a miss. SearchData builds one query from the text (parsed
 * address, lower-cased text, value) and either asks FindNext from lastSelectedItem or runs Filter,
 * switching lists with a filter tab to it through ShowFilterResult. OnModeOrTabSwitch chains onto
 * the engine's hooks so a mode or tab change can reset where the next search starts.
 */
#include "core/search.h"

#include <algorithm>
#include <utility>

#include "logs/classify/ip_address.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/search_history.h"

namespace vondrel::core {
namespace {

// The lists whose filter result is their "Фильтр" tab; the log and the
// traffic reports show theirs through their own targets.
bool HasFilterTab(int mode) {
  // Only these modes get their view switched to the filter result; Filter still runs for other
  // registered modes, but SearchData leaves their view alone.
  return mode == views::kModeMails || mode == views::kModeClients || mode == views::kModeOrders ||
         mode == views::kModeMoney || mode == views::kModeTemplates;
}

// Called only after Filter found at least one match: shows the filter tab, makes it current with
// the cursor on its first item and scrolled to the top, then lets the window react and rebuild.
void ShowFilterResult(SearchView& v, int mode, int count) {
  views::ViewEngine& e = v.engine;
  views::THeadData& strip = e.StripOf(mode);
  views::ShowFilterEntry(strip);
  views::TViewMode& m = e.modes[mode];
  // Clamped to the last visible tab, so the current tab never points past the strip even if it
  // shows fewer than five entries.
  m.currentTab = std::min(kFilterTab, strip.Visible() - 1);
  m.itemCount = count;
  m.scrollTop = 0;
  // The tab's saved position is reset too, matching the scroll 0 and item 1 set here, so coming
  // back to the tab does not restore a position in an older result.
  if (auto* pos = e.SavedPosition(mode, m.currentTab)) *pos = {0, 1};
  // Only the mode on screen goes through SelectItem, which also marks the item; a mode not shown
  // just records item 1 as its cursor.
  if (mode == e.currentMode) {
    // An empty hooks object stands in when the view has none; it is static so the reference
    // SelectItem receives stays valid.
    static const views::SelectionHooks kNone;
    views::SelectItem(e, v.state, views::kSelectSingle, 1, v.selection ? *v.selection : kNone);
  } else {
    m.currentItem = 1;
  }
  if (v.filterShown) v.filterShown(mode);
  if (v.rebuild) v.rebuild();
}

}  // namespace

std::string NoMatchText() { return util::chooseText(RU("Совпадений не найдено"), "No match found"); }

void Search::Register(int mode, views::SearchTarget* target) {
  // Modes outside the array are ignored instead of being written past targets_.
  if (mode >= 0 && mode < views::kViewModes) targets_[mode] = target;
}

views::SearchTarget* Search::TargetOf(int mode) const {
  // Null both for an unregistered mode and for an out-of-range one; SearchData answers -1 for
  // either.
  return mode >= 0 && mode < views::kViewModes ? targets_[mode] : nullptr;
}

int Search::SearchData(SearchView& v, int mode, std::string_view text, bool filter, double value) {
  views::SearchTarget* target = TargetOf(mode);
  if (!target) return -1;
  views::SearchQuery q;
  // For "212.107.X" this gives parts 2 and address 212 << 24 | 107 << 16; a text that does not
  // start with numbers gives parts 0.
  const logs::ParsedIP ip = logs::StrToIP(text);
  q.address = logs::IPNumeric(ip.ip);  // the first number highest, as the lists compare it
  q.addressParts = ip.parts;
  q.text = util::LowerCase(text);
  q.value = value;
  const int tab = v.engine.modes[mode].currentTab;
  // The 1-based last found item doubles as the 0-based start, so the scan begins just after it:
  // after item 3 it starts at index 3, the fourth item. No previous result (-1) clamps to 0, the
  // top.
  if (!filter) return target->FindNext(q, tab, std::max(v.state.lastSelectedItem, 0));
  const int count = target->Filter(q, tab);
  // A filter with no matches leaves the view untouched; the return is -1 whether or not anything
  // matched.
  if (count > 0 && HasFilterTab(mode)) ShowFilterResult(v, mode, count);
  return -1;
}

SearchFieldAction Search::RunSearch(SearchView& v, int mode, views::SearchKey key, bool filter,
                                    std::string_view text, util::Ui* status, views::SuggestionList* suggestions) {
  SearchFieldAction a;
  if (suggestions) {
    // Down moves the keyboard into the suggestions only while they are shown and hold entries;
    // Enter hides them whether or not a search follows.
    if (key == views::SearchKey::Down && suggestions->shown && !suggestions->entries.empty()) {
      a.focusSuggestions = true;
    } else if (key == views::SearchKey::Enter) {
      suggestions->shown = false;
      a.hideSuggestions = true;
    }
  }
  // Every key but Enter, and Enter on an empty field, stop here: no history entry, no search, no
  // rebuild.
  if (text.empty() || key != views::SearchKey::Enter) return a;

  views::AddToSearchHistory(history_, text);
  if (status) status->SetStatus("");
  v.state.searchPanelActive = true;
  a.searched = true;
  a.result = SearchData(v, mode, text, filter);
  // Only a find next without a match is reported; a filter without a match stays silent.
  if (!filter && a.result < 0) {
    if (status) status->SetStatus(NoMatchText());
    if (beep) beep();
  }
  // A miss stores -1, so the next find next starts again at the top.
  v.state.lastSelectedItem = a.result;
  // The log's own search has already placed its visitor.
  if (a.result > 0 && mode != views::kModeLog && mode == v.engine.currentMode) {
    static const views::SelectionHooks kNone;
    views::SelectItem(v.engine, v.state, views::kSelectSingle, a.result, v.selection ? *v.selection : kNone);
  }
  if (v.rebuild) v.rebuild();
  return a;
}

void OnModeOrTabSwitch(views::ViewEngine& e, std::function<void(int mode)> f) {
  // The existing hooks are moved into the new ones, so each switch calls f first and then the old
  // hook; a second call wraps these again.
  auto onTab = std::move(e.tabChanged);
  e.tabChanged = [f, onTab = std::move(onTab)](int mode, int tab) {
    f(mode);
    if (onTab) onTab(mode, tab);
  };
  auto onMode = std::move(e.modeSwitched);
  e.modeSwitched = [f, onMode = std::move(onMode)](int mode) {
    f(mode);
    if (onMode) onMode(mode);
  };
}

void ResetSearchStartOnSwitch(views::ViewEngine& e, views::RowState& s) {
  // Captures s by reference: the RowState must outlive the hooks installed on the engine.
  OnModeOrTabSwitch(e, [&s](int) { s.lastSelectedItem = -1; });
}

}  // namespace vondrel::core
