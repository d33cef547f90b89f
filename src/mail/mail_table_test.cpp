/*
 * Drives the mail table functions against a TestStore, whose tables, folder lists and record of
 * saves (WasSaved, saved) show what each call changed. Most tests build their mails through
 * CreateMail, so each later step sees the folder lists and histories that CreateMail left behind.
 * A ScriptedUi records every question DeleteMails shows and hands back the answers queued with
 * Answer. The cases cover new and replaced mails, order requests, mass mailings, deletion to
 * folder 3 and for good, undeletion, hold and the client's new-mail mark.
 */
#include "mail/mail_table.h"

#include <gtest/gtest.h>

#include "mail/test_store.h"
#include "store/kinds.h"
#include "testing/scripted_ui.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::mail {
namespace {

using testing::TestStore;
using vondrel::testing::ScriptedUi;
using store::kKindAttachment;
using store::kKindMail;
using store::kKindOrder;
using store::kKindUser;

// A mail ready to stage, with folder and homeFolder set to the same value. inUse is left at its
// default because CreateMail ignores it.
store::TMails Staged(uint8_t folder, double date, std::string subject = "s") {
  store::TMails m;
  m.folder = m.homeFolder = folder;
  m.date = date;
  m.subject = std::move(subject);
  return m;
}

// Two clients and two orders in use, three attachments.
void Tables(TestStore& t) {
  // Indexes 0 and 1 of the client and order tables are valid and in use, as are attachments 0 to
  // 2. Any higher index falls outside these tables.
  t.users.resize(2);
  for (auto& u : t.users) u.inUse = 1;
  t.orders.resize(2);
  for (auto& o : t.orders) o.inUse = 1;
  t.attachments.resize(3);
  for (auto& a : t.attachments) a.inUse = 1;
}

// Checks that a new mail goes into the first free slot, joins both histories with the subject
// re-coded, and saves every record it changes.
TEST(CreateMail, NewMailTakesFreeSlotAndWritesHistoryInWindows1251) {
  TestStore t;
  Tables(t);
  t.mails = {Staged(0, 1), Staged(0, 2)};
  // Slot 0 is taken and slot 1 keeps its default inUse. The first free slot is therefore 1, not a
  // new slot at the end.
  t.mails[0].inUse = 1;  // slot 1 is free
  // The subject is stored in KOI8-R and the mail's charset says so. The history entry must carry
  // the same subject re-coded to windows-1251.
  store::TMails m = Staged(2, 45000.5, util::StrCode(util::Utf8ToCp1251("Заказ"), 0, util::kCharsetKoi8r));
  m.charset = util::kCharsetKoi8r;
  m.attachmentList = {0, 2};
  // start -1 asks for a new slot, here for client 1 and order 0. Nothing is ever in folder 0
  // besides mail 0, and the staged mail's folder is 2.
  const int32_t i = CreateMail(t.store, m, -1, 1, "kind", 0);
  ASSERT_EQ(i, 1);
  EXPECT_EQ(t.mails[1].inUse, 1);
  EXPECT_EQ(t.mails[1].client, 1);
  EXPECT_EQ(t.mails[1].order, 0);
  // The expected history entry holds the mail's date, its index 1 and the kind name given to
  // CreateMail, with the subject in windows-1251. Client 1 and order 0 must both hold an equal
  // entry.
  const store::TMO want{45000.5, 1, 0, "kind", util::Utf8ToCp1251("Заказ")};
  ASSERT_EQ(t.users[1].history.size(), 1u);
  EXPECT_EQ(t.users[1].history[0], want);
  ASSERT_EQ(t.orders[0].history.size(), 1u);
  EXPECT_EQ(t.orders[0].history[0], want);
  EXPECT_TRUE(t.WasSaved(kKindMail, 1));
  EXPECT_TRUE(t.WasSaved(kKindUser, 1));
  EXPECT_TRUE(t.WasSaved(kKindOrder, 0));
  // Only mail 1 is in folder 2, so the rebuilt list of folder 2 holds just that mail.
  EXPECT_EQ(t.folderLists[2], (std::vector<int32_t>{1}));
  // A new slot at the end when none is free.
  EXPECT_EQ(CreateMail(t.store, m, -1, -1, "k", -1), 2);
}

// Covers order -2 with and without a NewOrder, mass mailings, client and order indexes beyond
// their tables, and a start beyond the mail table.
TEST(CreateMail, OrderRequestsMassMailingAndBadReferences) {
  TestStore t;
  Tables(t);
  int made = 0;
  // Counts its calls and always returns order 1, so the mail must take order 1 and that order must
  // get the history entry.
  const NewOrder newOrder = [&] { ++made; return 1; };
  // -2 asks for a new order.
  int32_t i = CreateMail(t.store, Staged(2, 1), -1, 0, "k", -2, newOrder);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(t.mails[i].order, 1);
  // The entry goes to the order that newOrder made, on the first and only call.
  EXPECT_EQ(t.orders[1].history.size(), 1u);
  // ... and with no way to make one there is no order.
  i = CreateMail(t.store, Staged(2, 1), -1, 0, "k", -2);
  EXPECT_EQ(t.mails[i].order, -1);
  // A mass mailing belongs to nobody.
  store::TMails mass = Staged(2, 1);
  mass.massMode = 1;
  i = CreateMail(t.store, mass, -1, 0, "k", 0);
  EXPECT_EQ(t.mails[i].client, -1);
  EXPECT_EQ(t.mails[i].order, -1);
  // Only the first two mails were created for client 0 outside a mass mailing. The mass mailing
  // adds no third entry.
  EXPECT_EQ(t.users[0].history.size(), 2u);
  // Indexes outside the tables are no client and no order.
  i = CreateMail(t.store, Staged(2, 1), -1, 7, "k", 9);
  EXPECT_EQ(t.mails[i].client, -1);
  EXPECT_EQ(t.mails[i].order, -1);
  // A start beyond the table changes nothing.
  const size_t n = t.mails.size();
  // Slot 50 lies beyond the table, so the call returns -1 and the table does not grow.
  EXPECT_EQ(CreateMail(t.store, Staged(2, 1), 50, 0, "k", 0), -1);
  EXPECT_EQ(t.mails.size(), n);
}

// Replacing a mail in place: only attachments dropped from the old list are freed, and neither
// history gets an entry.
TEST(CreateMail, ReplacingFreesOldAttachmentsNotKeptAndAddsNoHistory) {
  TestStore t;
  Tables(t);
  store::TMails m = Staged(2, 1);
  m.attachmentList = {0, 1};
  const int32_t i = CreateMail(t.store, m, -1, 0, "k", -1);
  // Forgets the saves of the first CreateMail, so the checks below see only what the replacement
  // saved.
  t.saved.clear();
  store::TMails edited = Staged(2, 2, "new");
  edited.attachmentList = {1, 2};
  EXPECT_EQ(CreateMail(t.store, edited, i, 0, "k", 1), i);
  EXPECT_EQ(t.mails[i].subject, "new");
  EXPECT_EQ(t.mails[i].order, 1);
  // Attachment 0 was listed by the old version only, so it is freed and saved. Attachment 1 is
  // listed by both versions and stays in use. Attachment 2 is new and keeps its state.
  EXPECT_EQ(t.attachments[0].inUse, 0);
  EXPECT_EQ(t.attachments[1].inUse, 1);
  EXPECT_TRUE(t.WasSaved(kKindAttachment, 0));
  // The client keeps only the entry from the first creation. Order 1, given only on replacement,
  // gets none.
  EXPECT_EQ(t.users[0].history.size(), 1u);
  EXPECT_TRUE(t.orders[1].history.empty());
}

// DeleteMails moves a received mail to folder 3 without asking. In folder 3 it asks before
// removing the mails for good.
TEST(DeleteMail, ReceivedGoesToDeletedWithoutQuestionThenAsksAndRemoves) {
  TestStore t;
  Tables(t);
  ScriptedUi ui;
  const int32_t i = CreateMail(t.store, Staged(kFolderReceived, 1), -1, 0, "k", -1);
  const int32_t keep = CreateMail(t.store, Staged(kFolderReceived, 2), -1, -1, "k", -1);
  // From the received folder a mail that is not permanent only moves, so the ScriptedUi records no
  // question.
  EXPECT_TRUE(DeleteMails(t.store, {i}, kFolderReceived, false, ui));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(t.mails[i].folder, kFolderDeleted);
  EXPECT_EQ(t.folderLists[kFolderDeleted], (std::vector<int32_t>{i}));
  // In "Удаленные" it asks; No keeps it.
  EXPECT_FALSE(DeleteMails(t.store, {i, keep}, kFolderDeleted, false, ui));
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0], "YN: " + util::Utf8ToCp1251("Удалить Письмо?\r") +
                             util::chooseText(util::Utf8ToCp1251("(Количество: "), "(Total: ") + "2)");
  EXPECT_EQ(t.mails[i].inUse, 1);
  // Queues Yes for the next question. With a single row the question has no count line.
  ui.Answer(util::Answer::Yes);
  EXPECT_TRUE(DeleteMails(t.store, {i}, kFolderDeleted, false, ui));
  EXPECT_EQ(ui.shown[1], "YN: " + util::Utf8ToCp1251("Удалить Письмо?"));
  EXPECT_EQ(t.mails[i].inUse, 0);
  EXPECT_TRUE(t.folderLists[kFolderDeleted].empty());
  // Mail i was client 0's only history entry, and removing it for good takes that entry away.
  EXPECT_TRUE(t.users[0].history.empty());
}

// Removing a mail for good must clear every reference to it and save each changed record. Calls
// that find no mail must save nothing.
TEST(DeleteMail, RemovedForGoodClearsEveryReference) {
  TestStore t;
  Tables(t);
  store::TMails m = Staged(kFolderReceived, 1);
  // Attachment 77 lies beyond the three-entry attachment table, so removal must pass over it
  // without touching any record.
  m.attachmentList = {0, 2, 77};
  m.unread = 1;
  const int32_t i = CreateMail(t.store, m, -1, 1, "k", 0);
  store::TMails answer = Staged(kFolderSent, 2);
  answer.replyMail = i;
  const int32_t a = CreateMail(t.store, answer, -1, 1, "k", 0);
  const int32_t last = CreateMail(t.store, Staged(kFolderReceived, 3), -1, -1, "k", -1);
  // The new-mail mark is set by hand so that removing the only unread mail must clear it.
  t.users[1].hasNews = 1;
  t.saved.clear();

  DeleteMail(t.store, i, true);
  EXPECT_EQ(t.mails[i].inUse, 0);
  // The answer no longer points at the removed mail and is saved with its replyMail set to -1.
  EXPECT_EQ(t.mails[a].replyMail, -1);
  EXPECT_TRUE(t.WasSaved(kKindMail, a));
  EXPECT_EQ(t.attachments[0].inUse, 0);
  EXPECT_EQ(t.attachments[1].inUse, 1);
  EXPECT_EQ(t.attachments[2].inUse, 0);
  // The order keeps the removed mail's entry with mailIndex -1 next to the answer's entry. The
  // client's history drops the entry instead, as the next checks show.
  ASSERT_EQ(t.orders[0].history.size(), 2u);
  EXPECT_EQ(t.orders[0].history[0].mailIndex, -1);
  EXPECT_EQ(t.orders[0].history[1].mailIndex, a);
  ASSERT_EQ(t.users[1].history.size(), 1u);
  EXPECT_EQ(t.users[1].history[0].mailIndex, a);
  EXPECT_EQ(t.users[1].hasNews, 0);  // the unread mail is gone
  EXPECT_TRUE(t.WasSaved(kKindUser, 1));
  EXPECT_TRUE(t.WasSaved(kKindOrder, 0));
  // Mail i was not the last slot, so the table keeps its size of three.
  EXPECT_EQ(t.mails.size(), 3u);

  // Mail `last` is created after the answer, so it takes the table's last slot.
  DeleteMail(t.store, last, true);  // the last slot: the table shrinks by one
  EXPECT_EQ(t.mails.size(), 2u);
  EXPECT_TRUE(t.WasSaved(kKindMail, last));
  t.saved.clear();
  // Slot i is already free, -1 is below the table and 10 is beyond it. None of these calls may
  // save anything.
  DeleteMail(t.store, i, true);  // a free slot
  DeleteMail(t.store, -1, true);
  DeleteMail(t.store, 10, false);
  EXPECT_TRUE(t.saved.empty());
}

// Undeletion returns each mail to its homeFolder. A homeFolder above 2 counts as received, and an
// index outside the table is skipped.
TEST(UndeleteMails, BackToTheHomeFolder) {
  TestStore t;
  store::TMails sent = Staged(kFolderSent, 1);  // imported as sent
  const int32_t s = CreateMail(t.store, sent, -1, -1, "k", -1);
  store::TMails odd = Staged(kFolderReceived, 1);
  // homeFolder 9 is above 2, so undeletion must put this mail into the received folder.
  odd.homeFolder = 9;
  const int32_t o = CreateMail(t.store, odd, -1, -1, "k", -1);
  DeleteMail(t.store, s, false);
  DeleteMail(t.store, o, false);
  // Row 40 lies beyond the table and is ignored.
  UndeleteMails(t.store, {s, o, 40});
  EXPECT_EQ(t.mails[s].folder, kFolderSent);
  EXPECT_EQ(t.mails[o].folder, kFolderReceived);
  EXPECT_EQ(t.folderLists[kFolderSent], (std::vector<int32_t>{s}));
}

// SetHold saves only the mails whose hold actually changes and skips indexes outside the table.
TEST(SetHold, SavesOnlyChangedMails) {
  TestStore t;
  const int32_t a = CreateMail(t.store, Staged(kFolderCreated, 1), -1, -1, "k", -1);
  const int32_t b = CreateMail(t.store, Staged(kFolderCreated, 1), -1, -1, "k", -1);
  t.mails[b].hold = 1;
  t.saved.clear();
  SetHold(t.store, {a, b, -3}, 1);
  EXPECT_EQ(t.mails[a].hold, 1);
  // Mail b already had hold 1 and row -3 names no mail, so mail a is the only save.
  EXPECT_EQ(t.saved, (std::vector<std::pair<int, int32_t>>{{kKindMail, a}}));
  SetHold(t.store, {a}, 0);
  EXPECT_EQ(t.mails[a].hold, 0);
}

// UpdateUserCheck sets the client's new-mail mark from the unread state of the mails its history
// names. It saves the client only when the mark changes.
TEST(UpdateUserCheck, NewsFollowsUnreadMailsOfTheHistory) {
  TestStore t;
  Tables(t);
  store::TMails m = Staged(0, 1);
  m.unread = 1;
  const int32_t i = CreateMail(t.store, m, -1, 0, "k", -1);
  // CreateMail leaves hasNews alone, so the first check must change it to 1 and save the client.
  t.saved.clear();
  UpdateUserCheck(t.store, 0);
  EXPECT_EQ(t.users[0].hasNews, 1);
  EXPECT_TRUE(t.WasSaved(kKindUser, 0));
  t.saved.clear();
  UpdateUserCheck(t.store, 0);  // unchanged: not saved
  EXPECT_TRUE(t.saved.empty());
  t.mails[i].unread = 0;
  t.users[0].history.push_back({1, 999, -1, "", ""});  // names no mail
  UpdateUserCheck(t.store, 0);
  EXPECT_EQ(t.users[0].hasNews, 0);
  // Client 5 is outside the two-entry table, so the call does nothing.
  UpdateUserCheck(t.store, 5);
}

}  // namespace
}  // namespace vondrel::mail
