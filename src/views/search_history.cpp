#include "views/search_history.h"

#include <algorithm>

#include "util/cp1251.h"

namespace vondrel::views {

bool AddToSearchHistory(std::vector<std::string>& history, std::string_view text) {
  if (text.empty()) return false;
  std::string lower = util::LowerCase(text);
  if (std::find(history.begin(), history.end(), lower) != history.end()) return false;
  // A history read from an older or damaged file may be over the limit.
  while (history.size() >= kSearchHistoryMax) history.erase(history.begin());
  history.push_back(std::move(lower));
  return true;
}

}  // namespace vondrel::views
