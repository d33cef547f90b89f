/*
 * Keeps a site's catalogue lists in order. SortLogFile2 can first refresh each entry from the
 * disk, then drops empty paths and repeated paths and sorts the rest newest first.
 * FileModificationDate supplies the date for an entry that has none.
 */
#include "logs/db/log_catalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <unordered_set>

#include "util/dates.h"

namespace vondrel::logs {
namespace {

// Only a regular file counts, so a directory named like the bare log does not take over a ".txt"
// entry.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t SizeOnDisk(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return st.st_size;
}

}  // namespace

double FileModificationDate(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  // localtime_r yields a year counted from 1900 and a 0-based month, hence the +1900 and +1 before
  // encoding.
  std::tm tm{};
  const time_t t = st.st_mtime;
  if (!localtime_r(&t, &tm)) return 0;
  return util::EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                              tm.tm_sec);
}

void SortLogFile2(std::vector<TLogFile2>& catalogue, bool refresh) {
  if (refresh) {
    for (TLogFile2& e : catalogue) {
      if (e.path.empty()) continue;
      // The size check leaves a non-empty stem: "a.txt" may become "a", but a path of just ".txt"
      // is never touched.
      if (e.path.size() > 4 && e.path.ends_with(".txt") && !Exists(e.path)) {
        std::string bare = e.path.substr(0, e.path.size() - 4);
        if (Exists(bare)) e.path = std::move(bare);
      }
      e.fileSize = SizeOnDisk(e.path);
      if (e.date == 0) e.date = FileModificationDate(e.path);
    }
  }
  // Keep the last occurrence of each path: walk backwards, then restore order.
  std::vector<TLogFile2> kept;
  kept.reserve(catalogue.size());
  std::unordered_set<std::string> paths;
  // Walking from the back means the first time a path is met is its last occurrence. Example:
  // [a(date 1), b(2), a(3)] keeps a(3) and b(2).
  for (size_t i = catalogue.size(); i-- > 0;) {
    TLogFile2& e = catalogue[i];
    if (e.path.empty() || !paths.insert(e.path).second) continue;
    kept.push_back(std::move(e));
  }
  std::reverse(kept.begin(), kept.end());
  // After the reverse the example reads b, a(3). The stable sort then gives a(3), b(2), and equal
  // dates keep this order.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const TLogFile2& a, const TLogFile2& b) { return a.date > b.date; });
  catalogue = std::move(kept);
}

}  // namespace vondrel::logs
