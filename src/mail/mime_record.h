// A parsed message into a mail record: the header fields, the links of
// sender and recipients, the text bodies in one stored charset and the
// attachments in their containers. Everything in the message is outside
// input: nothing here trusts a header, a name or a length. Interface
// thread, or a worker while the interface leaves the mail tables alone.
#pragma once
#include <string>

#include "mail/mail_store.h"
#include "mail/mime_message.h"
#include "store/records.h"

namespace vondrel::mail {

// What the filing needs of a message besides the record.
struct MimeFields {
  std::string rawSubject;    // as the header has it; "_" made spaces when it holds "?Q?"
  std::string topBody;       // a single-part text body, transfer encoding undone, not re-coded
  int topCharset = 4;        // GetCode of the top Content-Type (4: none named)
  int subjectCharset = 0;    // the charset the decoded subject is in
  int timeDifference = 1000; // "timezone: " line of the body minus the local offset; 1000 none
  int dateZone = 1000;       // zone of the Date header against local time; 1000 none
  std::string returnPath;    // the "Return-path" header
};

// The header part of filing into the staged `mail` (its folder, homeFolder
// and unread as the caller set them): rawHeaders, date (Delivery-date, else
// Date; 0 when unreadable), rawFrom, rawRecipients, charset, receiptRequested,
// subject (decoded, in fields.subjectCharset), the body of a single text part
// (htmlBody too for text/html), and fromLink, toLinks, ccLinks, bccLinks
// (links found or created and saved).
MimeFields ReadMailHeaders(MailStore& store, const MimeMessage& message, store::TMails& mail);

// The parts: each attachment is written to a temporary file in `tempFolder`
// (ends with "/"; empty: the system's) and stored with CreateAttachment under
// its name made safe; the text parts give body and htmlBody (a later one of a
// kind replaces an earlier one); then subject and bodies are brought into
// one stored charset. An attachment that cannot be written is left out.
void ReadMailParts(MailStore& store, const MimeMessage& message, const MimeFields& fields,
                   const std::string& tempFolder, store::TMails& mail);

// A header value as windows-1251 text: encoded-words decoded, raw UTF-8
// converted, raw 8-bit text otherwise taken as windows-1251.
std::string HeaderText1251(std::string_view raw);

// The time difference of a "timezone: <minutes>" line in `text` (up to the
// next CR) minus the local offset; 1000 when there is none or it is no number.
int TimeZoneLine(std::string_view text);

}  // namespace vondrel::mail
