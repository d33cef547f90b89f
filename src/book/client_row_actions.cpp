/*
 * Wires the client view into a shared list interaction. The constructor wraps each hook it needs,
 * such as record lookup, delete, rebuild, row description and history keys. Client-mode calls are
 * handled here, and other modes fall through to whatever hook was installed before; a hook set
 * after construction replaces the wrapper. It also registers the client menu actions. Most actions
 * resolve their target with GetUserNow, change the record through ClientBook, save it, then
 * rebuild lists or redraw. Dialogs go through Ui or optional callbacks, and an unset callback
 * makes its action do nothing.
 */
#include "book/client_row_actions.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "logs/classify/ip_address.h"
#include "mail/mail_table.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"
#include "views/head_data.h"
#include "views/select_item.h"

namespace vondrel::book {
namespace {

using views::kModeClients;
using views::kModeMails;

// The mail tab that ShowClientMails opens, lowered to the last visible tab when fewer are shown.
constexpr int kFilterTab = 4;

// Negative values are rejected before the cast, so a -1 meaning "none" never wraps to a huge
// size_t and passes.
bool InRange(size_t size, int32_t i) { return i >= 0 && static_cast<size_t>(i) < size; }

}  // namespace

ClientRowActions::ClientRowActions(ClientBook& book, views::ViewEngine& engine, views::ListInteraction& rows,
                                   util::Ui& ui)
    : book_(book), engine_(engine), rows_(rows), ui_(ui) {
  // Items are 1-based: item k of a client tab is entry k - 1 of that folder list, and a bad tab or
  // item gives -1. Other modes use the previous hook, or item - 1 when there is none.
  auto recordOf = std::move(rows_.selection.recordOfItem);
  rows_.selection.recordOfItem = [this, recordOf](int mode, int tab, int32_t item) -> int32_t {
    if (mode != kModeClients) return recordOf ? recordOf(mode, tab, item) : item - 1;
    if (tab < 0 || tab >= static_cast<int>(book_.folders().size())) return -1;
    const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
    return InRange(list.size(), item - 1) ? list[static_cast<size_t>(item - 1)] : -1;
  };

  views::InteractionHooks& h = rows_.hooks;
  auto deleteRecord = std::move(h.deletes.deleteRecord);
  // Client deletes ignore `permanent` and always pass true, together with a yes/no callback, so
  // DeleteUser can ask about the client's mails.
  h.deletes.deleteRecord = [this, deleteRecord](int mode, int32_t record, bool permanent) {
    if (mode == kModeClients)
      book_.DeleteUser(record, true, Ask());
    else if (deleteRecord)
      deleteRecord(mode, record, permanent);
  };
  auto rebuild = std::move(h.deletes.rebuildLists);
  h.deletes.rebuildLists = [this, rebuild](int mode) {
    if (mode == kModeClients)
      RebuildLists();
    else if (rebuild)
      rebuild(mode);
  };
  auto describe = std::move(h.describeRow);
  // The earlier describer runs first, then the client additions, so both fill the same menu
  // context.
  h.describeRow = [this, describe](views::ViewEngine& e, views::RowState& s, const views::TDataS& row, int column,
                                   views::RowMenuContext& c) {
    if (describe) describe(e, s, row, column, c);
    if (e.currentMode == kModeClients) Describe(s, row, column, c);
  };
  auto historyPress = std::move(h.historyPress);
  // An index outside the history is ignored and leaves the selection unchanged.
  h.historyPress = [this, historyPress](int mode, int32_t index) {
    if (mode != kModeClients) {
      if (historyPress) historyPress(mode, index);
      return;
    }
    const int32_t client = GetUserNow();
    store::TUsers* u = book_.Mutable(client);
    if (u && InRange(u->history.size(), index)) u->historyIndex = index;
  };
  auto moveHistory = std::move(h.moveHistory);
  // There is no mode parameter, so the engine's current mode decides. The empty-history return is
  // required because clamp with last = -1 would have lo > hi. Example: 3 entries, index 2, delta
  // +1 stays 2.
  h.moveHistory = [this, moveHistory](int delta) {
    if (engine_.currentMode != kModeClients) {
      if (moveHistory) moveHistory(delta);
      return;
    }
    store::TUsers* u = book_.Mutable(GetUserNow());
    if (!u || u->history.empty()) return;
    const int32_t last = static_cast<int32_t>(u->history.size()) - 1;
    u->historyIndex = std::clamp(u->historyIndex + delta, 0, last);
  };
  auto deleteEntry = std::move(h.deleteHistoryEntry);
  h.deleteHistoryEntry = [this, deleteEntry](int mode) {
    if (mode == kModeClients)
      DeleteHistoryEntry(true);
    else if (deleteEntry)
      deleteEntry(mode);
  };
  // Jumps to the client linked by the pressed cell and reports true in every case.
  h.clickKind[views::kClickClientName] = [this](views::ViewEngine&, const views::CellPress& p) {
    if (p.cell) ShowClient(p.cell->recordLink);
    return true;
  };
  h.clickKind[views::kClickClientFolder] = [this](views::ViewEngine&, const views::CellPress& p) {
    // Uses the cell's linked record when it names a live client, otherwise the current client.
    ClientFolder(p.cell && book_.Get(p.cell->recordLink) ? p.cell->recordLink : GetUserNow());
    return true;
  };
  auto folderActive = std::move(h.folderButtonActive);
  // A cell linked to a live client is active only when that client has a folder set. Other cells
  // defer to the previous hook, or false when there is none.
  h.folderButtonActive = [this, folderActive](const views::TStringX& cell) {
    const store::TUsers* u = book_.Get(cell.recordLink);
    if (u) return !u->folder.empty();
    return folderActive ? folderActive(cell) : false;
  };

  views::ActionDispatcher& a = rows_.actions;
  a.Register(kActDeleteRecord, [this](const views::MenuEntry&) {
    if (engine_.currentMode == kModeClients) DeleteCurrent();
  });
  a.Register(kActDeleteEntry, [this](const views::MenuEntry&) { DeleteHistoryEntry(false); });
  a.Register(kActEditEntryText, [this](const views::MenuEntry&) { EditHistoryText(); });
  // Registers tags 25, 26 and 27 for groups 1, 2 and 3.
  for (int g = 1; g <= 3; ++g)
    a.Register(kActGroupClients + g - 1, [this, g](const views::MenuEntry&) { SetGroup(static_cast<uint8_t>(g)); });
  a.Register(kActCopyClients, [this](const views::MenuEntry&) { CopyClients(); });
  a.Register(kActMergeClients, [this](const views::MenuEntry&) { MergeCopied(); });
  a.Register(kActEditClient, [this](const views::MenuEntry&) {
    const int32_t client = GetUserNow();
    // Lists are rebuilt only when the dialog reports true.
    if (book_.Get(client) && editClient && editClient(client)) RebuildLists();
  });
  a.Register(kActClientOrders, [this](const views::MenuEntry&) {
    const int32_t client = GetUserNow();
    if (book_.Get(client) && showClientOrders) showClientOrders(client);
  });
  a.Register(kActClientMails, [this](const views::MenuEntry&) { ShowClientMails(); });
  a.Register(kActMoveToEnd, [this](const views::MenuEntry&) { MoveToEnd(); });
  a.Register(kActChangeFolder, [this](const views::MenuEntry&) { ChangeFolder(); });
  a.Register(kActClearFolder, [this](const views::MenuEntry&) { ClearFolder(); });
}

AskFn ClientRowActions::Ask() const {
  // The lambda captures this, so it must not be kept past this object's lifetime.
  return [this](const std::string& q) { return ui_.MessageBoxYN(q); };
}

// In the mail view the item's record is a mail index, and the mail's client field gives the
// client. A missing cursor (item < 1), a dead mail or a dead client gives -1.
int32_t ClientRowActions::GetUserNow() const {
  const int mode = engine_.currentMode;
  if (mode != kModeMails && mode != kModeClients) return -1;
  const views::TViewMode& m = engine_.modes[mode];
  if (m.currentItem < 1 || !rows_.selection.recordOfItem) return -1;
  const int32_t record = rows_.selection.recordOfItem(mode, m.currentTab, m.currentItem);
  if (mode == kModeClients) return book_.Get(record) ? record : -1;
  const std::vector<store::TMails>& mails = book_.mailStore().mails;
  if (!InRange(mails.size(), record) || !mails[static_cast<size_t>(record)].inUse) return -1;
  const int32_t client = mails[static_cast<size_t>(record)].client;
  return book_.Get(client) ? client : -1;
}

// Linear search of the current tab's list. The 0-based position becomes a 1-based item number.
int32_t ClientRowActions::ItemOf(int32_t client) const {
  const int tab = engine_.modes[kModeClients].currentTab;
  if (tab < 0 || tab >= static_cast<int>(book_.folders().size())) return 0;
  const std::vector<int32_t>& list = book_.folders()[static_cast<size_t>(tab)];
  const auto it = std::find(list.begin(), list.end(), client);
  return it == list.end() ? 0 : static_cast<int32_t>(it - list.begin()) + 1;
}

// UpdateUsers rebuilds the folder lists the tabs read. The view counts are refreshed only while
// the client view is showing.
void ClientRowActions::RebuildLists() {
  book_.UpdateUsers();
  views::TViewMode& m = engine_.modes[kModeClients];
  views::HideFilterEntry(engine_.clientStrip, m.currentTab);
  if (engine_.currentMode == kModeClients) engine_.UpdateSMN();
}

void ClientRowActions::Redraw() {
  if (engine_.currentMode != kModeClients && engine_.currentMode != kModeMails) return;
  engine_.CreateDataS();
  engine_.Repaint();
}

// NextNowS restarts the walk; each NextNow call then yields the next marked record. Records that
// are no longer live clients are dropped, so callers may use Mutable without a null check.
std::vector<int32_t> ClientRowActions::MarkedClients() {
  std::vector<int32_t> marked;
  views::NextNowS(rows_.state);
  int32_t record = -1;
  while (views::NextNow(engine_, rows_.state, kModeClients, record, rows_.selection))
    if (book_.Get(record)) marked.push_back(record);
  return marked;
}

void ClientRowActions::SetGroup(uint8_t group) {
  for (int32_t client : MarkedClients()) {
    book_.Mutable(client)->group = group;
    book_.Save(client);
  }
  RebuildLists();
}

void ClientRowActions::CopyClients() { rows_.state.copiedClients = MarkedClients(); }

bool ClientRowActions::MergeCopied() {
  const int32_t target = GetUserNow();
  std::vector<int32_t>& copied = rows_.state.copiedClients;
  // Drops the target and dead records first, so a client is never merged into itself. Example:
  // copied {bob, ann} with target ann leaves {bob}. If nothing remains, the copied list is kept
  // unchanged.
  std::erase_if(copied, [&](int32_t c) { return c == target || !book_.Get(c); });
  if (!book_.Get(target) || copied.empty()) return false;
  book_.MergeUsers(target, copied);
  copied.clear();
  RebuildLists();
  // Rebuilding can shift positions, so the cursor is put back on the merged client when it is
  // visible in the client view.
  if (const int32_t item = ItemOf(target); item > 0 && engine_.currentMode == kModeClients)
    views::SelectItem(engine_, rows_.state, views::kSelectSingle, item, rows_.selection);
  return true;
}

bool ClientRowActions::DeleteCurrent() {
  const int32_t client = GetUserNow();
  if (!book_.Get(client)) return false;
  // chooseText picks the text for the current language; the English run shows "Delete user Bob ?".
  if (!ui_.MessageBoxYN(util::chooseText(RU("Удалить Клиента "), "Delete user ") + book_.GetName(client, false) +
                        " ?"))
    return false;
  book_.DeleteUser(client, true, Ask());
  RebuildLists();
  return true;
}

// `client` is always set to GetUserNow's result, even when nullptr is returned.
store::TMO* ClientRowActions::SelectedEntry(int32_t& client) {
  client = GetUserNow();
  store::TUsers* u = book_.Mutable(client);
  if (!u || !InRange(u->history.size(), u->historyIndex)) return nullptr;
  return &u->history[static_cast<size_t>(u->historyIndex)];
}

bool ClientRowActions::DeleteHistoryEntry(bool russianOnly) {
  int32_t client = -1;
  store::TMO* entry = SelectedEntry(client);
  if (!entry) return false;
  const std::string prefix =
      russianOnly ? RU("Удалить сообщение: ") : util::chooseText(RU("Удалить сообщение: "), "Delete mail: ");
  if (!ui_.MessageBoxYN(prefix + entry->text + " ?")) return false;
  // DeleteMO: the entry goes, historyIndex stays within the history, then
  // the entry's mail when it still exists.
  store::TUsers& u = *book_.Mutable(client);
  // The mail index is read before the erase, because erasing invalidates `entry`.
  const int32_t mail = entry->mailIndex;
  u.history.erase(u.history.begin() + u.historyIndex);
  // Keeps the index inside the history. Deleting index 1 of two entries leaves index 0; deleting
  // the only entry leaves -1.
  if (u.historyIndex >= static_cast<int32_t>(u.history.size())) u.historyIndex = static_cast<int32_t>(u.history.size()) - 1;
  book_.Save(client);
  mail::MailStore& store = book_.mailStore();
  // The linked mail is deleted only while it is still in use. The mail lists are then updated and
  // re-sorted before the callback runs.
  if (InRange(store.mails.size(), mail) && store.mails[static_cast<size_t>(mail)].inUse) {
    mail::DeleteMail(store, mail, false);
    mail::UpdateMails(store);
    mail::SortMails(store);
    if (mailsChanged) mailsChanged();
  }
  return true;
}

bool ClientRowActions::EditHistoryText() {
  int32_t client = -1;
  store::TMO* entry = SelectedEntry(client);
  if (!entry || !inputText) return false;
  // The dialog edits a copy, so a cancel leaves the entry untouched.
  std::string text = entry->text;
  if (!inputText(util::chooseText(RU("Изменение заголовка сообщения"), "Header changes"),
                 util::chooseText(RU("Заголовок: "), "Header: "), text))
    return false;
  // The dialog may have let other work run: find the entry again.
  entry = SelectedEntry(client);
  if (!entry) return false;
  entry->text = text;
  book_.Save(client);
  return true;
}

bool ClientRowActions::MoveToEnd() {
  const int32_t client = GetUserNow();
  if (!book_.Get(client) || !ui_.MessageBoxYN(views::ActionCaption(kActMoveToEnd) + "?")) return false;
  // Client lists are ordered by ascending lastActivity, so stamping the current time moves the
  // client to the end once the lists are rebuilt.
  book_.Mutable(client)->lastActivity = util::Now();
  book_.Save(client);
  RebuildLists();
  return true;
}

bool ClientRowActions::ChangeFolder() {
  const int32_t client = GetUserNow();
  const store::TUsers* u = book_.Get(client);
  if (!u || !chooseFolder) return false;
  // The picker starts at the client's folder, or at the clients' root when none is set. The client
  // is checked again after the dialog before its record is changed.
  const std::string chosen = chooseFolder(u->folder.empty() ? book_.clientFoldersRoot : u->folder);
  if (chosen.empty() || !book_.Get(client)) return false;
  book_.Mutable(client)->folder = chosen;
  book_.Save(client);
  return true;
}

void ClientRowActions::ClearFolder() {
  const int32_t client = GetUserNow();
  if (!book_.Get(client)) return;
  book_.Mutable(client)->folder.clear();
  book_.Save(client);
}

// Collects the mail index of each history entry whose mail is still in use, and returns false when
// there is none. SortMailList orders the list as the mail lists are ordered. The filter folder's
// list is replaced, its tab is shown and selected, and the cursor is put on item 1.
bool ClientRowActions::ShowClientMails() {
  const store::TUsers* u = book_.Get(GetUserNow());
  if (!u) return false;
  mail::MailStore& store = book_.mailStore();
  std::vector<int32_t> list;
  for (const store::TMO& entry : u->history)
    if (InRange(store.mails.size(), entry.mailIndex) && store.mails[static_cast<size_t>(entry.mailIndex)].inUse)
      list.push_back(entry.mailIndex);
  if (list.empty()) return false;
  mail::SortMailList(store.mails, list);
  store.folderLists[mail::kFolderFilter] = std::move(list);
  views::ShowFilterEntry(engine_.mailStrip);
  views::TViewMode& m = engine_.modes[kModeMails];
  m.currentTab = std::min(kFilterTab, engine_.mailStrip.Visible() - 1);
  // The saved position may be absent. When present it is reset so the tab opens at its first item,
  // not at an earlier scroll.
  if (auto* pos = engine_.SavedPosition(kModeMails, m.currentTab)) *pos = {0, 1};
  engine_.CreateDataSBegin(kModeMails);
  views::SelectItem(engine_, rows_.state, views::kSelectSingle, 1, rows_.selection);
  engine_.SavePosition();
  Redraw();
  return true;
}

void ClientRowActions::ShowClient(int32_t client) {
  if (!book_.Get(client)) return;
  views::TViewMode& m = engine_.modes[kModeClients];
  m.currentTab = 0;
  // The client view is begun on tab 0 before ItemOf runs, because ItemOf searches the current tab.
  // The cursor is set only when the client appears there.
  engine_.CreateDataSBegin(kModeClients);
  if (const int32_t item = ItemOf(client); item > 0) {
    views::SelectItem(engine_, rows_.state, views::kSelectSingle, item, rows_.selection);
    engine_.SavePosition();
  }
  Redraw();
}

void ClientRowActions::ClientFolder(int32_t client) {
  store::TUsers* u = book_.Mutable(client);
  if (!u) return;
  std::error_code ec;
  if (!u->folder.empty()) {
    // An existing directory is only opened: that path returns without saving or redrawing.
    if (std::filesystem::is_directory(u->folder, ec)) {
      if (openFolder) openFolder(u->folder);
      return;
    }
    u->folder.clear();  // gone since it was set
  }
  const std::string path = ClientFolderPath(book_, client);
  // Yes creates the default path, No lets the user choose a folder, and Cancel leaves the folder
  // as it is. Every answer ends in the save below, including the clearing of a vanished folder.
  switch (ui_.MessageBoxYNC(RU("Создать папку пользователя по умолчанию:\r") + path)) {
    case util::Answer::Yes:
      // A path outside any root (no client-folder setting) is not created.
      if (std::filesystem::path(path).is_absolute() &&
          (std::filesystem::is_directory(path, ec) || std::filesystem::create_directories(path, ec)))
        u->folder = path;
      break;
    case util::Answer::No:
      if (chooseFolder) {
        const std::string chosen = chooseFolder(book_.clientFoldersRoot);
        // The record is fetched again after the dialog before being written.
        u = book_.Mutable(client);
        if (u && !chosen.empty()) u->folder = chosen;
      }
      break;
    case util::Answer::Cancel: break;
  }
  // Saving and redrawing happen only if the client still exists.
  if (!book_.Get(client)) return;
  book_.Save(client);
  Redraw();
}

void ClientRowActions::Describe(views::RowState& s, const views::TDataS& row, int column,
                                views::RowMenuContext& c) {
  // `column` counts from 1, hence column - 1.
  const views::TStringX& cell = row.cells[static_cast<size_t>(column - 1)];
  const int32_t current = GetUserNow();
  const store::TUsers* u = book_.Get(current);
  if (c.inListPart) {
    // List rows describe their own client when it is live, otherwise the current client. Rows with
    // item number 0 get no record flag.
    const int32_t client = book_.Get(row.rowRecord) ? row.rowRecord : current;
    const store::TUsers* r = book_.Get(client);
    c.hasRecord = r != nullptr && row.itemNumber >= 1;
    if (!r) return;
    c.clientGroup = r->group;
    c.clientHasAddresses = !r->ips.empty();
    c.clientHasFolder = !r->folder.empty();
    c.folderButton = cell.clickKind == views::kClickClientFolder;
    c.historyEntries = static_cast<int>(r->history.size());
    const std::vector<int32_t>& copied = s.copiedClients;
    c.copiedHasCurrent = std::find(copied.begin(), copied.end(), client) != copied.end();
    s.linkedClient = client;
    // The newest stored address (the last in ips) becomes the visitor context, as a four-part
    // address.
    if (!r->ips.empty()) {
      s.visitorContext = store::TNote{};
      s.visitorContext.ip = logs::IPBytes(static_cast<logs::IP>(r->ips.back()));
      s.visitorContext.parts = 4;
    }
    return;
  }
  // A history line of the current client.
  if (!u || row.itemNumber < 1 || !InRange(u->history.size(), u->historyIndex)) return;
  const store::TMO& entry = u->history[static_cast<size_t>(u->historyIndex)];
  views::RowMenu& m = c.ownerEntries;
  const std::string& h = s.hoveredText;
  // Separators are always added; other tags only when an action is registered for them.
  auto add = [&](int tag) {
    if (tag == views::kActSeparator || rows_.actions.Registered(tag)) views::AddMenuButton(m, tag, h);
  };
  if (entry.mailIndex >= 0) {
    // The filing actions on a history entry's mail, when their owners registered them.
    bool historyOrder = false;
    // True when any entry of the history links an order. This picks tag 31 for entries without
    // their own order.
    for (const store::TMO& e : u->history) historyOrder = historyOrder || e.orderIndex >= 0;
    if (entry.orderIndex >= 0)
      add(32);
    else if (historyOrder)
      add(31);
    add(33);
    add(40);
  }
  add(kActEditEntryText);
  if (entry.orderIndex >= 0) {
    add(views::kActSeparator);
    add(35);
    add(36);
    add(20);
  }
  add(views::kActSeparator);
  add(kActDeleteEntry);
}

}  // namespace vondrel::book
