// What the log view shows of a client linked to a visitor, taken from the
// client book: the display name and the summary of the hint. The log module
// does not reach the book; the shell hands it these. Interface thread.
#pragma once
#include "book/client_book.h"
#include "logs/view/log_view.h"

namespace vondrel::core {

// name = GetName(client, false), summary = GetUserData(client); `queued`
// stays empty until a mass-mailing list exists to ask. The book must
// outlive the texts.
logs::ClientTexts LogClientTexts(const book::ClientBook& book);

}  // namespace vondrel::core
