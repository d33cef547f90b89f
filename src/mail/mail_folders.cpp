// UpdateMails and SortMails: the folder lists of the mail view.
#include <cstdint>
#include <limits>
#include <vector>

#include "mail/mail_table.h"
#include "util/selection_sort.h"

namespace vondrel::mail {

// Rebuilds each folder list below kFolderFilter from scratch in table order, taking mails with
// inUse exactly 1. The filter list is kept but pruned: {2, 3, 100, -1, 4} becomes {2, 4} when mail
// 3 is not in use.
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

// Oldest date first, via util::SelectionSortByKey, so equal dates are not kept in order: A(2) B(2)
// C(1) ends C B A. An index outside the table gets a NaN key.
void SortMailList(const std::vector<store::TMails>& mails, std::vector<int32_t>& list) {
  if (list.size() < 2) return;
  std::vector<double> keys(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const int32_t m = list[i];
    keys[i] = m >= 0 && static_cast<size_t>(m) < mails.size() ? mails[static_cast<size_t>(m)].date
                                                              : std::numeric_limits<double>::quiet_NaN();
  }
  util::SelectionSortByKey(list, keys);
}

void SortMails(MailStore& store) {
  // Includes the filter list.
  for (std::vector<int32_t>& list : store.folderLists) SortMailList(store.mails, list);
}

}  // namespace vondrel::mail
