/*
 * AddRefererLast looks for an entry with the exact link. Failing that, it appends while the list
 * is below kMaxReferers, or else reuses the entry with the smallest day. The scan moves on only
 * for a strictly smaller day, so the first of equal days is replaced. CheckRefererLast is a linear
 * scan that compares either the link or the display text.
 */
#include "views/referer_last.h"

namespace vondrel::views {

void AddRefererLast(std::vector<store::TRefererEntry>& list, const std::string& link, const std::string& display,
                    int32_t today, bool& changed, const std::function<void(const std::string&)>& open) {
  store::TRefererEntry* entry = nullptr;
  for (store::TRefererEntry& e : list)
    if (e.url == link) {
      entry = &e;
      break;
    }
  if (!entry) {
    if (list.size() < static_cast<size_t>(store::kMaxReferers)) {
      entry = &list.emplace_back();
    } else {
      entry = &list.front();
      for (store::TRefererEntry& e : list)
        if (e.day < entry->day) entry = &e;
    }
  }
  entry->day = today;
  entry->url = link;
  entry->display = display;
  changed = true;
  if (open) open(link);
}

bool CheckRefererLast(const std::vector<store::TRefererEntry>& list, bool byLink, const std::string& host,
                      const std::string& link) {
  for (const store::TRefererEntry& e : list)
    if (byLink ? e.url == link : e.display == host) return true;
  return false;
}

}  // namespace vondrel::views
