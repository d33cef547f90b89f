// The site commands of the main window: creating, editing, ordering and
// deleting sites, the site strip (UpdateAccount), the log-file window and
// the settings dialog. Owned by TForm1; interface thread.
#pragma once
#include <QObject>
#include <QPointer>

#include "app/logs/log_files_window.h"

namespace vondrel::app {

class TForm1;

class SiteCommands : public QObject {
  Q_OBJECT

 public:
  // Wires the menu entries, tool buttons, the site strip and the start-up
  // hook of a form whose widgets exist.
  explicit SiteCommands(TForm1& form);

  void NewDomen1Click();
  void N40Click();
  void N58Click();
  void DeleteAccount1Click();
  void LoadLog1Click();
  // The settings dialog on tab `tab` (0 "Hosting").
  void Settings1Click(int tab = 0);

  // Rebuilds the site strip for the list's width and repaints.
  void UpdateAccount();
  // Makes `site` current (-1 none) and re-reads its log databases.
  void SelectSite(int site);
  // Timer step 2: rebuilds the log-file window's list when it is showing;
  // false when it is not.
  bool RefreshLogWindow();
  // The log-file window while it shows, else null (a finished listing
  // switches it to the remote list: ShowList(logs::kRemoteList)).
  TLogU* logWindow() const { return logWindow_ && logWindow_->isVisible() ? logWindow_.data() : nullptr; }

  // What the log-file window needs from the download (set by its owner).
  LogFilesSeams logFiles;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RebuildStrip();

  TForm1& form_;
  QPointer<TLogU> logWindow_;
};

}  // namespace vondrel::app
