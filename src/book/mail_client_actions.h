// The row actions that link mails and clients, on the mail view's rows and
// on the history lines of the client view: "Копировать Письмо" (33),
// "Прикрепить скопированные к пользователю" (34), "Создать пользователя по
// письму" (39) and "Отсоединить от пользователя" (40). The mail view and the
// client view offer the entries once the tags are registered here; the
// list-part entry 34 of the client view is offered through the menu
// context. Hooks of the list interaction are chained, not replaced.
// Interface thread.
#pragma once
#include <cstdint>
#include <vector>

#include "book/client_book.h"
#include "book/client_row_actions.h"
#include "util/ui.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::book {

enum MailClientActionTag : int {
  kActCopyMails = 33,
  kActAttachCopied = 34,
  kActClientFromMail = 39,
  kActDetachFromClient = 40,
};

class MailClientActions {
 public:
  MailClientActions(ClientBook& book, ClientRowActions& clients, views::ViewEngine& engine,
                    views::ListInteraction& rows, util::Ui& ui);

  // Tag 33: copiedMails := the marked mails of the mail view, or the mail
  // of the current client's selected history entry in the client view.
  void CopyMails();
  // Tag 34: the copied mails without client attached to the current
  // client. Returns the number attached.
  int AttachCopied();
  // Tag 39: a client made from the current mail after the question; the
  // client lists rebuilt. Returns the client, -1 when none was made.
  int32_t CreateFromMail();
  // Tag 40: the marked mails (mail view) or the selected history entry
  // (client view) leave their client after the question. True when done.
  bool Detach();

 private:
  std::vector<int32_t> MarkedMails();
  AskFn Ask() const;

  ClientBook& book_;
  ClientRowActions& clients_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
  util::Ui& ui_;
};

}  // namespace vondrel::book
