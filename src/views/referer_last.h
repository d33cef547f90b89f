// The opened-links list (record kind 9): links opened from the lists, kept
// so that the producers can draw them as visited. Interface-thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::views {

// Remembers `link` (display text `display`, the day `today`) and opens it
// with `open` (may be empty). The same link is updated in place; a new one
// is appended while the list holds at most 1000 entries, else it replaces
// the entry with the smallest day (the first of equal ones). `changed` is set.
void AddRefererLast(std::vector<store::TRefererEntry>& list, const std::string& link, const std::string& display,
                    int32_t today, bool& changed, const std::function<void(const std::string&)>& open = {});

// byLink: whether `link` is in the list (exact); otherwise whether an entry
// has `host` as its display text.
bool CheckRefererLast(const std::vector<store::TRefererEntry>& list, bool byLink, const std::string& host,
                      const std::string& link);

}  // namespace vondrel::views
