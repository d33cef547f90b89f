// The base of the tests that start a Workspace: a program folder and a
// system temporary folder inside a TempDir, and XDG_CONFIG_HOME pointing
// into it while the test runs.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/file_ops.h"
#include "core/workspace.h"
#include "testing/temp_dir.h"

namespace vondrel::core {

class ProgramFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", (dir.path() + "config").c_str(), 1);
    env.programFolder = dir.path() + "prog/";
    env.systemTempFolder = dir.path() + "systmp/";
    MakeFolders(env.programFolder, 0700);
    MakeFolders(env.systemTempFolder, 0700);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  // The data folder a first start makes.
  std::string DataDir() const { return env.programFolder + "Data/"; }

  testing::TempDir dir;
  ProgramEnvironment env;
};

}  // namespace vondrel::core
