/*
 * Links mails to clients by hand on the mail and client tables that ClientBook exposes. It can
 * make a client from a mail, detach marked mails or a single history entry, and attach copied
 * mails. Each public function checks its inputs and asks its question through an optional AskFn,
 * where an empty one counts as yes. It then changes the mail's client and the client's history,
 * saves each changed record and calls book.mailsChanged when set. The anonymous-namespace helpers
 * look up mails in use, build history entries and pick a mail's correspondent link.
 */
#include "book/mail_client_links.h"

#include <algorithm>

#include "mail/links.h"
#include "mail/mail_table.h"
#include "mail/mime_record.h"
#include "store/kinds.h"
#include "util/cp1251.h"
#include "util/mail_date.h"

namespace vondrel::book {
namespace {

// Null for a negative or out-of-range index and for a slot not in use, so callers only ever touch
// live mails.
store::TMails* MailAt(mail::MailStore& ms, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= ms.mails.size() || ms.mails[i].inUse == 0) return nullptr;
  return &ms.mails[i];
}

bool Asked(const AskFn& ask, const std::string& question) { return !ask || ask(question); }

// The zone of the "Date: " line of a header block against local time.
int DateLineZone(std::string_view headers) {
  constexpr std::string_view kMarker = "Date: ";
  // The marker counts only at the start of the block or right after a newline, so a header such as
  // "Resent-Date: " is not taken; with no Date line the zone stays unknown.
  size_t p = headers.starts_with(kMarker) ? 0 : headers.find("\nDate: ");
  if (p == std::string_view::npos) return kUnknownTimeOffset;
  // p is the newline's position when found there, so searching the marker again from p lands just
  // after it; the line runs to the next CR or LF, or to the block's end when npos makes the length
  // cover the rest.
  p = headers.find(kMarker, p) + kMarker.size();
  const std::string_view line = headers.substr(p, headers.find_first_of("\r\n", p) - p);
  return util::ParseDate(line).zone;
}

bool HasEntryFor(const store::TUsers& u, int32_t mail) {
  return std::any_of(u.history.begin(), u.history.end(), [mail](const store::TMO& h) { return h.mailIndex == mail; });
}

// The entry carries the mail's date, its index, its order and its subject text, with the fourth
// field left empty.
store::TMO EntryFor(const store::TMails& m, int32_t mail) { return {m.date, mail, m.order, {}, mail::SubjectText(m)}; }

// The mail leaves client `client`: the first history entry naming it goes
// and the news mark is recomputed.
void Unlink(ClientBook& book, int32_t mail, int32_t client) {
  mail::MailStore& ms = book.mailStore();
  // The mail's client is cleared only when it is this client, but the history entry is removed
  // either way.
  if (store::TMails* m = MailAt(ms, mail); m && m->client == client) {
    m->client = -1;
    ms.Save(store::kKindMail, mail);
  }
  store::TUsers* u = book.Mutable(client);
  if (!u) return;
  const auto it = std::find_if(u->history.begin(), u->history.end(),
                               [mail](const store::TMO& h) { return h.mailIndex == mail; });
  if (it != u->history.end()) u->history.erase(it);
  // historyIndex is clamped to the last remaining entry, or -1 when the history is empty; for
  // example index 2 in a history of 3 becomes 1 after one removal.
  u->historyIndex = std::min(u->historyIndex, static_cast<int32_t>(u->history.size()) - 1);
  book.Save(client);
  // Recomputed after the mail is gone from the client; the detach test shows the mark dropping to
  // 0 when the remaining mail is read.
  mail::UpdateUserCheck(ms, client);
}

// The link of the mail's correspondent: the sender of a received mail, the
// first recipient of a sent one, none for a mail written here.
int32_t Correspondent(const store::TMails& m) {
  if (m.homeFolder == mail::kFolderReceived) return m.fromLink;
  if (m.homeFolder == mail::kFolderSent && !m.toLinks.empty()) return m.toLinks.front();
  return -1;
}

}  // namespace

int32_t CreateUserByMail(ClientBook& book, int32_t mail, const AskFn& ask) {
  mail::MailStore& ms = book.mailStore();
  const store::TMails* m = MailAt(ms, mail);
  // A mail already linked or a mass mailing is refused before any question is asked.
  if (!m || m->client >= 0 || m->massMode != 0) return -1;
  if (!Asked(ask, RU("Создать пользователя по письму?"))) return -1;
  const bool received = m->homeFolder == mail::kFolderReceived;
  // A received mail uses its sender's link; any other uses only the first recipient's.
  const std::string text = received ? mail::FormatLink(ms, m->fromLink, 0)
                                    : mail::FormatLinks(ms, m->toLinks, mail::kLinkFirstOnly);
  const int32_t client = book.CreateUser(false, text, mail, ask);
  // The mail is taken by index again after CreateUser, which may itself have set the mail's
  // client; the save happens only when it didn't.
  store::TMails& mm = ms.mails[mail];
  if (mm.client != client) {
    mm.client = client;
    ms.Save(store::kKindMail, mail);
  }
  store::TUsers* u = book.Mutable(client);
  // Without a client record nothing more is set, yet the index is still returned.
  if (!u) return client;
  if (received) {
    u->hasNews = 1;
    std::string& name = u->data[store::kName - 1];
    // The link's name is used only when the client has no name yet and fromLink indexes an
    // existing link.
    if (name.empty() && mm.fromLink >= 0 && static_cast<size_t>(mm.fromLink) < ms.links.size())
      name = ms.links[mm.fromLink].name;
    // The zone TimeZoneLine finds wins; the headers' Date line is the fallback only while the zone
    // is unknown.
    int offset = mail::TimeZoneLine(mm.rawHeaders);
    if (offset == kUnknownTimeOffset) offset = DateLineZone(mm.rawHeaders);
    u->timeOffset = offset;
  }
  // The mail belongs to the client now, also when its mails were not
  // attached (no address, or the question declined): its history shows it.
  if (!HasEntryFor(*u, mail)) book.AddHistory(client, EntryFor(mm, mail));
  book.Save(client);
  book.UpdateUsers();
  return client;
}

bool DetachMailsFromUser(ClientBook& book, const std::vector<int32_t>& mails, const AskFn& ask) {
  if (!Asked(ask, RU("Отсоединить от пользователя?"))) return false;
  mail::MailStore& ms = book.mailStore();
  for (int32_t i : mails) {
    const store::TMails* m = MailAt(ms, i);
    // Each mail is unlinked from its own client, so one call can detach mails of several clients;
    // unknown and unlinked mails are skipped.
    if (m && m->client >= 0) Unlink(book, i, m->client);
  }
  // Called once per accepted call, even when no listed mail had a client.
  if (book.mailsChanged) book.mailsChanged();
  return true;
}

bool DetachHistoryEntry(ClientBook& book, int32_t client, int32_t entry, const AskFn& ask) {
  store::TUsers* u = book.Mutable(client);
  // The range is checked before the question, so a bad entry returns false without asking.
  if (!u || entry < 0 || static_cast<size_t>(entry) >= u->history.size()) return false;
  if (!Asked(ask, RU("Отсоединить от пользователя?"))) return false;
  // An entry without a mail holds a negative mailIndex, which MailAt rejects; the entry is removed
  // anyway.
  const int32_t mail = u->history[entry].mailIndex;
  u->history.erase(u->history.begin() + entry);
  u->historyIndex = std::min(u->historyIndex, static_cast<int32_t>(u->history.size()) - 1);
  book.Save(client);
  mail::MailStore& ms = book.mailStore();
  if (store::TMails* m = MailAt(ms, mail); m && m->client == client) {
    m->client = -1;
    ms.Save(store::kKindMail, mail);
  }
  mail::UpdateUserCheck(ms, client);
  if (book.mailsChanged) book.mailsChanged();
  return true;
}

bool CopiedWithoutClient(const mail::MailStore& ms, const std::vector<int32_t>& copied) {
  return std::any_of(copied.begin(), copied.end(), [&ms](int32_t i) {
    // Indices out of range and slots not in use don't count.
    return i >= 0 && static_cast<size_t>(i) < ms.mails.size() && ms.mails[i].inUse && ms.mails[i].client < 0;
  });
}

int AttachCopiedToUser(ClientBook& book, std::vector<int32_t>& copied, int32_t client) {
  mail::MailStore& ms = book.mailStore();
  int attached = 0;
  if (book.Get(client)) {
    for (int32_t i : copied) {
      store::TMails* m = MailAt(ms, i);
      if (!m || m->client >= 0) continue;
      m->client = client;
      ms.Save(store::kKindMail, i);
      store::TUsers& u = *book.Mutable(client);
      const int32_t link = Correspondent(*m);
      const std::string address = mail::FormatLink(ms, link, mail::kLinkAddressOnly);
      // Known when the client lists the same link, or another link with the same address ignoring
      // case; an empty address matches by link only.
      const bool known = std::any_of(u.emails.begin(), u.emails.end(), [&](int32_t e) {
        return e == link || (!address.empty() && util::LowerCase(mail::FormatLink(ms, e, mail::kLinkAddressOnly)) ==
                                                     util::LowerCase(address));
      });
      // A mail without a correspondent (-1) adds no address.
      if (link >= 0 && !known) u.emails.push_back(link);
      book.AddHistory(client, EntryFor(*m, i));  // saves the client
      ++attached;
    }
  }
  // The copy is emptied even when the client doesn't exist or nothing was attached.
  copied.clear();
  if (attached > 0 && book.mailsChanged) book.mailsChanged();
  return attached;
}

}  // namespace vondrel::book
