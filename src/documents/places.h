// The places of a document template: "%key%" in the template's text, key of
// letters and digits. Pure functions; any thread.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::documents {

// Key -> value, both UTF-8 (the XML parts are UTF-8).
using Places = std::map<std::string, std::string, std::less<>>;

// The values of a document: its own places and one set per goods line (a
// line's keys go before the document's inside the goods row).
struct DocumentPlaces {
  Places values;
  std::vector<Places> lines;
  // Sheets: the line before which the page breaks (1-based), 0 none.
  int pageBreakBefore = 0;
  // Sheets: the lines whose row is made taller (long or two-line names).
  std::vector<bool> tallLines;
};

// `text` with every "%key%" replaced by its value from `first`, else from
// `second` (may be null), else by nothing: a template never shows a bare
// key. A '%' that starts no key stays as it is.
std::string FillPlaces(std::string_view text, const Places& first, const Places* second = nullptr);

// True when `text` holds "%key%" for this key.
bool HasPlace(std::string_view text, std::string_view key);

}  // namespace vondrel::documents
