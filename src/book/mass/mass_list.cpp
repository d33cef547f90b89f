/*
 * Builds and maintains mass-mailing address lists. Entries come in raw from pasted text, marked
 * rows, stored mails or toggled picks. Normalise then fills addresses from clients and orders,
 * removes duplicates and entries without "@", and attaches owners. AddSL keeps the numbered
 * history. ExportText and MassRequest turn the finished list into a file text or a compose
 * request.
 */
#include "book/mass/mass_list.h"

#include <algorithm>

#include "mail/compose/compose_form.h"
#include "mail/links.h"
#include "util/cp1251.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Rejects negative indexes and those past the end before any table access.
bool InTable(int32_t i, size_t size) { return i >= 0 && static_cast<size_t>(i) < size; }

// The text after the last line break of the history (its trailing break
// ignored).
std::string_view LastLine(std::string_view history) {
  // For "1. a\r\n2. b\r\n", the trailing break is dropped, and the text after the last remaining
  // break gives "2. b".
  if (history.ends_with(kLineBreak)) history.remove_suffix(kLineBreak.size());
  const size_t at = history.rfind(kLineBreak);
  return at == std::string_view::npos ? history : history.substr(at + kLineBreak.size());
}

}  // namespace

bool MassList::HasClient(int32_t client) const {
  return client >= 0 && std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.client == client; });
}
bool MassList::HasOrder(int32_t order) const {
  return order >= 0 && std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e.order == order; });
}
bool MassList::AnyClient() const {
  return std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.client >= 0; });
}
bool MassList::AnyOrder() const {
  return std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.order >= 0; });
}

void AddSL(std::string& history, std::string_view line) {
  // This is a substring test, not an equality test: a line contained anywhere in the last line
  // counts as a repeat.
  if (!history.empty() && LastLine(history).find(line) != std::string_view::npos) return;
  int n = 1;
  while (history.find(std::to_string(n) + ". ") != std::string::npos) ++n;
  // A history without a trailing break, such as the one MarkedRowsRequest makes, gets one before
  // the new line.
  if (!history.empty() && !history.ends_with(kLineBreak)) history += kLineBreak;
  history += std::to_string(n) + ". ";
  history += line;
  history += kLineBreak;
}

void ToggleEntries(MassList& list, const std::vector<mail::MassAddress>& picked) {
  std::vector<mail::MassAddress>& v = list.entries;
  for (const mail::MassAddress& p : picked) {
    // Only the fields the pick has are compared: client or order when they are at least 0, address
    // when it is not empty. Any one match counts.
    const auto same = std::find_if(v.begin(), v.end(), [&](const mail::MassAddress& e) {
      return (p.client >= 0 && e.client == p.client) || (p.order >= 0 && e.order == p.order) ||
             (!p.address.empty() && e.address == p.address);
    });
    if (same == v.end()) {
      v.push_back(p);
      continue;
    }
    *same = v.back();
    v.pop_back();
  }
  if (v.empty())
    list.history.clear();
  else
    AddSL(list.history, RU("Ручной выбор."));
}

mail::MassAddress MailEntry(const mail::MailStore& store, int32_t mail) {
  // An index outside the table, or a mail not in use, gives a default MassAddress.
  if (!InTable(mail, store.mails.size()) || !store.mails[static_cast<size_t>(mail)].inUse) return {};
  const store::TMails& m = store.mails[static_cast<size_t>(mail)];
  return {mail::FormatLink(store, m.fromLink, 0), {}, m.client, -1};
}
MassList MailMassList(const mail::MailStore& store, int32_t mail) {
  MassList list;
  if (!InTable(mail, store.mails.size())) return list;
  const store::TMails& m = store.mails[static_cast<size_t>(mail)];
  for (size_t i = 0; i < m.massList.size(); ++i) {
    // Addresses are taken from toLinks by position; a massList longer than toLinks gets link -1
    // for the extra elements.
    const int32_t link = i < m.toLinks.size() ? m.toLinks[i] : -1;
    list.entries.push_back(
        {mail::FormatLinks(store, {link}, mail::kLinkFirstOnly), {}, m.massList[i].client, m.massList[i].order});
  }
  list.history = m.massHistory;
  return list;
}

mail::MassAddress ClientEntry(int32_t client) { return {{}, {}, client, -1}; }
mail::MassAddress OrderEntry(int32_t order) { return {{}, {}, -1, order}; }

void AddAddressText(MassList& list, std::string_view text) {
  std::string all(text);
  // The appended CR closes the last piece, so text without a final break is not lost. An empty
  // text gives one empty piece. A text broken only by LF stays one piece.
  all += '\r';
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] != '\r' && all[i] != ',') continue;
    // The piece is trimmed at both ends, which removes the LF of a CR LF break and surrounding
    // spaces.
    list.entries.push_back({util::DeleteSEChar(std::string_view(all).substr(start, i - start)), {}, -1, -1});
    start = i + 1;
  }
}

void Normalise(const ClientBook& book, MassList& list) {
  const mail::MailStore& store = book.mailStore();
  std::vector<mail::MassAddress>& v = list.entries;
  for (mail::MassAddress& e : v) {
    // An address is filled only when it is empty: from the client first, then from an in-use
    // order.
    if (e.address.empty() && book.Get(e.client)) e.address = mail::GetMailName(store, e.client, -1, -1).first;
    if (e.address.empty() && InTable(e.order, store.orders.size()) && store.orders[static_cast<size_t>(e.order)].inUse)
      e.address = mail::GetMailName(store, -1, -1, e.order).first;
    // Only the text before the first comma is kept, so an entry ends up with a single address.
    if (const size_t comma = e.address.find(','); comma != std::string::npos) e.address.resize(comma);
  }
  // Of two equal addresses one is emptied: the first when the second has a
  // client and it has none, or (neither rule deciding by client) the second
  // has an order and it has none; otherwise the second.
  for (size_t i = 0; i < v.size(); ++i)
    for (size_t j = i + 1; j < v.size() && !v[i].address.empty(); ++j) {
      // The comparison is exact, so case differences count as different addresses.
      if (v[j].address != v[i].address) continue;
      const bool byClient = v[i].client < 0 && v[j].client >= 0;
      const bool byOrder = (v[i].client < 0) == (v[j].client < 0) && v[i].order < 0 && v[j].order >= 0;
      (byClient || byOrder ? v[i] : v[j]).address.clear();
    }
  // This also removes the entries emptied as duplicates just above.
  std::erase_if(v, [](const mail::MassAddress& e) { return e.address.find('@') == std::string::npos; });
  // Owners are looked up only after the duplicate step, so a client found here did not count in
  // the duplicate choice.
  for (mail::MassAddress& e : v) {
    if (e.client >= 0) continue;
    // The address in angle brackets when the text has a name too.
    std::string_view address = e.address;
    if (const size_t open = address.find('<'); open != std::string_view::npos) {
      address.remove_prefix(open + 1);
      // With "<" but no ">", everything after "<" is used.
      address = address.substr(0, address.find('>'));
    }
    e.client = book.FindUserM(util::DeleteSEChar(address));
    // The name is set only when an owner is found.
    if (e.client >= 0) e.name = book.GetName(e.client, false);
  }
}

void DeleteEntries(MassList& list, std::vector<size_t> positions) {
  // Sorting, removing duplicates and erasing from the back keeps the lower positions valid. For
  // {2, 0, 9} on three entries, 9 is skipped, then 2 and 0 go.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  for (auto it = positions.rbegin(); it != positions.rend(); ++it)
    if (*it < list.entries.size()) list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(*it));
}

std::string ExportText(const MassList& list, bool commas) {
  std::string out;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    // Separators go only between entries, so an empty list gives an empty string and there is no
    // trailing break.
    if (i > 0) out += commas ? ", " : "\r\n";
    out += list.entries[i].address;
  }
  return out;
}

mail::ComposeRequest MassRequest(const MassList& list) {
  mail::ComposeRequest r;
  // -2 marks a new mass mailing.
  r.mail = -2;
  r.kind = RU("Рассылка");
  r.massHistory = list.history;
  r.massAddresses = list.entries;
  return r;
}

mail::ComposeRequest MarkedRowsRequest(const mail::MailStore& store, const std::vector<MarkedRow>& rows) {
  MassList list;
  // Entries are not normalised, so a row marked twice gives two entries.
  for (const MarkedRow& row : rows)
    list.entries.push_back(
        {mail::GetMailName(store, row.client, row.mail, row.order).first, {}, row.client, row.order});
  // This history has no trailing break; AddSL adds one before any later line.
  list.history = RU("1. Созданние рассылки по выделенным");
  return MassRequest(list);
}

}  // namespace vondrel::book
