// The mail table: storing and deleting mails with every reference to them,
// the folder lists of the mail view, and the folder and hold actions.
// Every changed record is saved through MailStore::Save at once.
// Interface thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mail/mail_store.h"
#include "util/ui.h"

namespace vondrel::mail {

// Creates the order that a new mail asks for (order -2) and returns its
// index, or -1.
using NewOrder = std::function<int32_t()>;

// Stores `staged` (its inUse is ignored). start < 0: into the first free
// slot or a new one; with no mass mailing the client's and the order's
// history get an entry (kind typeName, text the subject in windows-1251).
// start >= 0: replaces mail `start`; the attachment records of the old
// version that the staged mail no longer lists are freed; no history entry.
// order -2 asks newOrder for a new order (none when newOrder is empty).
// A client or order outside its table or free counts as none. Saves, rebuilds the
// folder lists and returns the index; -1 when start is beyond the table.
int32_t CreateMail(MailStore& store, const store::TMails& staged, int32_t start, int32_t client,
                   const std::string& typeName, int32_t order, const NewOrder& newOrder = {});

// Deletes mail `index`: outside folder 3 and not permanent it moves to
// folder 3; otherwise it is removed for good with every reference to it
// (answers, attachments, order and client history, the client's new-mail
// mark) and the table shrinks when it was the last slot. Nothing for an
// index outside the table or a free slot. The folder lists are not rebuilt.
void DeleteMail(MailStore& store, int32_t index, bool permanent);

// The delete action over the marked mails (`rows`): when the mails go for
// good (permanent, or the current folder is 3) it asks "Удалить Письмо?"
// with the count when more than one, and a No cancels all (false). Then
// DeleteMail on each and the folder lists rebuilt.
bool DeleteMails(MailStore& store, const std::vector<int32_t>& rows, int currentFolder, bool permanent,
                 util::Ui& ui);
// "Отменить Удаление": each mail back to its homeFolder (a homeFolder above
// 2 counts as received); saved, lists rebuilt.
void UndeleteMails(MailStore& store, const std::vector<int32_t>& rows);
// "Пока не отправлять" (hold 1) and "На отправку" (hold 0); a changed mail
// is saved, lists rebuilt.
void SetHold(MailStore& store, const std::vector<int32_t>& rows, uint8_t hold);

// The subject re-coded from the mail's charset to windows-1251.
std::string SubjectText(const store::TMails& mail);

// Recomputes the client's hasNews: 1 when an entry of its history names a
// mail that is unread; saved only when it changed. Nothing for an index
// outside the client table.
void UpdateUserCheck(MailStore& store, int32_t client);

// Rebuilds the folder lists 0..3: every mail in use goes into the list of
// its folder, in table order. The search result (folder 4) keeps its
// entries that still name a mail in use; a mail whose folder is 4 or more
// is listed nowhere.
void UpdateMails(MailStore& store);
// Orders every folder list by date, oldest first, exactly as a selection
// sort does that swaps the first oldest later mail into each position when
// it is strictly older (so mails of equal date may change their order).
// An index outside the table counts as a mail with no date (NaN).
void SortMails(MailStore& store);
// The same for one list of mail indexes.
void SortMailList(const std::vector<store::TMails>& mails, std::vector<int32_t>& list);

}  // namespace vondrel::mail
