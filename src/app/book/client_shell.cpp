#include "app/book/client_shell.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QWidget>

#include "app/book/client_dialog.h"
#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"
#include "core/folders.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/colour_list.h"
#include "views/select_item.h"

namespace vondrel::app {
namespace {

using views::kModeClients;

}  // namespace

ClientShell::ClientShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows,
                         QWidget* window)
    : QObject(window), ws_(ws), engine_(engine), rows_(rows), window_(window),
      actions_(ws.clientBook, engine, rows, ws.ui()) {
  editClient = [this](int32_t client) {
    return EditClient(window_, ws_.clientBook, client, ws_.data.colourLists[views::kClientStates],
                      countryNames ? countryNames() : std::vector<std::string>{}, ws_.ui(),
                      &ws_.data.windowPlacements);
  };
  // Folder paths stay in the file system's own encoding.
  chooseFolder = [this](const std::string& start) {
    return QFileDialog::getExistingDirectory(window_, QString(), QString::fromStdString(start)).toStdString();
  };
  actions_.editClient = [this](int32_t client) { return editClient && editClient(client); };
  actions_.chooseFolder = [this](const std::string& start) {
    return chooseFolder ? chooseFolder(start) : std::string();
  };
  actions_.openFolder = [](const std::string& folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
  };
  actions_.inputText = [this](const std::string& title, const std::string& prompt, std::string& text) {
    return InputText(window_, title, prompt, text, {}, &ws_.data.windowPlacements);
  };
}

ClientShell::~ClientShell() = default;

void ClientShell::SyncSettings() {
  book::ClientBook& b = ws_.clientBook;
  if (b.clientFoldersRoot.empty()) b.clientFoldersRoot = ws_.folders[core::clientFoldersRoot];
  if (!b.clientFoldersRoot.empty() && b.clientFoldersRoot.back() != '/') b.clientFoldersRoot += '/';
}

void ClientShell::Redraw() {
  engine_.CreateDataS();
  engine_.Repaint();
}

void ClientShell::ShowClientView() {
  if (util::logEdition != 0) return;
  // Lists kept in the Data file may miss clients written since it was saved.
  size_t inUse = 0;
  for (const store::TUsers& u : ws_.users) inUse += u.inUse ? 1 : 0;
  if (ws_.clientBook.folders()[book::kAllClients].size() != inUse) actions_.RebuildLists();
  engine_.CreateDataSBegin(kModeClients);
}

int32_t ClientShell::N20Click() {
  if (util::logEdition != 0) return -1;
  if (!ws_.ui().MessageBoxYN(RU("Создать клиента?"))) return -1;
  SyncSettings();
  const int32_t client = ws_.clientBook.CreateUser(false, "", -1);
  if (client < 0) return -1;
  actions_.RebuildLists();
  // The new client is in "Все" and in its group; another group's tab gives way.
  views::TViewMode& m = engine_.modes[kModeClients];
  if (engine_.currentMode != kModeClients) engine_.CreateDataSBegin(kModeClients);
  if (actions_.ItemOf(client) == 0) {
    m.currentTab = book::kAllClients;
    if (engine_.tabChanged) engine_.tabChanged(kModeClients, m.currentTab);
    engine_.UpdateSMN();
  }
  if (const int32_t item = actions_.ItemOf(client); item > 0) {
    views::SelectItem(engine_, rows_.state, views::kSelectSingle, item, rows_.selection);
    engine_.SavePosition();
  }
  Redraw();
  return client;
}

bool ClientShell::N30Click() {
  const int32_t client = actions_.GetUserNow();
  if (!ws_.clientBook.Get(client) || !editClient) return false;
  if (!editClient(client)) return false;
  Redraw();
  return true;
}

void ClientShell::N61Click() {
  SyncSettings();
  actions_.ClientFolder(actions_.GetUserNow());
}

}  // namespace vondrel::app
