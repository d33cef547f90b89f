// The seam between the common search (find next, filter, the emphasised
// records) and the lists it searches: each owning subsystem implements
// SearchTarget for its view mode and registers it with the search.
#pragma once

#include <cstdint>
#include <string>

namespace vondrel::views {

struct SearchQuery {
  std::string text;       // lower-cased; empty asks for the emphasised records
  uint32_t address = 0;   // the text read as an address (first part highest)
  int addressParts = 0;   // how many parts of it were given; 0: not an address
  double value = 0;       // log: a point in time; money: < 0, the text is a category
};

class SearchTarget {
 public:
  virtual ~SearchTarget() = default;
  // Find next: the 1-based item number of the first match at or after the
  // 0-based position `start` of tab `tab`'s list, -1 when there is none.
  virtual int FindNext(const SearchQuery& query, int tab, int start) = 0;
  // Filter: fills the list's filter result (all groups when `tab` is 0 or 4,
  // else the group of `tab`) and returns how many records it holds; 0 leaves
  // the view as it was.
  virtual int Filter(const SearchQuery& query, int tab) = 0;
};

}  // namespace vondrel::views
