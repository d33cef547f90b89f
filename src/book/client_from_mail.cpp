/*
 * Makes a client from a mail's correspondent, links the mail to it, and reads a client's time
 * difference from raw headers. CreateUserFromMail rejects unusable mails. It takes the sender of a
 * received mail, or else the first recipient, and passes that text and the mail to
 * ClientBook::CreateUser. It then writes the client back to the mail and saves it, fills in the
 * received-mail details, and rebuilds the lists.
 */
#include "book/client_from_mail.h"

#include <string>

#include "mail/links.h"
#include "mail/mail_table.h"
#include "store/kinds.h"
#include "util/convert.h"
#include "util/lang.h"
#include "util/mail_date.h"

namespace vondrel::book {
namespace {

// The rest of the line that starts with `label` (at the text's start or
// after a line break); false when there is none.
bool HeaderLine(std::string_view text, std::string_view label, std::string_view& value) {
  for (size_t at = 0; (at = text.find(label, at)) != std::string_view::npos; at += label.size()) {
    // A match in the middle of a line is skipped, so "X-Date: " never counts as "Date: "; the
    // match is case-sensitive.
    if (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r') continue;
    const size_t from = at + label.size();
    const size_t end = text.find_first_of("\r\n", from);
    value = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    return true;
  }
  return false;
}

}  // namespace

int32_t TimeOffsetOfHeaders(std::string_view rawHeaders) {
  std::string_view value;
  if (HeaderLine(rawHeaders, "timezone: ", value)) {
    const auto zone = util::TryStrToInt(value);
    // A "timezone: " line wins even when it is not a number: the result is then unknown and the
    // "Date: " line is not read. With localUtcOffset 60, "timezone: 240" gives 180.
    return zone && *zone != kUnknownTimeOffset ? *zone - util::localUtcOffset : kUnknownTimeOffset;
  }
  if (HeaderLine(rawHeaders, "Date: ", value)) return util::ParseDate(value).zone;
  return kUnknownTimeOffset;
}

int32_t CreateUserFromMail(ClientBook& book, int32_t mailIndex, const AskFn& ask) {
  mail::MailStore& store = book.mailStore();
  if (mailIndex < 0 || static_cast<size_t>(mailIndex) >= store.mails.size()) return -1;
  const store::TMails& m = store.mails[static_cast<size_t>(mailIndex)];
  if (!m.inUse || m.client >= 0 || m.massMode != 0) return -1;
  const bool received = m.homeFolder == mail::kFolderReceived;
  const std::string text = received ? mail::FormatLink(store, m.fromLink, 0)
                                    : mail::FormatLinks(store, m.toLinks, mail::kLinkFirstOnly);
  const int32_t client = book.CreateUser(false, text, mailIndex, ask);
  store::TMails& mail = store.mails[static_cast<size_t>(mailIndex)];
  mail.client = client;
  store.Save(store::kKindMail, mailIndex);
  if (received) {
    store::TUsers& u = *book.Mutable(client);
    u.hasNews = 1;
    if (u.data[store::kName - 1].empty() && mail.fromLink >= 0 &&
        static_cast<size_t>(mail.fromLink) < store.links.size())
      u.data[store::kName - 1] = store.links[static_cast<size_t>(mail.fromLink)].name;
    u.timeOffset = TimeOffsetOfHeaders(mail.rawHeaders);
    // With no correspondent text, the mail's history entry is added here; otherwise the client is
    // only saved.
    if (text.empty()) {
      book.AddHistory(client, {mail.date, mailIndex, mail.order, {}, mail::SubjectText(mail)});
    } else {
      book.Save(client);
    }
  }
  // The lists are rebuilt for sent mails too, not only for received ones.
  book.UpdateUsers();
  return client;
}

}  // namespace vondrel::book
