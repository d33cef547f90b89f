#include "app/book/client_shell.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QWidget>

#include "app/book/client_dialog.h"
#include "app/mail/mail_viewer.h"
#include "app/common/qt_text.h"
#include "app/common/value_dialogs.h"
#include "core/folders.h"
#include "core/search.h"
#include "mail/mail_view.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "views/colour_list.h"
#include "views/select_item.h"

namespace vondrel::app {
namespace {

using views::kModeClients;

bool InMails(const std::vector<store::TMails>& mails, int32_t m) {
  return m >= 0 && static_cast<size_t>(m) < mails.size() && mails[static_cast<size_t>(m)].inUse;
}

}  // namespace

ClientShell::ClientShell(core::Workspace& ws, views::ViewEngine& engine, views::ListInteraction& rows,
                         QWidget* surface, QWidget* window)
    : QObject(window), ws_(ws), engine_(engine), rows_(rows), surface_(surface), window_(window),
      actions_(ws.clientBook, engine, rows, ws.ui()),
      producer_(ws.clientBook, [&engine] { return engine.surfaceWidth(); }) {
  rowsProducer_.shell = this;
  engine_.SetProducer(kModeClients, &rowsProducer_);
  producer_.sources.states = &ws_.data.colourLists[views::kClientStates];
  producer_.sources.colours = &ws_.data.colours;
  producer_.currentClient = [this] { return actions_.GetUserNow(); };
  producer_.handled = [this](int kind) {
    return kind > 0 && kind < views::kClickKinds && static_cast<bool>(rows_.hooks.clickKind[static_cast<size_t>(kind)]);
  };
  producer_.produced = [this] { SyncViewer(); };
  core::OnModeOrTabSwitch(engine_, [this](int mode) {
    if (mode != kModeClients && viewer_) viewer_->hide();
  });
  viewer_ = new MailViewer(ws_.ui(), surface_);
  viewer_->hide();
  viewer_->pressed = [this] { rows_.state.viewerFocused = true; };
  viewer_->charsetChosen = [this](int charset) {
    if (!InMails(ws_.mails, viewerMail_) || charset < 0 || charset >= util::kCharsetCount) return;
    ws_.mails[static_cast<size_t>(viewerMail_)].charset = static_cast<uint8_t>(charset);
    ws_.mailStore.Save(store::kKindMail, viewerMail_);
    viewerMail_ = -1;
    Redraw();
  };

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

ClientShell::~ClientShell() { engine_.SetProducer(kModeClients, nullptr); }

void ClientShell::Rows::Produce(int mode, views::TViewMode& view, views::ViewPage& page) {
  book::ClientViewSources& s = shell->producer_.sources;
  s.countries = shell->ws_.countries;
  s.fullCountryNames = shell->ws_.data.settings[store::kSetFullCountryName].on != 0;
  shell->producer_.Produce(mode, view, page);
}

void ClientShell::SyncViewer() {
  const int32_t mail = producer_.shownMail;
  if (engine_.currentMode != kModeClients || producer_.viewerTop < 0 || !InMails(ws_.mails, mail) ||
      surface_->height() - producer_.viewerTop < views::kRowHeight) {
    viewer_->hide();
    viewerMail_ = -1;
    return;
  }
  viewer_->setGeometry(0, producer_.viewerTop, surface_->width(), surface_->height() - producer_.viewerTop);
  if (mail != viewerMail_ || viewer_->isHidden()) {
    viewerMail_ = mail;
    const store::TMails& m = ws_.mails[static_cast<size_t>(mail)];
    MailBody body;
    body.html = !m.htmlBody.empty();
    body.text = mail::DisplayText(m, body.html ? m.htmlBody : m.body);
    viewer_->SetCharset(m.charset);
    viewer_->ShowBody(body);
  }
  viewer_->show();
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
  actions_.ClientFolder(actions_.GetUserNow());
}

}  // namespace vondrel::app
