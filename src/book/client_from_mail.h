// Creating a client from a mail ("Создать пользователя по письму"): the
// correspondent becomes a client that the mail (and the other mails of that
// address) belong to. Interface thread.
#pragma once
#include <cstdint>
#include <string_view>

#include "book/client_book.h"

namespace vondrel::book {

// The client's time difference from a mail's raw headers: the number on a
// "timezone: " line minus util::localUtcOffset, else the zone of the
// "Date: " line; kUnknownTimeOffset when neither gives one.
int32_t TimeOffsetOfHeaders(std::string_view rawHeaders);

// For mail `mailIndex` (in use, no client, no mass mailing; else -1): the
// correspondent text is the first recipient of a mail that was not received,
// else the sender. CreateUser with that text and the mail (its question
// goes to `ask`), then the mail gets the client and is saved. A received
// mail's client gets hasNews 1, the sender's name when it has none, the time
// difference of the headers, and a history entry for the mail when the
// correspondent text was empty. The lists are rebuilt. Returns the client.
int32_t CreateUserFromMail(ClientBook& book, int32_t mailIndex, const AskFn& ask = {});

}  // namespace vondrel::book
