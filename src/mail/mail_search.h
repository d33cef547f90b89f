// The search of the mail list (view mode 0): find next in the current folder
// tab and the filter into the "Фильтр" tab (folder list 4), which takes the
// mails of every folder; an empty text lists the unread mails. The common
// search registers it for mode 0. Interface thread.
#pragma once
#include <string>

#include "mail/mail_store.h"
#include "views/search_target.h"

namespace vondrel::mail {

// SearchData2 for mode 0: the lower-cased `lowerText` occurs in the sender,
// the recipients, copies or blind copies, the subject or a body (re-coded
// from the mail's charset), or the attachment names. An empty text matches
// nothing.
bool MailMatches(const MailStore& store, const store::TMails& mail, const std::string& lowerText);

class MailSearch : public views::SearchTarget {
 public:
  explicit MailSearch(MailStore& store) : store_(store) {}

  int FindNext(const views::SearchQuery& query, int tab, int start) override;
  // mailFilterText := the text; every mail in use of any folder that is
  // unread (empty text) or matches; when there is one, the filter list
  // (sorted by date) holds them.
  int Filter(const views::SearchQuery& query, int tab) override;

  // mailFilterText: the lower-cased text of the last filter; the "Фильтр"
  // folder shows it bold in the plain bodies.
  std::string filterText;

 private:
  MailStore& store_;
};

}  // namespace vondrel::mail
