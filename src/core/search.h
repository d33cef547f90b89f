// The one search of every list: find next and filter over the SearchTarget
// each list registers for its view mode, the key and button rules of a
// search field (RunSearch), and what a result does to the view. No widgets:
// the main window and the money window pass their list in a SearchView.
// Interface thread only.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/ui.h"
#include "views/row_state.h"
#include "views/search_target.h"
#include "views/select_item.h"
#include "views/suggestions.h"
#include "views/view_engine.h"

namespace vondrel::core {

// The tab that shows a filter result in the lists with a "Фильтр" tab.
constexpr int kFilterTab = 4;

// The list a search works on and how its window refreshes it.
struct SearchView {
  views::ViewEngine& engine;
  views::RowState& state;  // lastSelectedItem, searchPanelActive
  const views::SelectionHooks* selection = nullptr;
  // Rebuilds the list (and the log's detailed pane) and repaints it.
  std::function<void()> rebuild;
  // A filter result is shown in `mode` (the main window forgets the mail
  // shown below the list).
  std::function<void(int mode)> filterShown;
};

// What a key in a search field asks of the window.
struct SearchFieldAction {
  bool focusSuggestions = false;  // the list takes the keyboard, first entry selected
  bool hideSuggestions = false;
  bool searched = false;
  int result = -1;  // SearchData's answer when searched
};

class Search {
 public:
  explicit Search(std::vector<std::string>& history) : history_(history) {}

  // The list of `mode` (null: that mode matches nothing). The target must
  // outlive its registration.
  void Register(int mode, views::SearchTarget* target);
  views::SearchTarget* TargetOf(int mode) const;

  // Find next (filter false): the 1-based item of the first match at or
  // after lastSelectedItem in the current tab of `mode`, -1 none. Filter:
  // fills the target's filter list; in the lists with a "Фильтр" tab a
  // result becomes that tab, its first item the cursor, and the view is
  // rebuilt; no result leaves the view as it was. Returns -1.
  int SearchData(SearchView& view, int mode, std::string_view text, bool filter, double value = 0);

  // A key (Enter also for the ">" and "фильтр" buttons) in a search field
  // holding `text`. `status` is the window's status line (null: none);
  // `suggestions` its suggestion list (null: none).
  SearchFieldAction RunSearch(SearchView& view, int mode, views::SearchKey key, bool filter,
                              std::string_view text, util::Ui* status, views::SuggestionList* suggestions);

  // The warning sound of a find next without a match.
  std::function<void()> beep;

  std::vector<std::string>& history() { return history_; }

 private:
  std::vector<std::string>& history_;
  std::array<views::SearchTarget*, views::kViewModes> targets_{};
};

// "Совпадений не найдено" / "No match found".
std::string NoMatchText();

// Runs f(mode) whenever `e` switches its mode or tab, before the hooks it
// has now (so set this after them, or chain theirs the same way).
void OnModeOrTabSwitch(views::ViewEngine& e, std::function<void(int mode)> f);
// The search starts again at the top whenever `e`'s mode or tab changes.
void ResetSearchStartOnSwitch(views::ViewEngine& e, views::RowState& s);

}  // namespace vondrel::core
