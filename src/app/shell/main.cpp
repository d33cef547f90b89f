// The program entry: one copy per user, the main window, the event loop.
#include <QApplication>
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

  vondrel::app::QtUi ui;
  vondrel::core::SingleCopyLock lock;
  if (!vondrel::core::CheckSingleCopy(lock, ui)) return 1;

  vondrel::app::TForm1 form(ui, vondrel::core::ProgramEnvironment::FromSystem());
  if (!form.FormCreate()) return 1;
  form.ShowForm();
  return app.exec();
}
