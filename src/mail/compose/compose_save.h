// Saving a compose window into the outbox ("Созданные"): the mail record
// with its links, its attachments stored into the containers, the answered
// mail's link to the answer. Header fields are checked here: a subject or
// sender with a line break is refused, and line breaks in the address
// fields only separate addresses, so no typed text can start a header line.
// Interface thread only.
#pragma once
#include <cstdint>
#include <string>

#include "mail/compose/compose_form.h"
#include "mail/mail_store.h"

namespace vondrel::mail {

struct ComposeSaved {
  int32_t mail = -1;           // the stored mail; -1 when refused
  std::string error;           // why it was refused (cp1251), "" when stored
  int missingAttachments = 0;  // attachment files that no longer existed
};

// The refusal text when a header field of the form holds a line break; "" when
// none does.
std::string HeaderFieldError(const ComposeForm& form);

// Stores the form as a mail of folder 2 dated `now` (a new one, or over
// form.mail when it names a mail); form.mail becomes the stored index and
// the answered mail of a new answer gets replyMail. ISO-8859-1 with 8-bit
// subject or body is stored as windows-1251. Nothing is stored when
// HeaderFieldError finds a fault.
ComposeSaved SaveCompose(MailStore& store, ComposeForm& form, double now);

}  // namespace vondrel::mail
