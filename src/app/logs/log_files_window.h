// TLogU: the log-file window of the current site. Its three lists (month
// files, log files, the remote list of a download) are painted by a view
// engine of its own on a ListSurface (mode 11). Interface thread.
#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/workspace.h"
#include "logs/sites/log_files_window_model.h"
#include "store/records.h"
#include "views/list_interaction.h"
#include "views/view_engine.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace vondrel::app {

class ListSurface;

// What the window needs from the download and the log jobs; every member
// may be empty (the step then does nothing).
struct LogFilesSeams {
  // The remote list of the download (TLoadLog); null: none.
  std::vector<store::TLogFile2>* remoteList = nullptr;
  // "Скачать" (false) and closing with a remote list (downloadOnly = true).
  std::function<void(bool downloadOnly)> startDownload;
  // FTPDisconnect: "Cancel" ends the FTP session.
  std::function<void()> ftpDisconnect;
  // "Перечитать Лог базы" (N56Click) and processing (N27Click).
  std::function<void()> readLogData;
  std::function<void()> processLogs;
  // True while a running job will hand list `list` (logs::LogFilesList) back:
  // the window refuses to edit it meanwhile.
  std::function<bool(int list)> listBusy;
};

class TLogU : public QDialog {
  Q_OBJECT

 public:
  TLogU(core::Workspace& ws, int site, LogFilesSeams& seams, QWidget* parent = nullptr);
  ~TLogU() override;

  // Shows list `list` (logs::LogFilesList).
  void ShowList(int list);
  // The catalogues or the remote list changed: rebuild the list and buttons.
  void Refresh();
  // LoadLog1Click: shows the window modally, placed by and recorded into the
  // placement table, then carries out what closing chose through the seams.
  void Run();
  // What closing chose (valid after the window closed).
  logs::LogFilesClose closeAction() const { return closeAction_; }

  int list() const { return view_.list; }
  views::ViewEngine& engine() { return engine_; }
  ListSurface* surface() const { return surface_; }
  // The file dialog of "Добавить" (tests replace it); paths in the file system's encoding.
  std::function<QStringList()> chooseFiles;

  void AddFiles();
  void LockAll(bool locked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  void WireList();
  // True, after the busy message, while a job will hand list `list` back.
  bool Refused(int list, bool tell = true);
  void SyncScrollBar();
  std::string SiteFolder() const;

  core::Workspace& ws_;
  int site_;
  LogFilesSeams& seams_;
  logs::LogFilesView view_;
  views::ViewEngine engine_;
  views::ListInteraction rows_;
  ListSurface* surface_ = nullptr;
  QScrollBar* scrollBar_ = nullptr;
  QWidget* intervalRow_ = nullptr;
  QPushButton* interval_ = nullptr;
  QCheckBox* process_ = nullptr;
  QPushButton* main_ = nullptr;
  QPushButton* cancel_ = nullptr;
  logs::LogFilesClose closeAction_ = logs::LogFilesClose::kNothing;
};

}  // namespace vondrel::app
