/*
 * Tests the whole-file helpers on real files in a fresh temporary folder: byte-exact round trips,
 * full replacement, kept permission bits, the fixed failure values of FileSize, LoadTxtFile and
 * SaveTxtFile, and the reason texts of WriteTxtFile and ReadTxtFile. After writes and failures,
 * the folder listing shows that no temporary file was left beside the target.
 */
#include "util/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

using testing::TempDir;

// The entries of a folder other than "." and "..", in unsorted readdir order. Callers compare only
// a one-name list or a count, so the order does not matter. A folder that cannot be opened gives
// an empty list.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.push_back(n);
    }
    closedir(d);
  }
  return out;
}

TEST(Files, SaveThenLoadKeepsEveryByte) {
  TempDir dir;
  const std::string path = dir.file("page.html");
  // The length-5 constructor keeps the embedded NUL that a plain literal would cut off. With the
  // CR LF and the bytes above 0x7F, it checks that nothing is translated or dropped.
  const std::string bytes = std::string("a\0b\r\n", 5) + "\xCF\xF0\xE8\xE2\xE5\xF2\xFF";
  EXPECT_EQ(SaveTxtFile(path, bytes), 1);
  EXPECT_EQ(FileSize(path), static_cast<int64_t>(bytes.size()));
  EXPECT_EQ(LoadTxtFile(path), bytes);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"page.html"});  // no temporary left
}

TEST(Files, SaveReplacesTheWholeFile) {
  TempDir dir;
  const std::string path = dir.file("a.txt");
  // A large file comes first, so the later short and empty writes prove that the old tail is
  // truncated and not left behind.
  ASSERT_EQ(SaveTxtFile(path, std::string(100000, 'x')), 1);
  ASSERT_EQ(SaveTxtFile(path, "short"), 1);
  EXPECT_EQ(LoadTxtFile(path), "short");
  EXPECT_EQ(FileSize(path), 5);
  ASSERT_EQ(SaveTxtFile(path, ""), 1);
  EXPECT_EQ(FileSize(path), 0);
  EXPECT_EQ(LoadTxtFile(path), "");
  EXPECT_EQ(Names(dir.path()).size(), 1u);
}

TEST(Files, SaveKeepsThePermissionsOfAnExistingFile) {
  TempDir dir;
  const std::string path = dir.file("secret.txt");
  ASSERT_EQ(SaveTxtFile(path, "one"), 1);
  // The mode is set only after the first save, so the second save must carry 0600 over to the
  // renamed file.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(SaveTxtFile(path, "two"), 1);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, FailuresGiveTheirFixedValues) {
  TempDir dir;
  EXPECT_EQ(FileSize(dir.file("missing")), 0);
  EXPECT_EQ(LoadTxtFile(dir.file("missing")), "");
  EXPECT_EQ(FileSize(dir.path()), 0);     // a folder is no file
  EXPECT_EQ(LoadTxtFile(dir.path()), "");
  EXPECT_EQ(SaveTxtFile(dir.file("no/such/folder.txt"), "x"), 255);
  EXPECT_EQ(SaveTxtFile(dir.path(), "x"), 255);
  EXPECT_EQ(SaveTxtFile("", "x"), 255);
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
  // An existing folder as the target must fail without touching it. Afterwards only that folder
  // remains, so none of the failed writes left a file.
  EXPECT_EQ(SaveTxtFile(dir.file("sub"), "x"), 255);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"sub"});
}

TEST(Files, FailureReasonsNameThePathAndTheSystemText) {
  ScopedLanguage english(1);
  TempDir dir;
  ASSERT_EQ(SaveTxtFile(dir.file("plain"), "x"), 1);
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0700), 0);
  // A 300-character name, longer than the usual 255-byte limit for one name, to get "File name too
  // long".
  const std::string tooLong = dir.file(std::string(300, 'n'));
  struct Case {
    std::string path;
    const char* text;
  } writes[] = {
      {dir.file("plain") + "/a.txt", "Not a directory"},  // a folder path through a regular file
      {dir.file("no/such/folder.txt"), "No such file or directory"},
      {tooLong, "File name too long"},
      {dir.file("sub"), "Is a directory"},
  };
  for (const Case& c : writes) {
    Status s = WriteTxtFile(c.path, "x");
    EXPECT_EQ(s.reason(), c.path + ": " + c.text);
  }
  EXPECT_EQ(WriteTxtFile("", "x").reason(), "\"\": No such file or directory");

  // Starts as "stale" so each failing read is seen to reset `out` to "".
  std::string out = "stale";
  Case reads[] = {
      {dir.file("missing"), "No such file or directory"},
      {dir.file("plain") + "/a.txt", "Not a directory"},
      {dir.file("sub"), "Is a directory"},
  };
  for (const Case& c : reads) {
    EXPECT_EQ(ReadTxtFile(c.path, out).reason(), c.path + ": " + c.text);
    EXPECT_EQ(out, "");
  }
  EXPECT_TRUE(ReadTxtFile(dir.file("plain"), out));
  EXPECT_EQ(out, "x");
  EXPECT_EQ(Names(dir.path()).size(), 2u);  // no temporary left by the failures
}

TEST(Files, UnwritableFolderGives255AndKeepsTheOldFile) {
  // Root ignores the folder's missing write bit, so the failure could not be produced.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const std::string folder = dir.file("ro");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string path = folder + "/a.txt";
  ASSERT_EQ(SaveTxtFile(path, "old"), 1);
  // Read and execute only, so no new file can be created beside a.txt.
  ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
  EXPECT_EQ(SaveTxtFile(path, "new"), 255);
  EXPECT_EQ(LoadTxtFile(path), "old");
  // Makes the folder writable again so it can be removed after the test.
  chmod(folder.c_str(), 0700);
}

}  // namespace
}  // namespace vondrel::util
