// The suggestion list under a search field: earlier searches (or money
// operation names) that begin with the typed text, and the keys of the list.
// Toolkit-free; the window shows `entries` and moves the keyboard as told.
// Interface thread.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::views {

// At most this many entries are visible at once; the list scrolls.
constexpr int kSuggestionRowsShown = 8;

enum SuggestionSource : int {
  kSuggestFromHistory = 0,  // the search history (already lower-cased)
  kSuggestFromNames = 1,    // names compared lower-cased, listed as written
};

struct SuggestionList {
  std::string prefix;                // suggestionPrefix: the trimmed, lower-cased field text
  std::vector<std::string> entries;  // sorted; empty: the list is hidden
  bool shown = false;

  int VisibleRows() const;
};

// Refills `list` from `source` for the field text `field`: every candidate
// that begins with the trimmed, lower-cased field text, once each, sorted.
void FillSuggestions(int source, std::string_view field, const std::vector<std::string>& candidates,
                     SuggestionList& list);
// True when `field` gives another prefix than the list was filled for (the
// money dialog refills only then).
bool SuggestionsStale(const SuggestionList& list, std::string_view field);

// Keys of a search field and of its suggestion list.
enum class SearchKey { Down, Enter, Backspace, Left, Other };

struct SuggestionKeyResult {
  bool hideList = false;
  bool backToField = false;  // the field takes the keyboard again
  bool setText = false;      // the field's text becomes `text`
  std::string text;
};

// SuggestionListKey: Backspace or Left returns to the field and hides the
// list; Enter puts entry `selected` (0-based, -1 none) into the field too.
SuggestionKeyResult SuggestionListKey(SearchKey key, SuggestionList& list, int selected);

}  // namespace vondrel::views
