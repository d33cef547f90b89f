// The program entry: one copy per user, the main window, the event loop.
// "--quit-after MS" closes the window (saving as a close by the user does)
// after MS milliseconds: for runs without a user, such as the install test.
#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <clocale>

#include "app/shell/main_window.h"
#include "app/common/qt_ui.h"
#include "core/folders.h"
#include "core/single_copy.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the number format from the environment; the program's own
  // number texts and files keep '.', its separator comes from the core.
  std::setlocale(LC_NUMERIC, "C");
  // The menu entry and icon that an install puts into the desktop's folders.
  QApplication::setDesktopFileName("vondrel");
  const vondrel::core::ProgramEnvironment env = vondrel::core::ProgramEnvironment::FromSystem();
  QApplication::setWindowIcon(QIcon::fromTheme(
      "vondrel", QIcon(QString::fromStdString(env.programFolder + "../share/icons/hicolor/256x256/apps/vondrel.png"))));
  int quitAfter = -1;
  const QStringList args = QApplication::arguments();
  const qsizetype at = args.indexOf("--quit-after");
  if (at > 0 && at + 1 < args.size()) quitAfter = args[at + 1].toInt();

  vondrel::app::QtUi ui;
  vondrel::core::SingleCopyLock lock;
  if (!vondrel::core::CheckSingleCopy(lock, ui)) return 1;

  vondrel::app::TForm1 form(ui, env);
  if (!form.FormCreate()) return 1;
  form.ShowForm();
  if (quitAfter >= 0)
    QTimer::singleShot(quitAfter, &form, [&form] {
      form.close();
      QCoreApplication::quit();
    });
  return app.exec();
}
