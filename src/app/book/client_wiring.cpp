// The main window's client commands: "Создать Клиента" (menu and the tool
// button "Клиент"), "Редактировать Клиента", "Создать папку пользователя",
// and the Edit menu's entry that shows the client view.
#include <QAction>

#include "app/book/client_shell.h"
#include "app/common/list_surface.h"
#include "app/shell/main_window.h"
#include "logs/classify/country.h"

namespace vondrel::app {

void TForm1::WireClients() {
  clients_ = std::make_unique<ClientShell>(ws_, engine_, rows_, list_, this);
  ws_.countries = &logRuns_.countries();
  clients_->countryNames = [this] { return logs::CountryNames(logRuns_.countries()); };
  for (const char* name : {"N20", "ToolButton12"})
    if (QAction* a = Action(name)) connect(a, &QAction::triggered, this, [this] { clients_->N20Click(); });
  if (QAction* a = Action("N30")) connect(a, &QAction::triggered, this, [this] { clients_->N30Click(); });
  if (QAction* a = Action("ClientsView1"))
    connect(a, &QAction::triggered, this, [this] { clients_->ShowClientView(); });
  if (QAction* a = Action("N61")) connect(a, &QAction::triggered, this, [this] { clients_->N61Click(); });
}

}  // namespace vondrel::app
