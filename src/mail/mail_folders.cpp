// UpdateMails and SortMails: the folder lists of the mail view.
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "mail/mail_table.h"

namespace vondrel::mail {
namespace {

// The first position of the smallest key over a range, kept in a tree of
// positions so that a swap costs log n: the selection sort's "oldest mail
// further on" for each position without the quadratic scan.
class FirstMinTree {
 public:
  explicit FirstMinTree(const std::vector<double>& keys) : keys_(keys) {
    size_ = 1;
    while (size_ < keys.size()) size_ *= 2;
    tree_.assign(2 * size_, kNone);
    for (size_t i = 0; i < keys.size(); ++i) tree_[size_ + i] = i;
    for (size_t n = size_ - 1; n >= 1; --n) tree_[n] = Better(tree_[2 * n], tree_[2 * n + 1]);
  }
  // The first position of the smallest key in [from, end).
  size_t FirstMin(size_t from) {
    size_t best = kNone;
    size_t lo = from + size_, hi = 2 * size_;
    right_.clear();
    while (lo < hi) {
      if (lo & 1) best = Better(best, tree_[lo++]);
      if (hi & 1) right_.push_back(tree_[--hi]);
      lo /= 2;
      hi /= 2;
    }
    for (size_t k = right_.size(); k-- > 0;) best = Better(best, right_[k]);
    return best;
  }
  void Changed(size_t pos) {
    for (size_t n = (size_ + pos) / 2; n >= 1; n /= 2) tree_[n] = Better(tree_[2 * n], tree_[2 * n + 1]);
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // Smaller key wins; of equal keys the earlier position.
  size_t Better(size_t a, size_t b) const {
    if (a == kNone) return b;
    if (b == kNone) return a;
    if (keys_[b] < keys_[a]) return b;
    if (keys_[a] < keys_[b]) return a;
    return a < b ? a : b;
  }
  const std::vector<double>& keys_;
  size_t size_ = 1;
  std::vector<size_t> tree_;
  std::vector<size_t> right_;  // nodes right of the range, reused
};

}  // namespace

void UpdateMails(MailStore& store) {
  for (int f = 0; f < kFolderFilter; ++f) store.folderLists[f].clear();
  for (size_t i = 0; i < store.mails.size(); ++i) {
    const store::TMails& m = store.mails[i];
    if (m.inUse == 1 && m.folder < kFolderFilter) store.folderLists[m.folder].push_back(static_cast<int32_t>(i));
  }
  std::vector<int32_t>& found = store.folderLists[kFolderFilter];
  std::erase_if(found, [&](int32_t i) {
    return i < 0 || static_cast<size_t>(i) >= store.mails.size() || store.mails[static_cast<size_t>(i)].inUse != 1;
  });
}

void SortMailList(const std::vector<store::TMails>& mails, std::vector<int32_t>& list) {
  if (list.size() < 2) return;
  // A NaN date is never older than another and nothing is older than it:
  // as +infinity it is never taken, and a position holding one is skipped.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> keys(list.size());
  std::vector<uint8_t> noDate(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const int32_t m = list[i];
    const double d = m >= 0 && static_cast<size_t>(m) < mails.size() ? mails[static_cast<size_t>(m)].date
                                                                      : std::numeric_limits<double>::quiet_NaN();
    noDate[i] = std::isnan(d);
    keys[i] = noDate[i] ? kInf : d;
  }
  FirstMinTree tree(keys);
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    if (noDate[i]) continue;
    const size_t j = tree.FirstMin(i + 1);
    if (!(keys[j] < keys[i])) continue;
    std::swap(list[i], list[j]);
    std::swap(keys[i], keys[j]);
    std::swap(noDate[i], noDate[j]);
    tree.Changed(i);
    tree.Changed(j);
  }
}

void SortMails(MailStore& store) {
  for (std::vector<int32_t>& list : store.folderLists) SortMailList(store.mails, list);
}

}  // namespace vondrel::mail
