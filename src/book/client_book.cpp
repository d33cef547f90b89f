/*
 * Keeps the client table of the mail store in step with the mails, orders and folder lists that
 * refer to clients. CreateUser, AttachMailsOfAddress, AddHistory, DeleteUser and MergeUsers change
 * records and write each changed client or mail through the store's Save as soon as it changes.
 * The mailsChanged callback runs once at the end when any mail was touched. CreateUser and
 * MergeUsers finish with UpdateUsers, which rebuilds the shared folder lists and then sorts them
 * with SortUsers. DeleteUser leaves the lists as they are, so callers run UpdateUsers afterwards.
 */
#include "book/client_book.h"

#include <algorithm>

#include "book/client_company.h"
#include "logs/classify/ip_address.h"
#include "mail/links.h"
#include "mail/mail_table.h"
#include "store/kinds.h"
#include "store/record_table.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/selection_sort.h"
#include "util/text.h"

namespace vondrel::book {
namespace {

// Checks for a negative index first, so the cast to size_t never wraps a negative index into a
// huge one.
template <class R>
bool InTable(const std::vector<R>& table, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < table.size();
}

// Bytes are compared as unsigned char so that cp1251 letters (0x80 and up, negative as signed
// char) are kept; only spaces and control bytes are stripped from both ends.
std::string Trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

// An empty AskFn counts as "Yes", so callers without a dialog go straight ahead.
bool Asked(const AskFn& ask, const std::string& question) { return !ask || ask(question); }

// The address text of link `link`; "" outside the table.
const std::string& LinkAddress(const mail::MailStore& store, int32_t link) {
  // The static empty string lets an out-of-range link return a reference like the in-range case
  // does.
  static const std::string kNone;
  return InTable(store.links, link) ? store.links[static_cast<size_t>(link)].address : kNone;
}

// Same entry of the address table, or equal address texts (exact case).
bool SameAddress(const mail::MailStore& store, int32_t a, int32_t b) {
  // Two out-of-range links both give "" and do not match, because an empty text is never taken as
  // equal; for example a = b = -1 gives false.
  if (a == b && a >= 0) return true;
  const std::string& x = LinkAddress(store, a);
  return !x.empty() && x == LinkAddress(store, b);
}

bool AnyRecipient(const mail::MailStore& store, const store::TMails& m, int32_t link) {
  for (const auto* list : {&m.toLinks, &m.ccLinks, &m.bccLinks}) {
    for (int32_t r : *list) {
      if (SameAddress(store, r, link)) return true;
    }
  }
  return false;
}

// The sort is stable, so entries with equal times keep the order they were appended in.
// historyIndex then points at the newest entry, or is -1 when the history is empty.
void SortHistory(store::TUsers& u) {
  std::stable_sort(u.history.begin(), u.history.end(),
                   [](const store::TMO& a, const store::TMO& b) { return a.when < b.when; });
  u.historyIndex = u.history.empty() ? -1 : static_cast<int32_t>(u.history.size()) - 1;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  size_t at = 0;
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // scanned again.
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

}  // namespace

std::vector<int32_t> ParseClientAddresses(mail::MailStore& store, std::string_view text) {
  std::vector<int32_t> links;
  mail::ParseLink(store, text, &links);
  std::erase_if(links, [&](int32_t link) { return LinkAddress(store, link).empty(); });
  return links;
}

int32_t ClientBook::CreateUser(bool copyParsed, std::string_view addresses, int32_t mailIndex, const AskFn& ask) {
  store::TUsers tmpl;
  // The defaults are set on a template before the slot is taken; historyIndex is set on the record
  // after allocation.
  tmpl.group = kNewClientGroup;
  tmpl.timeOffset = kUnknownTimeOffset;
  tmpl.country = 255;
  tmpl.registered = tmpl.lastActivity = util::Now();
  // Reuses a slot freed by DeleteUser when one exists, else appends. The reference below is taken
  // only after this call, because appending can move the table.
  const int32_t client = store::AllocateSlot(mail_.users, tmpl);
  store::TUsers& u = mail_.users[static_cast<size_t>(client)];
  u.historyIndex = -1;
  u.emails = ParseClientAddresses(mail_, addresses);
  // Mails are attached only when at least one address was parsed; that step saves the client
  // itself when anything matched.
  if (!u.emails.empty()) AttachMailsOfAddress(client, addresses, mailIndex, ask);
  if (copyParsed && parsedField) {
    for (int code = 1; code <= store::kUserDataFields; ++code) u.data[code - 1] = parsedField(code);
  }
  Save(client);
  UpdateUsers();
  return client;
}

bool ClientBook::AttachMailsOfAddress(int32_t client, std::string_view addresses, int32_t mailIndex,
                                      const AskFn& ask) {
  store::TUsers* u = Mutable(client);
  // False for a free or missing slot, or a client with no addresses.
  if (!u || u->emails.empty()) return false;
  // Any mailIndex other than -1 means the client comes from a mail, so the user is asked first; a
  // "No" attaches nothing but keeps the parsed addresses.
  if (mailIndex != -1 &&
      !Asked(ask, RU("Прикрепить к пользователю все письма с адреса ") + std::string(addresses) + " ?"))
    return false;
  // Only the first address is matched, even when the client has several.
  const int32_t first = u->emails.front();
  bool attached = false;
  for (size_t i = 0; i < mail_.mails.size(); ++i) {
    store::TMails& m = mail_.mails[i];
    // Mails that already belong to a client are never taken over.
    if (m.inUse == 0 || m.client >= 0) continue;
    // Received mails are matched by their sender; all other folders are matched by To, Cc or Bcc,
    // so the sender of a sent mail is never looked at. The comparison is case-sensitive, unlike
    // FindUserM.
    const bool match = m.homeFolder == mail::kFolderReceived ? SameAddress(mail_, m.fromLink, first)
                                                             : AnyRecipient(mail_, m, first);
    if (!match) continue;
    m.client = client;
    mail_.Save(store::kKindMail, static_cast<int32_t>(i));
    // The history entry takes the mail date, the mail index, the mail's order, an empty kind and
    // the subject.
    u->history.push_back({m.date, static_cast<int32_t>(i), m.order, {}, mail::SubjectText(m)});
    attached = true;
  }
  if (!attached) return false;
  // Mails are appended in table order, so the history is sorted by date here.
  SortHistory(*u);
  Save(client);
  if (mailsChanged) mailsChanged();
  return true;
}

std::string ClientBook::GetName(int32_t client, bool withComma) const {
  // Checks the range only, so a freed slot still returns its stored text.
  if (client < 0 || static_cast<size_t>(client) >= users().size()) return {};
  const store::TUsers& u = users()[static_cast<size_t>(client)];
  const std::string& first = u.data[store::kFirstName - 1];
  const std::string& last = u.data[store::kLastName - 1];
  // Falls back to the stored name when either part is empty. With "John" and "Smith": "John
  // Smith", or "Smith, John" with lastNameFirst and withComma.
  if (first.empty() || last.empty()) return u.data[store::kName - 1];
  const char* separator = withComma ? ", " : " ";
  return lastNameFirst ? last + separator + first : first + separator + last;
}

void ClientBook::ParseName(int32_t client, std::string_view text) {
  if (client < 0 || static_cast<size_t>(client) >= users().size()) return;
  store::TUsers& u = mail_.users[static_cast<size_t>(client)];
  // Only the first comma splits the text: "a, b, c" gives first "a", last "b, c" and name "a b,
  // c".
  const size_t comma = text.find(',');
  if (comma != std::string_view::npos) {
    std::string a = Trimmed(text.substr(0, comma));
    std::string b = Trimmed(text.substr(comma + 1));
    if (!b.empty()) {
      // Text before the comma is the first name unless lastNameFirst swaps the parts. In both
      // cases GetName rebuilds the name in the order the text was typed, so "Smith, John" becomes
      // "Smith John".
      if (lastNameFirst) std::swap(a, b);
      u.data[store::kFirstName - 1] = a;
      u.data[store::kLastName - 1] = b;
      u.data[store::kName - 1] = GetName(client, false);
      return;
    }
  }
  // With no comma, or nothing after it, both parts are cleared and the whole untrimmed text
  // becomes the name.
  u.data[store::kFirstName - 1].clear();
  u.data[store::kLastName - 1].clear();
  u.data[store::kName - 1] = text;
}

int32_t ClientBook::FindUserM(std::string_view address) const {
  if (address.empty()) return -1;
  const std::string wanted = util::LowerCase(address);
  for (size_t c = 0; c < users().size(); ++c) {
    const store::TUsers& u = users()[c];
    if (u.inUse == 0) continue;
    for (int32_t link : u.emails) {
      const std::string& a = LinkAddress(mail_, link);
      // The length test skips most addresses before any lowercasing; the first match in table
      // order wins.
      if (a.size() == wanted.size() && util::LowerCase(a) == wanted) return static_cast<int32_t>(c);
    }
  }
  return -1;
}

bool ClientBook::StrToIPU(int32_t client, std::string_view text) {
  // Checks the range but not whether the slot is in use; the caller saves.
  if (client < 0 || static_cast<size_t>(client) >= users().size()) return false;
  return logs::StrToIPU(mail_.users[static_cast<size_t>(client)].ips, text);
}

bool ClientBook::StrToCookieU(int32_t client, std::string_view text) {
  if (client < 0 || static_cast<size_t>(client) >= users().size()) return false;
  return logs::StrToCookieU(mail_.users[static_cast<size_t>(client)].cookies, text);
}

std::string ClientBook::GetUserData(int32_t client) const {
  if (client < 0 || static_cast<size_t>(client) >= users().size()) return {};
  const store::TUsers& u = users()[static_cast<size_t>(client)];
  // Each line starts with 8 spaces and lines end in "\r". A blank line, "\r\r", comes before each
  // order.
  const std::string indent(8, ' ');
  const std::string& company = u.data[store::kCompany - 1];
  const std::string& city = u.data[store::kCity - 1];
  const std::string& address = u.data[store::kAddress - 1];
  std::string out = indent + GetName(client, false);
  if (!company.empty()) out += ", (" + company + ")";
  const std::string country = countryName ? countryName(u.country) : std::string();
  // The place line is written when there is a city or a country. The street address appears only
  // together with a city, and the phone only inside this branch. For example, with a country, a
  // street address and no city, only the country is shown.
  if (!city.empty() || !country.empty()) {
    out += "\r" + indent + country;
    if (!city.empty()) out += ", " + city;
    if (!city.empty() && !address.empty()) out += ", " + address;
    if (!u.data[store::kPhone - 1].empty()) out += "\r" + indent + u.data[store::kPhone - 1];
  }
  std::vector<int32_t> seen;
  for (const store::TMO& h : u.history) {
    // Several history entries for the same order print it once, in the order of its first entry.
    if (h.orderIndex < 0 || std::find(seen.begin(), seen.end(), h.orderIndex) != seen.end()) continue;
    seen.push_back(h.orderIndex);
    out += "\r\r" + GetOrderData(h.orderIndex, kOrderDataIndent);
  }
  return out;
}

std::string ClientBook::GetOrderData(int32_t order, int flags) const {
  if (!InTable(mail_.orders, order)) return {};
  const store::TOrders& o = mail_.orders[static_cast<size_t>(order)];
  // Without kOrderDataIndent both indent levels are empty, so goods lines start at column 0.
  const std::string indent = (flags & kOrderDataIndent) ? std::string(8, ' ') : std::string();
  std::string out = indent + RU("Заказ ") + o.data[store::kOrderNumber - 1] + ", " +
                    util::FormatDateTime("dd.mm.yy", o.created) + ": " + o.data[store::kState - 1] + "\r" +
                    indent + indent;
  const std::string& goods = o.data[store::kGoodsText - 1];
  for (size_t i = 0; i < goods.size(); ++i) {
    const char ch = goods[i];
    // CRLF, a lone CR and a lone LF each become one "\r" followed by two indents. For example,
    // "g1\r\ng2" gives "g1\r" plus 16 spaces plus "g2".
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < goods.size() && goods[i + 1] == '\n') ++i;
      out += "\r" + indent + indent;
    } else {
      out += ch;
    }
  }
  // CRLF pairs are replaced before lone CRs, so a pair gives one ", " and not two.
  if (flags & kOrderDataOneLine) out = ReplaceAll(ReplaceAll(std::move(out), "\r\n", ", "), "\r", ", ");
  return out;
}

void ClientBook::AddHistory(int32_t client, const store::TMO& entry) {
  store::TUsers* u = Mutable(client);
  if (!u) return;
  u->history.push_back(entry);
  SortHistory(*u);
  Save(client);
}

void ClientBook::DeleteUser(int32_t client, bool askForMails, const AskFn& ask) {
  store::TUsers* u = Mutable(client);
  if (!u) return;
  // The slot is marked free and saved before any mail is touched.
  u->inUse = 0;
  Save(client);
  bool deleted = false;
  // The question is asked at most once, and only when a history mail is still in use and not yet
  // in the deleted folder. A "No" stops before anything is deleted.
  if (askForMails) {
    bool asked = false;
    // DeleteMail into the deleted folder leaves this history alone.
    const std::vector<store::TMO> history = u->history;
    for (const store::TMO& h : history) {
      if (!InTable(mail_.mails, h.mailIndex)) continue;
      const store::TMails& m = mail_.mails[static_cast<size_t>(h.mailIndex)];
      if (m.inUse == 0 || m.folder == mail::kFolderDeleted) continue;
      if (!asked) {
        asked = true;
        if (!Asked(ask, RU("Удалить письма прикрепленные к клиенту?"))) break;
      }
      mail::DeleteMail(mail_, h.mailIndex, false);
      deleted = true;
    }
  }
  // Only a freed last slot is removed; freed slots in the middle stay so other client indices keep
  // their meaning. The pointer `u` is not used after this line.
  if (static_cast<size_t>(client) + 1 == mail_.users.size()) mail_.users.pop_back();
  bool unlinked = false;
  // Every mail, in use or not, loses this client both as its owner and in its mass-mail entries.
  // Each changed mail is saved once.
  for (size_t i = 0; i < mail_.mails.size(); ++i) {
    store::TMails& m = mail_.mails[i];
    bool changed = false;
    if (m.client == client) {
      m.client = -1;
      changed = true;
    }
    for (store::TMassEntry& e : m.massList) {
      if (e.client != client) continue;
      e.client = -1;
      changed = true;
    }
    if (!changed) continue;
    mail_.Save(store::kKindMail, static_cast<int32_t>(i));
    unlinked = true;
  }
  if (deleted) mail::UpdateMails(mail_);
  if ((deleted || unlinked) && mailsChanged) mailsChanged();
}

void ClientBook::MergeUsers(int32_t target, const std::vector<int32_t>& copied) {
  if (!Get(target)) return;
  // The target keeps its own company number; only the text before the marker of each copied client
  // is collected.
  CompanyMarkerSplit collected = SplitAtCompanyMarker(mail_.users[static_cast<size_t>(target)].data[store::kCompanyData - 1]);
  // Only these data codes are joined; every other field keeps the target's value.
  static constexpr int kMergedCodes[] = {1, 2, 3, 4, 5, 6, 12, 13, 17, 18};
  bool relinked = false;
  for (int32_t c : copied) {
    // Skips the target itself and any copied index that is not in use.
    if (c == target || !Get(c)) continue;
    store::TUsers& t = mail_.users[static_cast<size_t>(target)];
    const store::TUsers& s = mail_.users[static_cast<size_t>(c)];
    for (int code : kMergedCodes) t.data[code - 1] = util::SetStr(t.data[code - 1], s.data[code - 1], ", ");
    collected.before += SplitAtCompanyMarker(s.data[store::kCompanyData - 1]).before;
    if (s.lastActivity > t.lastActivity) t.lastActivity = s.lastActivity;
    // A copied client with a known country overrides the target's, so the last such client wins;
    // the time offset is taken only while the target's is unknown.
    if (s.country != 255) t.country = s.country;
    if (t.timeOffset == kUnknownTimeOffset) t.timeOffset = s.timeOffset;
    for (int32_t ip : s.ips) {
      // Zero IPs are dropped, and an IP already present is not added again.
      if (ip != 0 && std::find(t.ips.begin(), t.ips.end(), ip) == t.ips.end()) t.ips.push_back(ip);
    }
    for (const std::string& cookie : s.cookies) logs::StrToCookieU(t.cookies, cookie);
    if (!s.emails.empty()) {
      // Both address lists are turned back into text and parsed again, so addresses from both
      // clients end up in one link list.
      const std::string joined = util::SetStr(mail::FormatLinks(mail_, t.emails, 0),
                                              mail::FormatLinks(mail_, s.emails, 0), ", ");
      // Parsing may grow the link table only; the client tables stay put.
      t.emails = ParseClientAddresses(mail_, joined);
    }
    for (const store::TMO& h : s.history) {
      t.history.push_back(h);
      // Every entry is copied, but only mails still in use are moved to the target.
      if (!InTable(mail_.mails, h.mailIndex) || mail_.mails[static_cast<size_t>(h.mailIndex)].inUse == 0) continue;
      mail_.mails[static_cast<size_t>(h.mailIndex)].client = target;
      mail_.Save(store::kKindMail, h.mailIndex);
      relinked = true;
    }
    // Runs without asking or deleting mails; mails still naming `c` lose it, while the ones
    // re-linked above already name the target.
    DeleteUser(c, false);
  }
  store::TUsers& t = mail_.users[static_cast<size_t>(target)];
  // For example, "A\r\n" plus "B\r\n" with the target number 1 gives
  // "A\r\nB\r\n/%CompanyNumber%/1".
  if (!collected.before.empty())
    t.data[store::kCompanyData - 1] =
        collected.before + std::string(kCompanyNumberMarker) + std::to_string(collected.number);
  // The history is sorted once, after all entries have been appended.
  SortHistory(t);
  Save(target);
  UpdateUsers();
  if (relinked && mailsChanged) mailsChanged();
}

void ClientBook::UpdateUsers() {
  // Clears lists 0..3 but not the search list, which keeps its order but drops clients no longer
  // in use.
  for (int f = kAllClients; f < kClientFilter; ++f) folders_[f].clear();
  for (size_t i = 0; i < users().size(); ++i) {
    const store::TUsers& u = users()[i];
    if (u.inUse == 0) continue;
    folders_[kAllClients].push_back(static_cast<int32_t>(i));
    // A group outside 1..3, such as 0, appears only in the all-clients list.
    if (u.group >= kClientsGroup && u.group <= kMiscGroup) folders_[u.group].push_back(static_cast<int32_t>(i));
  }
  std::erase_if(folders_[kClientFilter], [&](int32_t i) { return !Get(i); });
  SortUsers();
}

void ClientBook::SortUsers() {
  std::vector<double> keys;
  for (std::vector<int32_t>& list : folders_) {
    keys.resize(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      const int32_t c = list[i];
      // An index outside the table sorts with key 0.0; the key vector is reused for each of the
      // five lists.
      keys[i] = InTable(users(), c) ? users()[static_cast<size_t>(c)].lastActivity : 0.0;
    }
    util::SelectionSortByKey(list, keys);
  }
}

const store::TUsers* ClientBook::Get(int32_t client) const {
  return client >= 0 && static_cast<size_t>(client) < mail_.users.size() && mail_.users[client].inUse
             ? &mail_.users[client] : nullptr;
}

// Get reads the table through a non-const reference, so removing const from its result is allowed
// here.
store::TUsers* ClientBook::Mutable(int32_t client) { return const_cast<store::TUsers*>(Get(client)); }

}  // namespace vondrel::book
