/*
 * Connects the main window's site commands to their actions and keeps the site strip and the
 * log-file window in step with the workspace. The constructor wires actions by object name and
 * wraps the workspace hooks for creating a site and styling forms. It also hands callbacks between
 * the log runs and the log-file window. Most commands end in SelectSite, which resolves the index
 * through logs::GetAccountNow, rebuilds the strip and starts a re-read of that site's logs. The
 * strip can be rebuilt before the engine has started, but view data is rebuilt and repainted only
 * after start.
 */
#include "app/logs/site_commands.h"

#include <QAction>
#include <QEvent>

#include "app/common/list_surface.h"
#include "app/shell/main_window.h"
#include "app/settings/settings_dialog.h"
#include "app/logs/site_dialog.h"
#include "app/logs/site_list_dialog.h"
#include "logs/sites/site_edit.h"
#include "logs/sites/site_strip.h"

namespace vondrel::app {

SiteCommands::SiteCommands(TForm1& form) : QObject(&form), form_(form) {
  auto wire = [this](const char* name, auto slot) {
    // An action missing from the form is skipped silently, leaving that command unwired.
    if (auto* a = form_.findChild<QAction*>(name)) connect(a, &QAction::triggered, this, slot);
  };
  wire("NewDomen1", [this] { NewDomen1Click(); });
  wire("ToolButton1", [this] { NewDomen1Click(); });
  wire("N40", [this] { N40Click(); });
  wire("N58", [this] { N58Click(); });
  wire("DeleteAccount1", [this] { DeleteAccount1Click(); });
  wire("LoadLog1", [this] { LoadLog1Click(); });
  wire("ToolButton2", [this] { LoadLog1Click(); });
  wire("Settings1", [this] { Settings1Click(); });

  core::Workspace& ws = form_.workspace();
  // Start-up runs this from a timer step: the dialog must not hold the step.
  ws.hooks.createSite = [this] {
    // -1 asks the dialog for a new site. The callback runs only when the dialog actually stored
    // one, and then makes it current.
    OpenSiteDialog(&form_, form_.workspace().data, -1, [this](int site) { SelectSite(site); });
  };
  auto styleForms = ws.hooks.styleForms;
  // The previous styleForms hook is captured and run first, so this wrapper adds to it instead of
  // replacing it.
  ws.hooks.styleForms = [this, styleForms] {
    if (styleForms) styleForms();
    UpdateAccount();
    // Step 2 rebuilds the log-file window instead of the view while it shows;
    // taken here so that it wraps whatever view refresh the window set up.
    core::Workspace& w = form_.workspace();
    auto refreshView = w.hooks.refreshView;
    w.hooks.refreshView = [this, refreshView] {
      // The earlier view refresh runs only when RefreshLogWindow returns false, that is, when no
      // log-file window is visible.
      if (!RefreshLogWindow() && refreshView) refreshView();
    };
  };
  form_.engine().sitePressed = [this](int entry) {
    const views::THeadData& strip = form_.engine().siteStrip;
    // Out-of-range entries are ignored. The site-list entry opens the site list dialog, and any
    // other entry value is taken as a site index.
    if (entry < 0 || entry >= static_cast<int>(strip.entries.size())) return;
    const int32_t value = strip.entries[entry].value;
    if (value == logs::kSiteListEntry)
      N58Click();
    else
      SelectSite(value);
  };
  logFiles.readLogData = [this] { form_.logRuns().N56Click(); };
  logFiles.processLogs = [this] { form_.logRuns().N27Click(); };
  // The download and the log-file window hand the remote list to each other.
  LogRuns& runs = form_.logRuns();
  logFiles.remoteList = &runs.remoteList();
  logFiles.startDownload = [this](bool downloadOnly) { form_.logRuns().N23Click(downloadOnly); };
  logFiles.ftpDisconnect = [this] { form_.logRuns().FTPDisconnect(); };
  logFiles.listBusy = [this](int list) { return form_.logRuns().Writes(list); };
  // A job handed its catalogues back: the window draws the table again.
  runs.catalogueChanged = [this] { RefreshLogWindow(); };
  runs.openHostingSettings = [this] { Settings1Click(0); };
  runs.remoteListTaken = [this] {
    TLogU* window = logWindow();
    if (!window) return false;
    window->ShowList(logs::kRemoteList);
    return true;
  };
  // Resizes of the list surface reach eventFilter, which rebuilds the strip for the new width.
  if (auto* list = form_.findChild<ListSurface*>("ListSurface")) list->installEventFilter(this);
  if (auto* shown = form_.findChild<QAction*>("N63"))
    connect(shown, &QAction::toggled, this, [this](bool on) {
      form_.engine().siteStripShown = on;
      UpdateAccount();
    });
}

bool SiteCommands::eventFilter(QObject* watched, QEvent* event) {
  // Before the surface's own handler rebuilds the page for the new width.
  if (event->type() == QEvent::Resize && form_.engine().started) RebuildStrip();
  // The event is never consumed here and always continues to the surface's own handler.
  return QObject::eventFilter(watched, event);
}

void SiteCommands::RebuildStrip() {
  views::ViewEngine& e = form_.engine();
  auto* list = form_.findChild<ListSurface*>("ListSurface");
  // Without a ListSurface child the engine's own surface width is used.
  const int width = list ? list->width() : e.surfaceWidth();
  e.currentSite = form_.workspace().currentSite;
  // logs::UpdateAccount fills siteStrip for this width and returns the strip entry of the current
  // site, which is stored for drawing.
  e.currentSiteEntry = logs::UpdateAccount(form_.workspace().data, e.currentSite, width, e.metrics, e.siteStrip);
}

void SiteCommands::UpdateAccount() {
  RebuildStrip();
  views::ViewEngine& e = form_.engine();
  if (!e.started) return;
  e.CreateDataS();
  e.Repaint();
}

void SiteCommands::SelectSite(int site) {
  core::Workspace& ws = form_.workspace();
  // currentSite takes whatever index GetAccountNow returns for `site`, not the argument itself.
  ws.currentSite = logs::GetAccountNow(ws.data, site);
  UpdateAccount();
  // Every selection starts a re-read, even when the same site is selected again.
  form_.logRuns().N56Click();
}

void SiteCommands::NewDomen1Click() {
  // A negative result, from a cancel or a store that returned no index, selects nothing.
  const int site = EditSite(&form_, form_.workspace().data, -1);
  if (site >= 0) SelectSite(site);
}

void SiteCommands::N40Click() {
  core::Workspace& ws = form_.workspace();
  const int current = logs::GetAccountNow(ws.data, ws.currentSite);
  // Without a current site there is nothing to edit, so nothing happens.
  if (current < 0) return;
  // After a successful edit the same index is selected again, which redraws the strip and re-reads
  // the site's logs.
  if (EditSite(&form_, ws.data, current) >= 0) SelectSite(current);
}

void SiteCommands::N58Click() {
  core::Workspace& ws = form_.workspace();
  int current = ws.currentSite;
  // ChooseSites can change `current` through its reference. That site is selected only when
  // ChooseSites returns true.
  if (ChooseSites(&form_, ws.data, current)) SelectSite(current);
}

void SiteCommands::DeleteAccount1Click() {
  core::Workspace& ws = form_.workspace();
  const int current = logs::GetAccountNow(ws.data, ws.currentSite);
  if (current < 0) return;
  // Answering No leaves the table unchanged. After a deletion, the site selected is the index that
  // DeleteSite returns.
  if (!ws.ui().MessageBoxYN(logs::DeleteSiteQuestion(ws.data.sites[current]))) return;
  SelectSite(logs::DeleteSite(ws.data, current));
}

void SiteCommands::LoadLog1Click() {
  core::Workspace& ws = form_.workspace();
  const int current = logs::GetAccountNow(ws.data, ws.currentSite);
  if (current < 0) {
    // The log-file window needs a site, so the new-site dialog is offered instead.
    NewDomen1Click();
    return;
  }
  // The window lives only until this method returns. logWindow_ is a QPointer, so it is null again
  // once the window is destroyed, which RefreshLogWindow and logWindow() depend on.
  TLogU window(ws, current, logFiles, &form_);
  logWindow_ = &window;
  window.Run();
}

bool SiteCommands::RefreshLogWindow() {
  // Returns false when no window is open, when it was destroyed, or when it is hidden, so the
  // caller can fall back to the ordinary view refresh.
  if (!logWindow_ || !logWindow_->isVisible()) return false;
  logWindow_->Refresh();
  return true;
}

void SiteCommands::Settings1Click(int tab) {
  core::Workspace& ws = form_.workspace();
  const core::SettingsTaken taken = EditSettings(&form_, ws, tab);
  // When the settings report that the program is closing, no toolbar or strip update follows.
  if (taken.closing) return;
  if (taken.toolBarChanged) form_.SetToolBar();
  UpdateAccount();
}

}  // namespace vondrel::app
