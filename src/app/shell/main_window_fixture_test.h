// The main-window tests' fixture: the program's folders and settings file in
// a temporary folder, and the Qt Ui. The QApplication comes from the test
// program's global environment (app/common/qt_test_application.h).
#pragma once
#include "app/common/qt_ui.h"
#include "core/program_folders_test.h"

namespace vondrel::app {

class MainWindowTest : public core::ProgramFoldersTest {
 protected:
  QtUi ui;
};

}  // namespace vondrel::app
