// vondrel-screenshots WORK OUT [--full]: starts the real main window on the
// data folder WORK/Data/ (a throw-away copy, e.g. made by "vondrel-cli demo")
// and saves PNG pictures of its views, of the interval dialog and of the
// log-file window into OUT; with --full, of the full edition's mail view.
// Run with QT_QPA_PLATFORM=offscreen; scripts/screenshots does it all.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/logs/interval_dialog.h"
#include "app/logs/log_files_window.h"
#include "app/common/list_surface.h"
#include "app/shell/main_window.h"
#include "app/common/qt_ui.h"
#include "app/shell/search_panel.h"
#include "core/file_ops.h"
#include "core/registry.h"
#include "util/dates.h"

namespace {

using vondrel::app::TForm1;

void Wait(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Until start-up has run and no log job is busy (at most a minute).
bool WaitIdle(TForm1& form) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 60000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (form.engine().started && !form.logRuns().reading() && !form.logRuns().creating() &&
        form.workspace().pendingCommand != vondrel::core::kStepEndOfStartUp) {
      Wait(100);
      return true;
    }
  }
  return false;
}

bool Save(QWidget& w, const QString& out, const QString& name) {
  const QString path = out + "/" + name + ".png";
  const bool ok = w.grab().save(path);
  std::printf("%s %s\n", ok ? "saved" : "FAILED", path.toLocal8Bit().constData());
  return ok;
}

// A left press and release on page point (x, y) of the main list.
void Press(TForm1& form, int x, int y) {
  auto& e = form.engine();
  e.MouseDown(vondrel::views::MouseButton::Left, {}, x, y);
  e.MouseUp(vondrel::views::MouseButton::Left, {}, x, y);
}

void Type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool full = argc == 4 && std::string(argv[3]) == "--full";
  if (argc != 3 && !full) {
    std::fputs("Usage: vondrel-screenshots WORK OUT [--full]\n"
               "  WORK/Data/ is the data folder to show (a copy: the program writes it);\n"
               "  the pictures go to OUT.\n",
               stderr);
    return 2;
  }
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  const std::string work = QDir(argv[1]).absolutePath().toStdString() + "/";
  const QString out = QDir(argv[2]).absolutePath();
  QDir().mkpath(out);

  // Everything the program reads or writes stays under WORK.
  setenv("XDG_CONFIG_HOME", (work + "config").c_str(), 1);
  vondrel::core::ProgramEnvironment env;
  env.programFolder = work + "prog/";
  env.systemTempFolder = work + "tmp/";
  env.dataHome = work + "share/";
  vondrel::core::MakeFolders(env.programFolder, 0700);
  vondrel::core::MakeFolders(env.systemTempFolder, 0700);
  if (!vondrel::core::WriteRegistry("DataDir", work + "Data/") ||
      !vondrel::core::WriteRegistry("Edition", full ? "full" : "")) {
    std::fputs("vondrel-screenshots: cannot write the settings file under WORK\n", stderr);
    return 1;
  }

  vondrel::app::QtUi ui;
  TForm1 form(ui, env);
  if (!form.FormCreate()) return 1;
  form.ShowForm();
  form.showNormal();
  form.resize(1280, 800);
  if (!WaitIdle(form)) {
    std::fputs("vondrel-screenshots: start-up did not finish\n", stderr);
    return 1;
  }
  int failed = 0;
  auto& e = form.engine();
  if (full) {
    // The mail view: the received folder with its first mails shown, then
    // the other folders with their first mail.
    form.findChild<QAction*>("ToolButton4")->trigger();
    WaitIdle(form);
    const int stripTop = e.GetStringPosition(vondrel::views::kRowTabStrip);
    const int headerTop = e.GetStringPosition(vondrel::views::kRowHeader);
    for (int item : {1, 3, 4}) {
      Press(form, 300, headerTop + 20 * item + 5);
      Wait(200);
      failed += !Save(form, out, QString("main-0-mail-received-%1").arg(item));
    }
    for (int tab = 1; stripTop >= 0 && tab < 4; ++tab) {
      Press(form, tab * e.mailStrip.tabWidth + 10, stripTop + 5);
      Wait(100);
      Press(form, 300, headerTop + 25);
      Wait(200);
      failed += !Save(form, out, QString("main-0-mail-tab%1").arg(tab));
    }
    form.close();
    return failed ? 1 : 0;
  }
  failed += !Save(form, out, "main-4-log");

  // The other tabs of the log strip: the traffic reports.
  const int stripTop = e.GetStringPosition(vondrel::views::kRowTabStrip);
  const int tabs = e.logStrip.Visible();
  for (int tab = 1; stripTop >= 0 && tab < tabs; ++tab) {
    Press(form, tab * e.logStrip.tabWidth + 10, stripTop + 5);
    WaitIdle(form);
    failed += !Save(form, out, QString("main-5-tab%1").arg(tab));
  }
  if (stripTop >= 0) Press(form, 10, stripTop + 5);
  WaitIdle(form);

  // The search panel with suggestions from the history.
  form.workspace().data.searchHistory = {"demo", "demo.example", "deutsch", "download"};
  vondrel::app::SearchPanel& panel = form.searchPanel();
  panel.ShowSearchPanel(true);
  Type(panel.field(), "de");
  Wait(100);
  failed += !Save(form, out, "main-search-panel");
  panel.ShowSearchPanel(false);

  // A dialog: the read interval of the current site.
  auto& ws = form.workspace();
  vondrel::util::BigTime interval{};
  if (ws.currentSite >= 0) interval = ws.data.sites[static_cast<size_t>(ws.currentSite)].readInterval;
  vondrel::app::TGetTimeU dialog(interval, vondrel::util::Now(), &form);
  dialog.show();
  Wait(200);
  failed += !Save(dialog, out, "dialog-interval");
  dialog.close();

  // The log-file window of the current site: its log files, then its month files.
  if (ws.currentSite >= 0) {
    vondrel::app::LogFilesSeams seams;
    vondrel::app::TLogU files(ws, ws.currentSite, seams, &form);
    files.show();
    files.ShowList(vondrel::logs::kLogsList);
    Wait(200);
    failed += !Save(files, out, "dialog-log-files");
    files.ShowList(vondrel::logs::kBasesList);
    Wait(200);
    failed += !Save(files, out, "dialog-log-data");
    files.close();
  }

  form.close();
  return failed ? 1 : 0;
}
