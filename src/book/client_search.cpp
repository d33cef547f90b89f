/*
 * Searches the client book for a text. ClientMatches tests one client against its contact fields,
 * addresses, country, phone digits and the mails and orders its history links to. ClientSearch
 * uses it to step through a folder tab and to fill the filter tab. The query is lower-cased once
 * per call and each field before its substring test, so case is ignored.
 */
#include "book/client_search.h"

#include <algorithm>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/mail_view.h"
#include "util/cp1251.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

// An empty field is skipped before it is lower-cased.
bool Contains(const std::string& field, const std::string& lowerText) {
  return !field.empty() && util::LowerCase(field).find(lowerText) != std::string::npos;
}

}  // namespace

bool ClientMatches(const ClientBook& book, int32_t client, const std::string& lowerText,
                   const logs::CountryTable* countries) {
  const store::TUsers* u = book.Get(client);
  if (!u || lowerText.empty()) return false;
  // Only contact codes 1 to 12 are searched, so a field such as code 18 never matches.
  for (int code = 1; code <= 12; ++code)
    if (Contains(u->data[code - 1], lowerText)) return true;
  const mail::MailStore& store = book.mailStore();
  if (Contains(mail::FormatLinks(store, u->emails, 0), lowerText)) return true;
  // A country index past the table's end skips the country names instead of reading outside it.
  if (countries && u->country < countries->countries.size()) {
    const logs::TCountryD& c = countries->countries[u->country];
    if (Contains(c.fullName, lowerText) || Contains(c.name, lowerText)) return true;
  }
  // Digits only: the text "0951234567" is found in the phone "+7 (095) 123-45-67", whose
  // punctuation drops out.
  const std::string digits = util::ParseNumber2(lowerText);
  if (!digits.empty() && util::ParseNumber2(u->data[store::kPhone - 1]).find(digits) != std::string::npos)
    return true;
  for (const store::TMO& h : u->history) {
    if (Contains(h.text, lowerText)) return true;
    // A negative or out-of-range index means the entry links no mail or order and is searched by
    // its own text only.
    if (h.mailIndex >= 0 && static_cast<size_t>(h.mailIndex) < store.mails.size()) {
      const store::TMails& m = store.mails[static_cast<size_t>(h.mailIndex)];
      if (Contains(mail::DisplayText(m, m.subject), lowerText) ||
          Contains(mail::AttachmentToStr(store, m.attachmentList), lowerText))
        return true;
    }
    if (h.orderIndex >= 0 && static_cast<size_t>(h.orderIndex) < store.orders.size()) {
      const auto& d = store.orders[static_cast<size_t>(h.orderIndex)].data;
      if (Contains(d[store::kOrderNumber - 1], lowerText) || Contains(d[store::kWaybill - 1], lowerText) ||
          Contains(d[store::kNotes - 1], lowerText))
        return true;
    }
  }
  return false;
}

// Scans from 0-based `start` and returns the 1-based position of the hit, so passing the result
// back as `start` resumes just after it.
int ClientSearch::FindNext(const views::SearchQuery& query, int tab, int start) {
  if (tab < 0 || tab > kClientFilter) return -1;
  const std::string text = util::LowerCase(query.text);
  const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
  const logs::CountryTable* countries = Countries();
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i < list.size(); ++i)
    if (ClientMatches(book_, list[i], text, countries)) return static_cast<int>(i) + 1;
  return -1;
}

int ClientSearch::Filter(const views::SearchQuery& query, int tab) {
  const std::string text = util::LowerCase(query.text);
  // Any other tab number is compared with the client's group.
  const bool allGroups = tab == kAllClients || tab == kClientFilter;
  const logs::CountryTable* countries = Countries();
  std::vector<int32_t> found;
  const auto& users = book_.users();
  for (size_t i = 0; i < users.size(); ++i) {
    const store::TUsers& u = users[i];
    if (!u.inUse || (!allGroups && u.group != tab)) continue;
    const int32_t c = static_cast<int32_t>(i);
    // An empty text matches nothing in ClientMatches, so here it selects the clients with news
    // instead.
    if (text.empty() ? u.hasNews != 0 : ClientMatches(book_, c, text, countries)) found.push_back(c);
  }
  // No hit leaves the previous filter list and the sort untouched.
  if (found.empty()) return 0;
  const int count = static_cast<int>(found.size());
  book_.folders()[kClientFilter] = std::move(found);
  book_.SortUsers();
  return count;
}

}  // namespace vondrel::book
