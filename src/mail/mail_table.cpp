/*
 * Keeps mail records and the records tied to them consistent: creating or rewriting a mail with
 * its client and order history, moving a mail to Deleted or freeing it with the references to it,
 * undeleting, and setting hold. Every changed record goes through store.Save, which does nothing
 * while no save hook is set. CreateMail and the batch functions end with UpdateMails so the folder
 * lists match the table.
 */
#include "mail/mail_table.h"

#include <algorithm>

#include "store/kinds.h"
#include "store/record_table.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::mail {
namespace {

template <class R>
bool InTable(const std::vector<R>& table, int32_t i) {
  return i >= 0 && static_cast<size_t>(i) < table.size();
}

// Frees attachment record a (the bytes stay in the container).
void FreeAttachment(MailStore& store, int32_t a) {
  // An attachment already free returns without a second save.
  if (!InTable(store.attachments, a) || store.attachments[a].inUse == 0) return;
  store.attachments[a].inUse = 0;
  store.Save(store::kKindAttachment, a);
}

// The same history entry goes to the client and to the order, each saved. Only `>= 0` is checked
// here; CreateMail has already turned invalid or free client and order indexes into -1.
void AddHistory(MailStore& store, const store::TMails& mail, int32_t index, const std::string& typeName) {
  const store::TMO entry{mail.date, index, mail.order, typeName, SubjectText(mail)};
  if (mail.client >= 0) {
    store.users[mail.client].history.push_back(entry);
    store.Save(store::kKindUser, mail.client);
  }
  if (mail.order >= 0) {
    store.orders[mail.order].history.push_back(entry);
    store.Save(store::kKindOrder, mail.order);
  }
}

}  // namespace

// The subject re-coded from the mail's charset to CP1251.
std::string SubjectText(const store::TMails& mail) {
  return util::StrCode(mail.subject, mail.charset, util::kCharsetWindows1251);
}

// hasNews becomes 1 when any history entry names an unread mail still in the table; the user
// record is saved only when the flag changes.
void UpdateUserCheck(MailStore& store, int32_t client) {
  if (!InTable(store.users, client)) return;
  store::TUsers& u = store.users[client];
  uint8_t news = 0;
  for (const store::TMO& h : u.history) {
    if (h.mailIndex >= 0 && InTable(store.mails, h.mailIndex) && store.mails[h.mailIndex].unread == 1) {
      news = 1;
      break;
    }
  }
  if (u.hasNews == news) return;
  u.hasNews = news;
  store.Save(store::kKindUser, client);
}

// start < 0 takes a new slot; start >= 0 overwrites that record, and a start past the table
// returns -1. An order of -2 asks newOrder for one, giving -1 when no callback is set.
int32_t CreateMail(MailStore& store, const store::TMails& staged, int32_t start, int32_t client,
                   const std::string& typeName, int32_t order, const NewOrder& newOrder) {
  if (start >= 0 && !InTable(store.mails, start)) return -1;
  if (order == -2) order = newOrder ? newOrder() : -1;
  if (!InTable(store.users, client) || store.users[client].inUse == 0) client = -1;
  if (!InTable(store.orders, order) || store.orders[order].inUse == 0) order = -1;

  int32_t index = start;
  if (start < 0) {
    index = store::AllocateSlot(store.mails, staged);
  } else {
    store::TMails& old = store.mails[start];
    // The caller stores the attachments anew; one it kept must not be
    // freed, or the next attachment would take its slot.
    for (int32_t a : old.attachmentList) {
      if (std::find(staged.attachmentList.begin(), staged.attachmentList.end(), a) == staged.attachmentList.end())
        FreeAttachment(store, a);
    }
    // Every field of the old record comes from staged except filePosition, which survives the
    // overwrite.
    const int32_t keep = old.filePosition;
    old = staged;
    old.inUse = 1;
    old.filePosition = keep;
  }
  store::TMails& m = store.mails[index];
  // A new mass mailing belongs to no client or order; a rewritten mail takes the given client and
  // order even when mass.
  if (start < 0 && m.massMode != 0) {
    m.client = -1;
    m.order = -1;
  } else {
    m.client = client;
    m.order = order;
  }
  // History is added only for new single mails, so rewriting a mail never adds a second entry.
  if (start < 0 && m.massMode == 0) AddHistory(store, m, index, typeName);
  store.Save(store::kKindMail, index);
  UpdateMails(store);
  return index;
}

// Works in two steps: a mail outside Deleted, without permanent, only moves there. Otherwise it is
// freed and every reference dropped: replies that point to it lose replyMail, its attachments are
// freed, order history keeps the entry with mailIndex -1, client history loses the entry.
void DeleteMail(MailStore& store, int32_t index, bool permanent) {
  if (!InTable(store.mails, index) || store.mails[index].inUse == 0) return;
  store::TMails& m = store.mails[index];
  if (m.folder != kFolderDeleted && !permanent) {
    m.folder = kFolderDeleted;
    store.Save(store::kKindMail, index);
    return;
  }
  m.inUse = 0;
  store.Save(store::kKindMail, index);
  for (size_t i = 0; i < store.mails.size(); ++i) {
    store::TMails& other = store.mails[i];
    if (static_cast<int32_t>(i) == index || other.replyMail != index) continue;
    other.replyMail = -1;
    store.Save(store::kKindMail, static_cast<int32_t>(i));
  }
  for (int32_t a : m.attachmentList) FreeAttachment(store, a);
  if (InTable(store.orders, m.order)) {
    bool changed = false;
    for (store::TMO& h : store.orders[m.order].history) {
      if (h.mailIndex != index) continue;
      h.mailIndex = -1;
      changed = true;
    }
    if (changed) store.Save(store::kKindOrder, m.order);
  }
  if (InTable(store.users, m.client) && store.users[m.client].inUse) {
    std::vector<store::TMO>& history = store.users[m.client].history;
    const size_t before = history.size();
    std::erase_if(history, [&](const store::TMO& h) { return h.mailIndex == index; });
    if (history.size() != before) store.Save(store::kKindUser, m.client);
    // An unread mail may have been the client's only news, so the flag is computed again.
    if (m.unread) UpdateUserCheck(store, m.client);
  }
  // Only the last slot shrinks the table: with 3 mails, freeing index 2 leaves size 2, while
  // freeing index 0 leaves a free slot.
  if (static_cast<size_t>(index) + 1 == store.mails.size()) store.mails.pop_back();
}

// Returns false only when the question got No, and then nothing changes. The question is asked for
// a permanent delete or inside the Deleted folder; with more than one row it gains a count line,
// e.g. 2 rows give "\r(Total: 2)" in English.
bool DeleteMails(MailStore& store, const std::vector<int32_t>& rows, int currentFolder, bool permanent,
                 util::Ui& ui) {
  if (rows.empty()) return true;
  if (permanent || currentFolder == kFolderDeleted) {
    std::string question = RU("Удалить Письмо?");
    if (rows.size() > 1)
      question += "\r" + util::chooseText(RU("(Количество: "), "(Total: ") + std::to_string(rows.size()) + ")";
    if (!ui.MessageBoxYN(question)) return false;
  }
  for (int32_t i : rows) DeleteMail(store, i, permanent);
  UpdateMails(store);
  return true;
}

// Home folders Received, Sent and Created are restored; any higher home folder sends the mail to
// Received.
void UndeleteMails(MailStore& store, const std::vector<int32_t>& rows) {
  for (int32_t i : rows) {
    if (!InTable(store.mails, i) || store.mails[i].inUse == 0) continue;
    store::TMails& m = store.mails[i];
    m.folder = m.homeFolder <= kFolderCreated ? m.homeFolder : static_cast<uint8_t>(kFolderReceived);
    store.Save(store::kKindMail, i);
  }
  UpdateMails(store);
}

void SetHold(MailStore& store, const std::vector<int32_t>& rows, uint8_t hold) {
  for (int32_t i : rows) {
    // Mails already at the wanted value are skipped, so they are not saved again; UpdateMails
    // still runs.
    if (!InTable(store.mails, i) || store.mails[i].inUse == 0 || store.mails[i].hold == hold) continue;
    store.mails[i].hold = hold;
    store.Save(store::kKindMail, i);
  }
  UpdateMails(store);
}

}  // namespace vondrel::mail
