#include "util/selection_sort.h"

#include <cmath>
#include <limits>
#include <utility>

namespace vondrel::util {
namespace {

// The first position of the smallest key over a range, kept in a tree of
// positions so that a swap costs log n: the selection sort's "smallest key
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

void SelectionSortByKey(std::vector<int32_t>& list, std::vector<double>& keys) {
  if (list.size() < 2 || keys.size() != list.size()) return;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<uint8_t> noKey(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    noKey[i] = std::isnan(keys[i]);
    if (noKey[i]) keys[i] = kInf;
  }
  FirstMinTree tree(keys);
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    if (noKey[i]) continue;
    const size_t j = tree.FirstMin(i + 1);
    if (!(keys[j] < keys[i])) continue;
    std::swap(list[i], list[j]);
    std::swap(keys[i], keys[j]);
    std::swap(noKey[i], noKey[j]);
    tree.Changed(i);
    tree.Changed(j);
  }
}

}  // namespace vondrel::util
