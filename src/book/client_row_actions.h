// The row interaction of the client view (mode 1) on a main-window list:
// the actions of the row-action menu on clients and on the history lines of
// the current client, the generic delete of the marked clients, the history
// selection keys, the client cells of other views (click kind 21) and the
// client folder command. Window work (dialogs, the file manager) comes in
// through the hooks; an empty hook skips its step. Hooks of the list
// interaction that other modes use are chained, not replaced.
// Interface thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/client_book.h"
#include "util/ui.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

namespace vondrel::book {

// Action tags of the client view.
enum ClientActionTag : int {
  kActClientLogFilter = 12,
  kActDeleteRecord = 18,
  kActDeleteEntry = 19,
  kActEditEntryText = 21,
  kActGroupClients = 25,  // 25, 26, 27: groups 1, 2, 3
  kActCopyClients = 37,
  kActMergeClients = 38,
  kActEditClient = 46,
  kActClientOrders = 47,
  kActClientMails = 48,
  kActMoveToEnd = 49,
  kActChangeFolder = 50,
  kActClearFolder = 51,
};

class ClientRowActions {
 public:
  ClientRowActions(ClientBook& book, views::ViewEngine& engine, views::ListInteraction& rows, util::Ui& ui);

  // GetUserNow: in the mail view the client of the current mail, in the
  // client view the client of the current row of the current tab; else -1.
  int32_t GetUserNow() const;
  // The client's position + 1 in the current tab of the client view; 0 none.
  int32_t ItemOf(int32_t client) const;

  // UpdateUsers: the folder lists rebuilt; the "Фильтр" tab hides again and
  // the view's counts and positions are restored.
  void RebuildLists();
  // Group 1..3 for every marked client; saved; lists rebuilt.
  void SetGroup(uint8_t group);
  // copiedClients := the marked clients.
  void CopyClients();
  // The copied clients merged into the current one; false when nothing
  // was merged (no current client, nothing copied, or it copied itself).
  bool MergeCopied();
  // Tag 18: asks "Удалить Клиента " + name + " ?" about the current client;
  // on Yes DeleteUser, asking about its mails. True when deleted.
  bool DeleteCurrent();
  // Tag 19 (and the Delete key with a history line selected, asking in
  // Russian only): the selected history entry of the current client, its
  // mail deleted with it. True when removed.
  bool DeleteHistoryEntry(bool russianOnly);
  // Tag 21: the text input on the selected entry's text; stored and saved.
  bool EditHistoryText();
  // Tag 49: after "Переместить в конец?", lastActivity := now; lists rebuilt.
  bool MoveToEnd();
  // Tags 50, 51 on the current client: a chosen folder stored, or cleared.
  bool ChangeFolder();
  void ClearFolder();
  // Tag 48: the mail view's "Фильтр" tab with the mails of the current
  // client's history, sorted as the mail lists; false (nothing shown) when
  // there is none.
  bool ShowClientMails();
  // Click kind 21: the client view, tab 0, with `client` as the cursor item.
  void ShowClient(int32_t client);
  // N61: the client's folder opened, or created under the default path
  // (Yes), chosen (No) or left (Cancel); the client is saved and redrawn.
  void ClientFolder(int32_t client);

  // Window work.
  std::function<bool(int32_t client)> editClient;  // the client dialog; true on "Ok"
  std::function<void(int32_t client)> showClientOrders;  // the order view's filter on the client
  std::function<std::string(const std::string& start)> chooseFolder;  // "" cancels
  std::function<void(const std::string& folder)> openFolder;  // the file manager
  // InputText: title, prompt, text in/out; true on "Ok".
  std::function<bool(const std::string& title, const std::string& prompt, std::string& text)> inputText;
  // The mail lists changed (a history entry's mail was deleted).
  std::function<void()> mailsChanged;

 private:
  void Describe(views::RowState& s, const views::TDataS& row, int column, views::RowMenuContext& c);
  std::vector<int32_t> MarkedClients();
  // The current client's selected history entry; nullptr none.
  store::TMO* SelectedEntry(int32_t& client);
  void Redraw();
  AskFn Ask() const;

  ClientBook& book_;
  views::ViewEngine& engine_;
  views::ListInteraction& rows_;
  util::Ui& ui_;
};

}  // namespace vondrel::book
