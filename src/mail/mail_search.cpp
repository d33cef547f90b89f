/*
 * Matches a mail against lower-cased text in its sender, recipients, copies, subject, bodies and
 * attachment names, and serves the mail view's find next and filter. FindNext walks one folder
 * list from a given position; Filter walks the whole mail table, whatever the folder, and fills
 * the "Фильтр" folder list.
 */
#include "mail/mail_search.h"

#include <algorithm>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "mail/mail_view.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

// An empty field never matches; the field is lower-cased before the search, the text is expected
// lower-cased already.
bool Contains(const std::string& field, const std::string& lowerText) {
  return !field.empty() && util::LowerCase(field).find(lowerText) != std::string::npos;
}

}  // namespace

bool MailMatches(const MailStore& store, const store::TMails& m, const std::string& lowerText) {
  // Empty text matches nothing, which is why Filter picks unread mails itself when its text is
  // empty.
  if (lowerText.empty()) return false;
  return Contains(FormatLink(store, m.fromLink, 0), lowerText) ||
         Contains(FormatLinks(store, m.toLinks, 0), lowerText) ||
         Contains(FormatLinks(store, m.ccLinks, 0), lowerText) ||
         Contains(FormatLinks(store, m.bccLinks, 0), lowerText) ||
         Contains(DisplayText(m, m.subject), lowerText) || Contains(DisplayText(m, m.body), lowerText) ||
         Contains(DisplayText(m, m.htmlBody), lowerText) ||
         Contains(AttachmentToStr(store, m.attachmentList), lowerText);
}

// Returns a 1-based position: a match at list index i gives i + 1, and start is the 0-based index
// to begin at, so passing back the last result continues after it. With matches at indexes 0 and
// 2, start 0 gives 1, start 1 gives 3, start 3 gives -1.
int MailSearch::FindNext(const views::SearchQuery& query, int tab, int start) {
  if (tab < 0 || tab >= kMailFolders) return -1;
  const std::string text = util::LowerCase(query.text);
  const std::vector<int32_t>& list = store_.folderLists[static_cast<size_t>(tab)];
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i < list.size(); ++i) {
    const int32_t record = list[i];
    // Indexes outside the table and freed records are skipped rather than ending the walk.
    if (record < 0 || static_cast<size_t>(record) >= store_.mails.size()) continue;
    const store::TMails& m = store_.mails[static_cast<size_t>(record)];
    if (m.inUse && MailMatches(store_, m, text)) return static_cast<int>(i) + 1;
  }
  return -1;
}

// The tab argument is ignored. filterText is set even when nothing matches; with no match the old
// filter list stays and 0 is returned.
int MailSearch::Filter(const views::SearchQuery& query, int) {
  filterText = util::LowerCase(query.text);
  std::vector<int32_t> found;
  for (size_t i = 0; i < store_.mails.size(); ++i) {
    const store::TMails& m = store_.mails[i];
    if (!m.inUse) continue;
    if (filterText.empty() ? m.unread != 0 : MailMatches(store_, m, filterText))
      found.push_back(static_cast<int32_t>(i));
  }
  if (found.empty()) return 0;
  const int count = static_cast<int>(found.size());
  store_.folderLists[kFolderFilter] = std::move(found);
  // The filter list is ordered by date like the other folder lists.
  SortMailList(store_.mails, store_.folderLists[kFolderFilter]);
  return count;
}

}  // namespace vondrel::mail
