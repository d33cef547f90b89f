// The row interaction of the mail view (mode 0) on a main-window list: the
// delete of the marked mails, "Отменить Удаление", "Пока не отправлять" /
// "На отправку", the attachment saves, the row-action menu entries, and the
// clickable cells (answer, body/header switch, attachment items). Hooks of
// the list interaction that other modes use are chained, not replaced.
// Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mail/mail_store.h"
#include "mail/mail_view.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::mail {

// Action tags of the mail view.
enum MailActionTag : int {
  kActUndelete = 24,
  kActAttachToLastOrder = 31,
  kActCopyMail = 33,
  kActCreateClient = 39,
  kActDetachClient = 40,
  kActHold = 43,
  kActRelease = 44,
  kActEditMail = 45,
  kActSaveAttachment = 54,
  kActSaveAllAttachments = 55,
};

class MailRowActions {
 public:
  MailRowActions(MailStore& store, MailView& view, views::ViewEngine& engine, views::ListInteraction& rows);

  // The mail of the cursor item of the mail view; -1 when the mail view is
  // not current or has no cursor (GetMailNow).
  int32_t GetMailNow() const;

  // The folder lists rebuilt (UpdateMails, SortMails); the "Фильтр" tab
  // hides again, the view's counts and positions are restored.
  void RebuildLists();
  // "Отменить Удаление": every marked mail back to its home folder.
  void Undelete();
  // "Пока не отправлять" (true) / "На отправку" (false) for every marked mail.
  void SetHold(bool hold);
  // Folder tab 1 with mail `answer` as the cursor item when it is there.
  void ShowAnswer(int32_t answer);
  // The shown mail's attachments: one index, or all of them.
  std::vector<int32_t> ShownAttachments() const;

  // Window work; empty hooks skip their step.
  // Saves attachments through the save dialog (one) or the folder chooser (several).
  std::function<void(const std::vector<int32_t>& attachments)> saveAttachments;
  // Writes attachment `index` into the temporary folder and opens it.
  std::function<void(int32_t index)> openAttachment;

  // The attachment under the last right press, -1 none.
  int32_t menuAttachment = -1;

 private:
  void Describe(views::RowState& s, const views::TDataS& row, int column, views::RowMenuContext& c);
  // The mails of the marked rows (or the cursor's).
  std::vector<int32_t> MarkedMails();
  // The "Фильтр" tab hidden again, the view's counts and positions restored.
  void ListsRebuilt();

  MailStore& store_;
  MailView& view_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
};

}  // namespace vondrel::mail
