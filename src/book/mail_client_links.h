// Linking mails to clients by hand: a client made from a mail, mails taken
// from their client, copied mails attached to a client. Each changed record
// is saved. Interface thread.
#pragma once
#include <cstdint>
#include <vector>

#include "book/client_book.h"

namespace vondrel::book {

// "Создать пользователя по письму" for a mail without client that is no
// mass mailing (-1 otherwise, and when `ask` declines "Создать пользователя
// по письму?"). The client is made from the correspondent (the sender of a
// received mail, else the first recipient) and takes the mails of that
// address (CreateUser asks through `ask`); the mail gets the client. A
// received mail's client also gets the news mark, the sender's name when it
// has none and the sender's clock. Returns the client.
int32_t CreateUserByMail(ClientBook& book, int32_t mail, const AskFn& ask = {});

// "Отсоединить от пользователя" in the mail view: each of `mails` that has
// a client loses it, and the first history entry of that client naming the
// mail goes. False (nothing changed) when `ask` declines the question.
bool DetachMailsFromUser(ClientBook& book, const std::vector<int32_t>& mails, const AskFn& ask = {});
// The same in the client view for history entry `entry` of `client`: the
// entry goes, and its mail (when it has one) loses the client.
bool DetachHistoryEntry(ClientBook& book, int32_t client, int32_t entry, const AskFn& ask = {});

// "Прикрепить скопированные к пользователю": every copied mail without a
// client gets `client`; its correspondent (sender of a received mail, first
// recipient of a sent one) joins the client's addresses, and a history
// entry is added. `copied` is emptied. Returns the number attached.
int AttachCopiedToUser(ClientBook& book, std::vector<int32_t>& copied, int32_t client);
// Whether that action is offered: some copied mail in use has no client.
bool CopiedWithoutClient(const mail::MailStore& ms, const std::vector<int32_t>& copied);

}  // namespace vondrel::book
