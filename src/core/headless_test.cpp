// The command-line tool's data folder: what Open and Save say when the
// file system refuses, with the reason the system gave.
#include "core/headless.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"

namespace vondrel::core {
namespace {

HeadlessOptions Options(const testing::TempDir& dir, const std::string& data) {
  HeadlessOptions o;
  o.dataFolder = data;
  o.write = true;
  o.create = true;
  o.lockPath = dir.file("Vondrel.lock");
  o.env.programFolder = dir.path();
  o.env.systemTempFolder = dir.file("tmp/");
  return o;
}

TEST(HeadlessTest, OpenFailuresEndInTheReason) {
  testing::TempDir dir;
  testing::ScriptedUi ui;
  testing::WriteAll(dir.file("plain"), "x");
  const std::string underFile = dir.file("plain") + "/Data";
  EXPECT_EQ(HeadlessData(ui).Open(Options(dir, underFile)),
            "cannot create the data folder \"" + underFile + "/\": " + underFile + ": Not a directory");

  const std::string data = dir.file("Data/");
  ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((data + "Data.dat").c_str(), 0700), 0);
  EXPECT_EQ(HeadlessData(ui).Open(Options(dir, data)),
            "the Data file in \"" + data + "\" cannot be read: " + data + "Data.dat: Is a directory");
}

TEST(HeadlessTest, SaveThatCannotWriteSaysWhichFileAndWhy) {
  testing::TempDir dir;
  testing::ScriptedUi ui;
  const std::string data = dir.file("Data/");
  HeadlessData h(ui);
  ASSERT_EQ(h.Open(Options(dir, data)), "");
  ASSERT_TRUE(h.Save());
  // The folder is taken away and a file put in its place.
  ASSERT_EQ(rename(dir.file("Data").c_str(), dir.file("gone").c_str()), 0);
  testing::WriteAll(dir.file("Data"), "not a folder");
  const util::Status saved = h.Save();
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.reason(), data + "Data.dat: Not a directory");
}

}  // namespace
}  // namespace vondrel::core
