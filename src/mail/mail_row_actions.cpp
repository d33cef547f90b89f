/*
 * Connects the mail view to the generic list interaction. The constructor installs callbacks on
 * MailView and wraps the record-of-item, delete-context, delete, rebuild and row-description hooks
 * of ListInteraction: the mail mode is handled here, and every other mode goes to the hook
 * installed before, if any. It also adds click handlers for answer, header and attachment cells
 * and registers the undelete, hold, release and attachment-saving actions. Those actions work on
 * the marked mails from MarkedMails and end with ListsRebuilt. Every hook captures `this`, so the
 * object must outlive the view and rows it was given.
 */
#include "mail/mail_row_actions.h"

#include <utility>

#include "mail/mail_table.h"
#include "views/head_data.h"
#include "views/select_item.h"

namespace vondrel::mail {
namespace {

using views::kModeMails;

}  // namespace

MailRowActions::MailRowActions(MailStore& store, MailView& view, views::ViewEngine& engine,
                               views::ListInteraction& rows)
    : store_(store), view_(view), engine_(engine), rows_(rows) {
  // Returns -1 whenever the mail mode is not current.
  view_.currentMail = [this] { return GetMailNow(); };
  view_.handled = [this](int kind) {
    // True only for a kind from 1 to kClickKinds - 1 that has a handler in hooks.clickKind.
    return kind > 0 && kind < views::kClickKinds && static_cast<bool>(rows_.hooks.clickKind[static_cast<size_t>(kind)]);
  };

  // The earlier hook is kept as the fallback for other modes; without one, item numbers count from
  // 1, so item 3 is record 2.
  auto recordOf = std::move(rows_.selection.recordOfItem);
  rows_.selection.recordOfItem = [this, recordOf](int mode, int tab, int32_t item) -> int32_t {
    if (mode == kModeMails) return view_.RecordOf(tab, item);
    return recordOf ? recordOf(mode, tab, item) : item - 1;
  };

  views::InteractionHooks& h = rows_.hooks;
  auto context = std::move(h.deleteContext);
  h.deleteContext = [this, context](int mode) {
    views::DeleteContext c = context ? context(mode) : views::DeleteContext{};
    // Only mail mode adds whether the Deleted folder is the current tab; other modes keep the
    // earlier context unchanged.
    if (mode == kModeMails) c.deletedFolderShown = engine_.modes[kModeMails].currentTab == kFolderDeleted;
    return c;
  };
  auto deleteRecord = std::move(h.deletes.deleteRecord);
  h.deletes.deleteRecord = [this, deleteRecord](int mode, int32_t record, bool permanent) {
    if (mode == kModeMails)
      DeleteMail(store_, record, permanent);
    else if (deleteRecord)
      deleteRecord(mode, record, permanent);
  };
  auto rebuild = std::move(h.deletes.rebuildLists);
  h.deletes.rebuildLists = [this, rebuild](int mode) {
    if (mode == kModeMails)
      RebuildLists();
    else if (rebuild)
      rebuild(mode);
  };
  auto describe = std::move(h.describeRow);
  h.describeRow = [this, describe](views::ViewEngine& e, views::RowState& s, const views::TDataS& row, int column,
                                   views::RowMenuContext& c) {
    // The earlier describer runs first, so mail entries follow its entries in the menu.
    if (describe) describe(e, s, row, column, c);
    if (e.currentMode == kModeMails) Describe(s, row, column, c);
  };

  h.clickKind[views::kClickAnswer] = [this](views::ViewEngine&, const views::CellPress& p) {
    // Claims the click even when there is no cell.
    if (p.cell) ShowAnswer(p.cell->recordLink);
    return true;
  };
  h.clickKind[views::kClickMailHeader] = [this](views::ViewEngine&, const views::CellPress&) {
    view_.showHeaders = !view_.showHeaders;
    return true;
  };
  h.clickKind[views::kClickAttachment] = [this](views::ViewEngine& e, const views::CellPress& p) {
    if (!p.cell) return false;
    const int32_t a = view_.AttachmentAt(*p.cell, e.pressX);
    // False when no attachment lies under the press position, or when there is no cell.
    if (a < 0) return false;
    if (openAttachment) openAttachment(a);
    return true;
  };

  rows_.actions.Register(kActUndelete, [this](const views::MenuEntry&) { Undelete(); });
  rows_.actions.Register(kActHold, [this](const views::MenuEntry&) { SetHold(true); });
  rows_.actions.Register(kActRelease, [this](const views::MenuEntry&) { SetHold(false); });
  rows_.actions.Register(kActSaveAttachment, [this](const views::MenuEntry&) {
    // menuAttachment is the one Describe found under the press when the menu was built.
    if (menuAttachment >= 0 && saveAttachments) saveAttachments({menuAttachment});
  });
  rows_.actions.Register(kActSaveAllAttachments, [this](const views::MenuEntry&) {
    if (saveAttachments) saveAttachments(ShownAttachments());
  });
}

int32_t MailRowActions::GetMailNow() const {
  if (engine_.currentMode != kModeMails) return -1;
  const views::TViewMode& m = engine_.modes[kModeMails];
  return view_.RecordOf(m.currentTab, m.currentItem);
}

void MailRowActions::RebuildLists() {
  // UpdateMails refills the lists in table order, so SortMails must come after it, and
  // ListsRebuilt after both.
  UpdateMails(store_);
  SortMails(store_);
  ListsRebuilt();
}

std::vector<int32_t> MailRowActions::MarkedMails() {
  std::vector<int32_t> marked;
  // Records are collected in the order NextNow yields them for the mail mode, after NextNowS on
  // the same row state.
  views::NextNowS(rows_.state);
  int32_t record = -1;
  while (views::NextNow(engine_, rows_.state, kModeMails, record, rows_.selection)) marked.push_back(record);
  return marked;
}

void MailRowActions::ListsRebuilt() {
  views::TViewMode& m = engine_.modes[kModeMails];
  views::HideFilterEntry(engine_.mailStrip, m.currentTab);
  // The mail strip is updated in every mode; UpdateSMN runs only while the mail mode is current.
  if (engine_.currentMode == kModeMails) engine_.UpdateSMN();
}

void MailRowActions::Undelete() {
  UndeleteMails(store_, MarkedMails());
  ListsRebuilt();
}

void MailRowActions::SetHold(bool hold) {
  mail::SetHold(store_, MarkedMails(), hold ? 1 : 0);
  ListsRebuilt();
}

void MailRowActions::ShowAnswer(int32_t answer) {
  // The position is looked up in the Sent list before the tab changes. An answer not found there
  // still switches to Sent but selects nothing; items are numbered from 1, hence position + 1.
  const int32_t position = view_.PositionOf(kFolderSent, answer);
  views::TViewMode& m = engine_.modes[kModeMails];
  m.currentTab = kFolderSent;
  if (engine_.tabChanged) engine_.tabChanged(kModeMails, kFolderSent);
  engine_.UpdateSMN();
  if (position >= 0) views::SelectItem(engine_, rows_.state, views::kSelectSingle, position + 1, rows_.selection);
  engine_.SavePosition();
}

std::vector<int32_t> MailRowActions::ShownAttachments() const {
  const int32_t mail = view_.shownMail;
  if (mail < 0 || static_cast<size_t>(mail) >= store_.mails.size()) return {};
  // A copy of the shown mail's attachment list, empty when no valid mail is shown.
  return store_.mails[static_cast<size_t>(mail)].attachmentList;
}

void MailRowActions::Describe(views::RowState& s, const views::TDataS& row, int column,
                              views::RowMenuContext& c) {
  views::RowMenu& m = c.ownerEntries;
  const std::string& h = s.hoveredText;
  auto add = [&](int tag, const std::string& suffix = {}) {
    // An entry appears only for a registered tag, so unregistered actions are simply not offered.
    if (rows_.actions.Registered(tag)) views::AddMenuButton(m, tag, h, suffix);
  };
  // Reset on every description so that a save never uses the attachment of an earlier menu.
  menuAttachment = -1;
  // The attachment line of the shown mail.
  const views::TStringX& cell = row.cells[static_cast<size_t>(column - 1)];
  const std::vector<int32_t> shown = ShownAttachments();
  // Attachment entries belong only to the shown mail's detail part, on a cell whose click kind is
  // an attachment.
  if (!c.inListPart && row.rowRecord == view_.shownMail && !shown.empty() &&
      cell.clickKind == views::kClickAttachment) {
    menuAttachment = view_.AttachmentAt(cell, engine_.pressX);
    if (menuAttachment >= 0 && static_cast<size_t>(menuAttachment) < store_.attachments.size())
      add(kActSaveAttachment, store_.attachments[static_cast<size_t>(menuAttachment)].fileName);
    // Save-all is offered only with at least two attachments.
    if (shown.size() >= 2) add(kActSaveAllAttachments);
  }
  // List-part entries need a valid item and a record inside the mail table.
  if (!c.inListPart || row.itemNumber < 1 || row.rowRecord < 0 ||
      static_cast<size_t>(row.rowRecord) >= store_.mails.size())
    return;
  const store::TMails& mail = store_.mails[static_cast<size_t>(row.rowRecord)];
  if (!mail.inUse) return;
  if (mail.folder == kFolderDeleted) add(kActUndelete);
  if (mail.folder == kFolderCreated) {
    add(mail.hold ? kActRelease : kActHold);
    add(kActEditMail);
    // The separator is added directly, not through `add`, so it appears even when the edit action
    // is not registered.
    views::AddMenuButton(m, views::kActSeparator, h);
  }
  // Receiving and filing register their tags when they come; until then
  // their entries are not offered.
  if (mail.client >= 0) {
    // Attach-to-last-order is offered only when the mail has no order and some history entry of
    // the client's user has an order; a client index outside the users table skips that check but
    // still offers detach.
    bool historyOrder = false;
    if (static_cast<size_t>(mail.client) < store_.users.size())
      for (const store::TMO& e : store_.users[static_cast<size_t>(mail.client)].history)
        historyOrder = historyOrder || e.orderIndex >= 0;
    if (mail.order < 0 && historyOrder) add(kActAttachToLastOrder);
    add(kActDetachClient);
  } else if (mail.massMode == 0) {
    add(kActCreateClient);
  }
  // Copy is offered for every mail in use, whatever its folder, once its tag is registered.
  add(kActCopyMail);
}

}  // namespace vondrel::mail
