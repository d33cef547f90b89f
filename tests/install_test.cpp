// "cmake --install" of this build into a temporary prefix, then the installed
// programs run from there as a user would: the command-line tool makes the
// demo data and the window starts on it offscreen and closes. The programs
// find their tables in the prefix's share folder, and nothing in the prefix
// changes while they run.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TempDir;

// Every path under `root` with its size, change time and mode.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    lstat(e.path().c_str(), &st);
    out[e.path().string()] = std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                             std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_mode);
  }
  return out;
}

int64_t ModifiedNs(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Runs `program` with a time limit, so a window that never closes fails the test.
testing::ProgramRun RunLimited(const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), {"120", program});
  return testing::RunProgram("/usr/bin/timeout", args);
}

TEST(Install, InstalledProgramsRunFromThePrefixAndWriteNothingThere) {
  const std::string build = VONDREL_BINARY_DIR;
  if (testing::BesideTests("vondrel").empty() || testing::BesideTests("vondrel-cli").empty())
    GTEST_SKIP() << "vondrel and vondrel-cli are not built";
  TempDir dir;
  const std::string prefix = dir.file("prefix");
  const testing::ProgramRun install = testing::RunProgram(VONDREL_CMAKE, {"--install", build, "--prefix", prefix});
  ASSERT_EQ(install.code, 0) << install.out << install.err;

  // The programs, the menu entry naming the installed program, the icons.
  for (const char* file : {"bin/vondrel", "bin/vondrel-cli", "share/applications/vondrel.desktop",
                           "share/icons/hicolor/scalable/apps/vondrel.svg",
                           "share/icons/hicolor/48x48/apps/vondrel.png", "share/icons/hicolor/256x256/apps/vondrel.png"})
    EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
  const std::string desktop = ReadAll(prefix + "/share/applications/vondrel.desktop");
  EXPECT_NE(desktop.find("\nExec=" + prefix + "/bin/vondrel\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nIcon=vondrel\n"), std::string::npos) << desktop;
  EXPECT_EQ(std::distance(fs::directory_iterator(prefix + "/bin"), fs::directory_iterator()), 2);
  // Every table of data/ and the country tables the build made.
  const std::string share = prefix + "/share/vondrel/";
  const fs::path data = fs::path(VONDREL_SOURCE_DIR) / "data";
  for (auto it = fs::recursive_directory_iterator(data); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it.depth() == 0 && (name == "desktop" || name == "generated")) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) {
      EXPECT_EQ(ReadAll(share + fs::relative(it->path(), data).string()), ReadAll(it->path().string())) << name;
    }
  }
  bool countries = false;
  for (const fs::directory_entry& e : fs::directory_iterator(build + "/bin"))
    if (e.path().filename().string().rfind("country", 0) == 0 && e.path().extension() == ".dat") {
      countries = true;
      EXPECT_EQ(ReadAll(share + e.path().filename().string()), ReadAll(e.path().string())) << e.path();
    }

  // A user's session of its own: home, XDG folders, no display.
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  const std::string home = dir.file("home"), xdgData = dir.file("xdg-data"), runtime = dir.file("run");
  fs::create_directories(home);
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", xdgData.c_str(), 1);
  setenv("XDG_CONFIG_HOME", dir.file("xdg-config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto before = Snapshot(prefix);

  const std::string cli = prefix + "/bin/vondrel-cli";
  testing::ProgramRun run = RunLimited(cli, {"demo"});
  ASSERT_EQ(run.code, 0) << run.err;
  run = RunLimited(cli, {"site", "list"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out.rfind("demo.example\t", 0), 0u) << run.out;
  const std::string dataDat = xdgData + "/Vondrel/Data/Data.dat";
  ASSERT_TRUE(fs::is_regular_file(dataDat));
  if (countries) {  // found in share/vondrel/ and brought into the data folder
    EXPECT_TRUE(fs::is_regular_file(xdgData + "/Vondrel/Data/country.dat"));
    run = RunLimited(cli, {"report", "demo.example", "countries", "--all"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err.find("No country table"), std::string::npos) << run.err;
  }

  // The window starts on that data, closes after two seconds and saves.
  const int64_t saved = ModifiedNs(dataDat);
  run = RunLimited(prefix + "/bin/vondrel", {"--quit-after", "2000"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_GT(ModifiedNs(dataDat), saved);

  EXPECT_EQ(Snapshot(prefix), before);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) unsetenv(name);
  if (!keptHome.empty()) setenv("HOME", keptHome.c_str(), 1);
}

}  // namespace
}  // namespace vondrel
