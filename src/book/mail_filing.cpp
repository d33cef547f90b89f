/*
 * Turns a parsed message into a mail record and, when a client is found, refreshes that client.
 * MessageMail stages the header fields first and lets the optional order recognizer take the
 * message over. Otherwise it finds the client by the correspondent's address, reads the parts and
 * handles web-form subjects. Finally it creates the mail and updates the client's state, history
 * index, activity, news mark, clock and IP.
 */
#include "book/mail_filing.h"

#include <algorithm>

#include "mail/links.h"
#include "mail/mail_table.h"
#include "util/lang.h"

namespace vondrel::book {

std::string ReceivedFromAddress(std::string_view headers) {
  constexpr std::string_view kMarker = "Received: from [";
  const size_t p = headers.find(kMarker);
  if (p == std::string_view::npos) return {};
  const std::string_view rest = headers.substr(p + kMarker.size());
  return std::string(rest.substr(0, std::min(rest.find(']'), static_cast<size_t>(15))));
}

FilingResult MailFiler::MessageMail(const mail::MimeMessage& message, uint8_t folder) {
  mail::MailStore& ms = book_.mailStore();
  store::TMails staged;
  staged.inUse = 1;
  staged.unread = 1;
  staged.folder = staged.homeFolder = folder;
  mail::MimeFields fields = mail::ReadMailHeaders(ms, message, staged);

  FilingResult r;
  FilingMessage filing{message, staged, fields};
  // An index in range means the recognizer filed the message itself; the staged record is dropped
  // and only the receipt question is reported.
  if (recognizeOrder) {
    const int32_t index = recognizeOrder(filing);
    if (index >= 0 && static_cast<size_t>(index) < ms.mails.size()) {
      r.mail = index;
      r.client = ms.mails[index].client;
      r.askReceipt = staged.receiptRequested && folder == mail::kFolderReceived;
      return r;
    }
  }

  const std::string address = folder == mail::kFolderSent
                                  ? mail::FormatLinks(ms, staged.toLinks, mail::kLinkAddressOnly | mail::kLinkFirstOnly)
                                  : mail::FormatLink(ms, staged.fromLink, mail::kLinkAddressOnly);
  // The client is looked up before the parts are read; for a web form readWebForm may replace it.
  int32_t client = book_.FindUserM(address);
  mail::ReadMailParts(ms, message, fields, tempFolder, staged);

  std::string kind;
  const bool webForm = fields.rawSubject.find("MESSAGE:") != std::string::npos;
  int timeDifference = fields.timeDifference;
  if (webForm) {
    kind = webFormKind;
    // Drops up to 9 leading characters of the subject; the web-form test shows "MESSAGE: question"
    // becoming "question".
    staged.subject.erase(0, std::min<size_t>(9, staged.subject.size()));
    if (readWebForm) client = readWebForm(filing, client);
  } else if (timeDifference == kUnknownTimeOffset) {
    timeDifference = fields.dateZone;
  }

  r.mail = mail::CreateMail(ms, staged, -1, client, kind, -1);
  // The client is read back from the created mail rather than taken from the local value.
  r.client = r.mail >= 0 ? ms.mails[r.mail].client : -1;
  r.askReceipt = staged.receiptRequested && folder == mail::kFolderReceived;
  if (store::TUsers* u = book_.Mutable(r.client)) {
    if (webForm) u->data[store::kState - 1] = kind;
    // The index points at the last entry, which the filing test shows is the new mail's.
    u->historyIndex = static_cast<int32_t>(u->history.size()) - 1;
    u->lastActivity = staged.date;
    u->hasNews = 1;
    // The clock is set only while unknown, so a value from earlier mail stays.
    if (u->timeOffset == kUnknownTimeOffset) u->timeOffset = timeDifference;
    book_.StrToIPU(r.client, ReceivedFromAddress(staged.rawHeaders));
    book_.Save(r.client);
  }
  return r;
}

}  // namespace vondrel::book
