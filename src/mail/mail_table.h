// The mail table: storing and deleting mails with every reference to them,
// the folder lists of the mail view, and the folder and hold actions.
// Every changed record is saved through MailStore::Save at once.
// Interface thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "mail/mail_store.h"

namespace vondrel::mail {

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
