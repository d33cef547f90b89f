/*
 * Checks the lock against a second holder in the same process and against a forked child, and
 * checks CheckSingleCopy's message in both languages with XDG_RUNTIME_DIR pointed at a temporary
 * folder.
 */
#include "core/single_copy.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testing/scripted_ui.h"
#include "testing/temp_dir.h"
#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::core {
namespace {

// Exit status of a child process that tries to take the lock: 0 taken, 1 refused.
int TryInChild(const std::string& path) {
  // The child opens its own descriptor and reports through its exit status. _exit skips the
  // handlers and stdio buffers it copied from the test process. A child that does not exit
  // normally gives -1.
  pid_t pid = fork();
  if (pid == 0) {
    SingleCopyLock lock;
    _exit(lock.Acquire(path) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleCopy, SecondHolderIsRefusedUntilRelease) {
  testing::TempDir dir;
  const std::string path = dir.file("Vondrel.lock");
  SingleCopyLock first, second;
  ASSERT_TRUE(first.Acquire(path));
  // Refused although both objects are in one process, because the flock belongs to each open file
  // description.
  EXPECT_FALSE(second.Acquire(path));  // another open file description, same process
  EXPECT_EQ(TryInChild(path), 1);
  first.Release();
  // Once the first holder releases, the child takes the lock and frees it again on exit, so the
  // second object can then acquire it.
  EXPECT_EQ(TryInChild(path), 0);
  EXPECT_TRUE(second.Acquire(path));
}

TEST(SingleCopy, SecondStartIsToldAndTheFirstKeepsTheLock) {
  testing::TempDir dir;
  // Points SingleCopyLockPath at the temporary folder; the variable is unset again at the end of
  // the test.
  setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  testing::ScriptedUi ui;
  SingleCopyLock first, second;
  ASSERT_TRUE(CheckSingleCopy(first, ui));
  EXPECT_FALSE(CheckSingleCopy(second, ui));
  EXPECT_EQ(ui.shown, std::vector<std::string>{"ERROR: The program is already running!"});
  {
    // Language 0 selects the Russian text.
    util::ScopedLanguage russian(0);
    EXPECT_FALSE(CheckSingleCopy(second, ui));
    EXPECT_EQ(ui.shown.back(), "ERROR: " + RU("Программа уже запущена!"));
  }
  EXPECT_TRUE(first.held());
  EXPECT_EQ(SingleCopyLockPath(), dir.path() + "Vondrel.lock");
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleCopy, UnopenableLockFileIsRefused) {
  SingleCopyLock lock;
  EXPECT_FALSE(lock.Acquire("/nonexistent-folder-vondrel/x.lock"));
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace vondrel::core
