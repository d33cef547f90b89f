// The base of the tests that start a Workspace: a program folder, a system
// temporary folder and the XDG data home inside a TempDir, and
// XDG_CONFIG_HOME pointing into it while the test runs.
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
    env.dataHome = dir.path() + "share/";
    MakeFolders(env.programFolder, 0700);
    MakeFolders(env.systemTempFolder, 0700);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  // The data folder a first start makes, and the folder of its log and
  // backup folders.
  std::string DataDir() const { return VondrelHome() + "Data/"; }
  std::string VondrelHome() const { return env.dataHome + "Vondrel/"; }

  testing::TempDir dir;
  ProgramEnvironment env;
};

}  // namespace vondrel::core
