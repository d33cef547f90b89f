// Filing a received or imported message: the mail record made from the
// parsed message, the client it belongs to found by address, the client's
// history, news mark, last activity and clock, and the hand-over to order
// recognition. Interface thread, or the receiving worker while the
// interface leaves the mail and client tables alone.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "book/client_book.h"
#include "mail/mime_message.h"
#include "mail/mime_record.h"
#include "store/records.h"

namespace vondrel::book {

// A message on its way into the tables, as the order recognition sees it:
// `staged` holds the header fields, links and (for a single text part) the
// body, not yet re-coded.
struct FilingMessage {
  const mail::MimeMessage& message;
  store::TMails& staged;
  mail::MimeFields& fields;
};

struct FilingResult {
  int32_t mail = -1;        // index of the new mail
  int32_t client = -1;      // the client it belongs to; -1 none
  bool askReceipt = false;  // a received mail whose sender asks for a read receipt
};

class MailFiler {
 public:
  explicit MailFiler(ClientBook& book) : book_(book) {}

  // MessageMail: files `message` into folder 0 (received) or 1 (imported
  // as sent) as a new unread mail. Never fails: a message without the
  // headers looked for is filed with empty fields and no client.
  FilingResult MessageMail(const mail::MimeMessage& message, uint8_t folder);

  // Order recognition: returns the index of the mail when it filed the
  // message as an order e-mail itself, -1 when the message is no order
  // e-mail. Empty: no message is one.
  std::function<int32_t(FilingMessage&)> recognizeOrder;
  // A web-form message (the subject holds "MESSAGE:"): reads the form and
  // returns the client, creating one from the form when `client` is -1.
  // Empty: the client found by address stays.
  std::function<int32_t(FilingMessage&, int32_t client)> readWebForm;
  // History kind and new state of a web-form message (entry 7 of the
  // client-state list).
  std::string webFormKind;
  // Where attachments are written on their way into the containers
  // (ends with "/"; empty: the system's temporary folder).
  std::string tempFolder;

  ClientBook& book() { return book_; }

 private:
  ClientBook& book_;
};

// The dotted address that follows the first "Received: from [" of a header
// block ("" when there is none).
std::string ReceivedFromAddress(std::string_view headers);

}  // namespace vondrel::book
