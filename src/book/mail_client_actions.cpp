/*
 * Binds the four mail-and-client row actions to the shared list interaction. The constructor wraps
 * the existing describeRow hook and registers one handler per tag. Each handler reads the engine's
 * current mode to choose its target: the marked mails of the mail view, or the current client's
 * selected history entry in the client view. CopyMails fills rows_.state.copiedMails and
 * AttachCopied consumes it. The record changes themselves are done by the mail_client_links
 * functions, with questions asked as yes/no boxes through the Ui.
 */
#include "book/mail_client_actions.h"

#include <utility>

#include "book/mail_client_links.h"
#include "views/select_item.h"

namespace vondrel::book {
namespace {

using views::kModeClients;
using views::kModeMails;

}  // namespace

MailClientActions::MailClientActions(ClientBook& book, ClientRowActions& clients, views::ViewEngine& engine,
                                     views::ListInteraction& rows, util::Ui& ui)
    : book_(book), clients_(clients), engine_(engine), rows_(rows), ui_(ui) {
  // The earlier hook is moved out and captured by value, so the new lambda runs it before adding
  // its own flag; assigning straight over it would drop whatever describeRow was installed before
  // this object.
  auto describe = std::move(rows_.hooks.describeRow);
  rows_.hooks.describeRow = [this, describe](views::ViewEngine& e, views::RowState& s, const views::TDataS& row,
                                             int column, views::RowMenuContext& c) {
    if (describe) describe(e, s, row, column, c);
    // Only the list part of the client view gets the flag, so the attach entry is offered there
    // just while some copied mail in use still has no client.
    if (e.currentMode == kModeClients && c.inListPart)
      c.copiedMailWithoutClient = CopiedWithoutClient(book_.mailStore(), s.copiedMails);
  };
  views::ActionDispatcher& a = rows_.actions;
  a.Register(kActCopyMails, [this](const views::MenuEntry&) { CopyMails(); });
  a.Register(kActAttachCopied, [this](const views::MenuEntry&) { AttachCopied(); });
  a.Register(kActClientFromMail, [this](const views::MenuEntry&) { CreateFromMail(); });
  a.Register(kActDetachFromClient, [this](const views::MenuEntry&) { Detach(); });
}

// The returned function captures this, so it must not outlive the object; each call shows a yes/no
// box and yields its answer.
AskFn MailClientActions::Ask() const {
  return [this](const std::string& q) { return ui_.MessageBoxYN(q); };
}

std::vector<int32_t> MailClientActions::MarkedMails() {
  std::vector<int32_t> marked;
  // Outside the mail view no rows are walked and the result is empty.
  if (engine_.currentMode != kModeMails) return marked;
  const std::vector<store::TMails>& mails = book_.mailStore().mails;
  // NextNowS resets the iteration state before the NextNow loop; records out of range or pointing
  // at a slot not in use are skipped.
  views::NextNowS(rows_.state);
  int32_t record = -1;
  while (views::NextNow(engine_, rows_.state, kModeMails, record, rows_.selection))
    if (record >= 0 && static_cast<size_t>(record) < mails.size() && mails[static_cast<size_t>(record)].inUse)
      marked.push_back(record);
  return marked;
}

void MailClientActions::CopyMails() {
  // In the mail view the copy replaces any earlier one with the marked mails, even when none are
  // marked.
  if (engine_.currentMode == kModeMails) {
    rows_.state.copiedMails = MarkedMails();
    return;
  }
  const store::TUsers* u = book_.Get(clients_.GetUserNow());
  // A missing client or a historyIndex outside the history leaves the copy unchanged, and so does
  // an entry without a mail (mailIndex below zero).
  if (!u || u->historyIndex < 0 || static_cast<size_t>(u->historyIndex) >= u->history.size()) return;
  const int32_t mail = u->history[static_cast<size_t>(u->historyIndex)].mailIndex;
  if (mail >= 0) rows_.state.copiedMails = {mail};
}

int MailClientActions::AttachCopied() {
  const int32_t client = clients_.GetUserNow();
  // Attaching needs the client view and an existing current client; otherwise nothing is attached
  // and copiedMails is kept.
  if (engine_.currentMode != kModeClients || !book_.Get(client)) return 0;
  return AttachCopiedToUser(book_, rows_.state.copiedMails, client);
}

int32_t MailClientActions::CreateFromMail() {
  if (engine_.currentMode != kModeMails) return -1;
  const views::TViewMode& m = engine_.modes[kModeMails];
  // Items are numbered from 1, so currentItem below 1 means no current row; without a recordOfItem
  // mapper the item can't be turned into a mail index.
  if (m.currentItem < 1 || !rows_.selection.recordOfItem) return -1;
  const int32_t mail = rows_.selection.recordOfItem(kModeMails, m.currentTab, m.currentItem);
  const int32_t client = CreateUserByMail(book_, mail, Ask());
  // Rebuilding only after a client was made keeps the client lists in step with the new record.
  if (client >= 0) clients_.RebuildLists();
  return client;
}

bool MailClientActions::Detach() {
  // In the mail view the marked mails are detached; with none marked the question is still asked
  // and true returned when answered yes.
  if (engine_.currentMode == kModeMails) return DetachMailsFromUser(book_, MarkedMails(), Ask());
  const int32_t client = clients_.GetUserNow();
  const store::TUsers* u = book_.Get(client);
  // In any other mode, or without a current client, nothing is asked and false is returned.
  if (engine_.currentMode != kModeClients || !u) return false;
  return DetachHistoryEntry(book_, client, u->historyIndex, Ask());
}

}  // namespace vondrel::book
