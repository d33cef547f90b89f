// The main-window tests' fixture: the program's folders and settings file in
// a temporary folder, and the Qt Ui. The QApplication comes from the test
// program's global environment (main_window_test.cpp).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include "app/qt_ui.h"
#include "core/file_ops.h"
#include "core/folders.h"
#include "testing/temp_dir.h"

namespace vondrel::app {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (dir.path() + "config").c_str(), 1);
    env.programFolder = dir.path() + "prog/";
    env.systemTempFolder = dir.path() + "tmp/";
    core::MakeFolders(env.programFolder, 0700);
    core::MakeFolders(env.systemTempFolder, 0700);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  testing::TempDir dir;
  core::ProgramEnvironment env;
  QtUi ui;
};

}  // namespace vondrel::app
