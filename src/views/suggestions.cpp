/*
 * FillSuggestions keeps the normalised field text as the prefix and lists the candidates that
 * begin with it, sorted and without byte-identical repeats. SuggestionsStale compares a new field
 * text with that prefix, and SuggestionListKey hides the list and may hand back an entry.
 */
#include "views/suggestions.h"

#include <algorithm>

#include "util/cp1251.h"
#include "util/text.h"

namespace vondrel::views {
namespace {

std::string PrefixOf(std::string_view field) { return util::LowerCase(util::DeleteSEChar(field)); }

}  // namespace

int SuggestionList::VisibleRows() const {
  return shown ? std::min(static_cast<int>(entries.size()), kSuggestionRowsShown) : 0;
}

void FillSuggestions(int source, std::string_view field, const std::vector<std::string>& candidates,
                     SuggestionList& list) {
  list.entries.clear();
  list.prefix = PrefixOf(field);
  // An empty prefix matches nothing, so the list stays hidden.
  if (!list.prefix.empty()) {
    for (const std::string& c : candidates) {
      // History entries are compared as stored; names are lowered only for the test.
      const bool match = source == kSuggestFromNames ? util::LowerCase(c).starts_with(list.prefix)
                                                     : c.starts_with(list.prefix);
      if (match) list.entries.push_back(c);
    }
    // Case-blind order for names typed by the user; ties by their bytes.
    std::sort(list.entries.begin(), list.entries.end(), [](const std::string& a, const std::string& b) {
      const std::string la = util::LowerCase(a), lb = util::LowerCase(b);
      return la != lb ? la < lb : a < b;
    });
    // unique drops only byte-identical neighbours, which the byte tiebreak makes adjacent;
    // "Хостинг" and "хостинг" would both stay.
    list.entries.erase(std::unique(list.entries.begin(), list.entries.end()), list.entries.end());
  }
  list.shown = !list.entries.empty();
}

bool SuggestionsStale(const SuggestionList& list, std::string_view field) { return PrefixOf(field) != list.prefix; }

SuggestionKeyResult SuggestionListKey(SearchKey key, SuggestionList& list, int selected) {
  SuggestionKeyResult r;
  if (key == SearchKey::Backspace || key == SearchKey::Left || key == SearchKey::Enter) {
    r.hideList = r.backToField = true;
    list.shown = false;
  }
  // A selection out of range, such as -1, hides the list without setting text.
  if (key == SearchKey::Enter && selected >= 0 && selected < static_cast<int>(list.entries.size())) {
    r.setText = true;
    r.text = list.entries[selected];
  }
  return r;
}

}  // namespace vondrel::views
