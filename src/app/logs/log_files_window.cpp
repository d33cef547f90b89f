/*
 * TLogU is the modal log-files window of one site. It switches between three lists (month bases,
 * local log files and the FTP remote list), drawn by a ViewEngine on a ListSurface with view_ as
 * the producer. Work that belongs to the main window, such as re-read, download, processing,
 * disconnect and the busy check, goes through the LogFilesSeams callbacks, each checked before
 * use. Edits are refused while seams_.listBusy reports the list in use. On close, done works out
 * the follow-up action, and Run performs it after exec returns and the placement is saved.
 */
#include "app/logs/log_files_window.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "app/common/dialog_parts.h"
#include "app/common/form_placement.h"
#include "app/logs/interval_dialog.h"
#include "app/common/list_surface.h"
#include "logs/reports/interval_menu.h"
#include "logs/db/log_catalogue.h"
#include "logs/db/log_process.h"
#include "logs/sites/site_edit.h"
#include "logs/sites/site_ops.h"
#include "util/big_time.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::app {
namespace {

constexpr const char* kFormName = "LogU";

QString Text(logs::LogFilesText id) { return ToQt(logs::LogFilesWindowText(id)); }

// Returns nullptr when GetAccountNow gives a negative index.
store::TAccounts* SiteOf(core::Workspace& ws, int site) {
  return logs::GetAccountNow(ws.data, site) >= 0 ? &ws.data.sites[site] : nullptr;
}

}  // namespace

TLogU::TLogU(core::Workspace& ws, int site, LogFilesSeams& seams, QWidget* parent)
    : QDialog(parent),
      ws_(ws),
      site_(logs::GetAccountNow(ws.data, site)),
      seams_(seams),
      view_(SiteOf(ws, site), seams.remoteList),
      engine_(ws.data) {
  setObjectName(kFormName);
  resize(720, 480);
  auto* top = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  top->setMenuBar(menuBar);
  QMenu* actions = menuBar->addMenu(Text(logs::LogFilesText::kActionsMenu));
  actions->setObjectName("Actions");
  auto* tools = Named(new QToolBar, "ToolBar");
  top->addWidget(tools);

  // Every command gets a menu action. A tool button is added only when toolText is not empty,
  // named with a "Button" suffix and calling the same slot.
  auto command = [&](const char* name, const QString& menuText, const QString& toolText, auto slot) {
    QAction* a = actions->addAction(menuText, this, slot);
    a->setObjectName(name);
    if (!toolText.isEmpty()) {
      QAction* b = tools->addAction(toolText, this, slot);
      b->setObjectName(QString(name) + "Button");
    }
  };
  command("ShowBases", ToQt(logs::LogFilesCaption(logs::kBasesList)), Text(logs::LogFilesText::kBasesButton),
          [this] { ShowList(logs::kBasesList); });
  command("ShowLogs", ToQt(logs::LogFilesCaption(logs::kLogsList)), Text(logs::LogFilesText::kLogsButton),
          [this] { ShowList(logs::kLogsList); });
  command("ShowRemote", "FTP", "FTP", [this] { ShowList(logs::kRemoteList); });
  actions->addSeparator();
  command("AddLogFile", Text(logs::LogFilesText::kAddMenu), Text(logs::LogFilesText::kAddButton), [this] { AddFiles(); });
  command("LockAll", Text(logs::LogFilesText::kLockAllMenu), QString(), [this] { LockAll(true); });
  command("UnlockAll", Text(logs::LogFilesText::kUnlockAllMenu), QString(), [this] { LockAll(false); });
  actions->addSeparator();
  command("ReadLogData", Text(logs::LogFilesText::kReadLogDataMenu), QString(), [this] {
    if (seams_.readLogData) seams_.readLogData();
  });
  // The menu entry goes the same way as clicking the interval text.
  command("ReadInterval", Text(logs::LogFilesText::kReadIntervalMenu), QString(), [this] { interval_->click(); });
  command("Download", Text(logs::LogFilesText::kDownloadMenu), Text(logs::LogFilesText::kDownloadButton), [this] {
    if (seams_.startDownload) seams_.startDownload(false);
  });
  command("OpenFolder", Text(logs::LogFilesText::kOpenFolderMenu), Text(logs::LogFilesText::kOpenFolderButton), [this] {
    // Does nothing without a valid site.
    if (site_ >= 0) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(SiteFolder())));
  });

  intervalRow_ = new QWidget;
  auto* intervalLayout = new QHBoxLayout(intervalRow_);
  intervalLayout->setContentsMargins(0, 0, 0, 0);
  intervalLayout->addWidget(new QLabel(ToQt(logs::ReadIntervalLabel())));
  interval_ = Named(new QPushButton, "IntervalText");
  interval_->setFlat(true);
  interval_->setCursor(Qt::PointingHandCursor);
  intervalLayout->addWidget(interval_);
  intervalLayout->addStretch();
  top->addWidget(intervalRow_);
  connect(interval_, &QPushButton::clicked, this, [this] {
    // N64Click edits the site's read interval through EditInterval. Only when it returns true are
    // the new text shown and the data re-read.
    if (logs::N64Click(ws_.data.sites, site_,
                       [this](util::BigTime& t) { return EditInterval(this, t, ws_.data.windowPlacements); })) {
      Refresh();
      if (seams_.readLogData) seams_.readLogData();
    }
  });

  auto* listRow = new QHBoxLayout;
  surface_ = new ListSurface;
  surface_->setMinimumSize(300, 120);
  scrollBar_ = Named(new QScrollBar(Qt::Vertical), "LogScrollBar");
  listRow->addWidget(surface_, 1);
  listRow->addWidget(scrollBar_);
  listRow->setSpacing(1);
  top->addLayout(listRow, 1);

  auto* bottom = new QHBoxLayout;
  process_ = Named(new QCheckBox(Text(logs::LogFilesText::kProcessLogs)), "ProcessLogs");
  main_ = Named(new QPushButton, "MainButton");
  cancel_ = Named(new QPushButton(Choose("Отмена", "Cancel")), "Cancel");
  main_->setDefault(true);
  bottom->addWidget(process_);
  bottom->addStretch();
  bottom->addWidget(main_);
  bottom->addWidget(cancel_);
  top->addLayout(bottom);
  connect(main_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // The engine has to be wired before ShowList rebuilds the page.
  WireList();
  // Opening refreshes the catalogue from the disk and shows a pending remote list.
  if (store::TAccounts* s = SiteOf(ws_, site_)) logs::SortLogFile2(s->logFiles, true);
  // Opens on the FTP list when a download left one pending, otherwise on the local log files.
  ShowList(view_.RemoteEmpty() ? logs::kLogsList : logs::kRemoteList);
}

// engine_ is destroyed before QDialog deletes the child surface, so the surface is detached from
// it first.
TLogU::~TLogU() { surface_->SetEngine(nullptr); }

void TLogU::WireList() {
  // std::max keeps the width at least 1 and the height non-negative while the surface has no
  // layout yet.
  engine_.Init(std::max(surface_->width(), 1), std::max(surface_->height(), 0));
  engine_.siteStripShown = false;
  engine_.started = true;
  engine_.SetProducer(views::kModeLogFiles, &view_);
  engine_.SetRowInteraction(&rows_);
  rows_.ui = &ws_.ui();
  rows_.measure = surface_;
  surface_->SetEngine(&engine_);
  surface_->installEventFilter(this);
  connect(surface_, &ListSurface::scrollBarsChanged, this, &TLogU::SyncScrollBar);
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) {
    if (v != engine_.scrollMain.position) engine_.ScrollBar1Change(v);
  });
  // A press on a mark toggles it; with the button held the marks passed take that state.
  rows_.hooks.clickKind[views::kClickLogFileChosen] = [this](views::ViewEngine& e, const views::CellPress& p) {
    // The message is given only on the first press, not for each mark passed while dragging.
    if (Refused(view_.list, !p.dragging)) return true;
    // The page is rebuilt only when a mark actually changed.
    if (view_.PressMark(p.cell->recordLink, p.dragging)) {
      e.CreateDataS();
      e.Repaint();
    }
    return true;
  };
  rows_.hooks.deleteContext = [this](int) {
    views::DeleteContext c;
    c.logFileList = view_.list;
    return c;
  };
  rows_.hooks.deletes.deleteRecord = [this](int, int32_t record, bool permanent) {
    // Deletion is checked again without a message, because the key press was already refused with
    // one.
    if (!Refused(view_.list, false)) view_.DeleteEntry(record, permanent);
  };
  rows_.hooks.deletes.rebuildLists = [this](int) { view_.AfterDelete(); };
}

// Without a listBusy seam nothing is ever refused.
bool TLogU::Refused(int list, bool tell) {
  if (!seams_.listBusy || !seams_.listBusy(list)) return false;
  if (tell) ws_.ui().MessageBoxOK(util::chooseText(RU("Идет загрузка..."), "Loading..."));
  return true;
}

bool TLogU::eventFilter(QObject* watched, QEvent* event) {
  // The columns follow the surface's width before the engine rebuilds the page.
  // Delete is refused before its question while a job will hand the list back.
  if (watched == surface_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && Refused(view_.list))
    return true;
  // The base eventFilter still gets the resize.
  if (watched == surface_ && event->type() == QEvent::Resize) {
    engine_.SetDialogWidth(views::kModeLogFiles, static_cast<QResizeEvent*>(event)->size().width());
    engine_.ResizeHeadX(views::kModeLogFiles, 0);
  }
  return QDialog::eventFilter(watched, event);
}

void TLogU::SyncScrollBar() {
  const views::ScrollBarState& st = engine_.scrollMain;
  // The blocker keeps setValue from emitting valueChanged and scrolling the engine back.
  QSignalBlocker block(scrollBar_);
  scrollBar_->setRange(0, st.max);
  scrollBar_->setPageStep(st.pageSize);
  scrollBar_->setValue(st.position);
  scrollBar_->setEnabled(st.enabled);
}

void TLogU::ShowList(int list) {
  // Switching lists drops the marks and returns to the top with the first item current.
  view_.list = list;
  engine_.markedItems.clear();
  engine_.modes[views::kModeLogFiles].scrollTop = 0;
  engine_.modes[views::kModeLogFiles].currentItem = 0;
  Refresh();
}

void TLogU::Refresh() {
  setWindowTitle(ToQt(logs::LogFilesCaption(view_.list)));
  const bool remoteEmpty = view_.RemoteEmpty();
  // The main button text and the Cancel button depend on whether a remote list is pending.
  main_->setText(ToQt(logs::LogFilesMainButton(remoteEmpty)));
  cancel_->setVisible(!remoteEmpty);
  // The read interval row belongs only to the month bases list.
  intervalRow_->setVisible(view_.list == logs::kBasesList);
  if (store::TAccounts* s = SiteOf(ws_, site_)) interval_->setText(ToQt(util::BigTimeToStr(s->readInterval, 1)));
  engine_.CreateDataSBegin(views::kModeLogFiles);
}

void TLogU::AddFiles() {
  store::TAccounts* s = SiteOf(ws_, site_);
  if (!s || Refused(logs::kLogsList)) return;
  // chooseFiles, when set, replaces the file dialog. An empty choice changes nothing.
  const QStringList files =
      chooseFiles ? chooseFiles()
                  : QFileDialog::getOpenFileNames(this, "Add Log Files", QString(),
                                                  "Log Files (*.log *.txt *.gz *.com *.ru *.info *.us);;All Files (*)");
  if (files.isEmpty()) return;
  std::vector<std::string> paths;
  for (const QString& f : files) paths.push_back(f.toStdString());
  logs::AddLogFiles(*s, paths);
  // Ticking Process means done passes it to OnLogFilesClose, so closing can lead to processing the
  // added files.
  process_->setChecked(true);
  Refresh();
}

void TLogU::LockAll(bool locked) {
  if (!SiteOf(ws_, site_) || Refused(logs::kBasesList)) return;
  // Asks Yes/No before every base is locked or unlocked.
  if (!ws_.ui().MessageBoxYN(locked ? logs::LockAllQuestion() : logs::UnlockAllQuestion())) return;
  view_.SetAllBases(locked);
  Refresh();
}

std::string TLogU::SiteFolder() const {
  // No country table is passed, since only the folder is wanted. Called only when site_ >= 0.
  return logs::SiteFolder(ws_.data.sites[site_], logs::LogOptionsFromSettings(ws_.data, ws_.folders[core::logFolder], nullptr));
}

void TLogU::done(int result) {
  // done runs for accept, reject and closing the window alike. The Process box is read here and
  // then cleared.
  closeAction_ = logs::OnLogFilesClose(result == QDialog::Accepted, view_.RemoteEmpty(), process_->isChecked());
  process_->setChecked(false);
  QDialog::done(result);
}

void TLogU::Run() {
  // ApplyFSize returning true restores the maximised state.
  if (ApplyFSize(*this, ws_.data.windowPlacements, kFormName, false)) setWindowState(Qt::WindowMaximized);
  exec();
  RecordFSize(*this, ws_.data.windowPlacements, kFormName);
  // The follow-up runs only after the dialog has closed and its placement is saved.
  switch (closeAction_) {
    case logs::LogFilesClose::kProcess:
      if (seams_.processLogs) seams_.processLogs();
      break;
    case logs::LogFilesClose::kDownloadOnly:
      if (seams_.startDownload) seams_.startDownload(true);
      break;
    case logs::LogFilesClose::kDisconnect:
      if (seams_.ftpDisconnect) seams_.ftpDisconnect();
      break;
    case logs::LogFilesClose::kNothing: break;
  }
}

}  // namespace vondrel::app
