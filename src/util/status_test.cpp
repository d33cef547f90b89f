/*
 * Checks that a default Status is ok with no reason, and that each failing factory gives a false
 * Status whose reason is the name, a colon and the text. Also checks that the reason joins a
 * message on a new line or on the same line, and that making a Status leaves errno unchanged in
 * both interface languages.
 */
#include "util/status.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::util {
namespace {

TEST(Status, DefaultIsOkWithoutReasonAndTestsAsTrue) {
  Status s;
  EXPECT_TRUE(s.ok());
  EXPECT_TRUE(static_cast<bool>(s));
  EXPECT_EQ(s.reason(), "");
  EXPECT_EQ(WithReason("Saved.", s), "Saved.");
  EXPECT_TRUE(Status::Ok());
}

TEST(Status, FailuresCarryTheNameAndTheSystemText) {
  // English is selected so the errno texts are the untranslated descriptions and can be compared
  // exactly.
  ScopedLanguage english(1);
  struct Case {
    Status s;
    std::string reason;
  } cases[] = {
      {Status::FromErrno(ENOENT, "/data/Money.dat"), "/data/Money.dat: No such file or directory"},
      {Status::FromErrno(EACCES, "/data/"), "/data/: Permission denied"},
      {Status::FromErrno(0, "log.gz"), "log.gz: Input/output error"},  // a short read or write
      {Status::Named("ftp.example.com", "530 Login incorrect."), "ftp.example.com: 530 Login incorrect."},
      {Status::Named("", "no name"), "no name"},
      {Status::Fail(""), "unknown error"},
      {Status::Named("/data/Отчёт.txt", "Not a directory"), Utf8ToCp1251("/data/Отчёт.txt: Not a directory")},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.s.ok()) << c.reason;
    EXPECT_FALSE(static_cast<bool>(c.s)) << c.reason;
    EXPECT_EQ(c.s.reason(), c.reason);
  }
}

TEST(Status, WithReasonPutsTheReasonOnTheLineAfterTheMessage) {
  ScopedLanguage english(1);
  EXPECT_EQ(WithReason("Backup folder creation error!", Status::FromErrno(ENOTDIR, "/b/x")),
            "Backup folder creation error!\n/b/x: Not a directory");
  EXPECT_EQ(WithReasonInLine("cannot create the data folder", Status::FromErrno(ENOTDIR, "/b/x")),
            "cannot create the data folder: /b/x: Not a directory");
  EXPECT_EQ(WithReasonInLine("done", Status()), "done");
}

TEST(Status, MakingOneLeavesErrnoAsItWas) {
  // Both languages run because ErrnoText takes a different branch for each; errno is preset to
  // EAGAIN so a branch that changed it would show.
  for (uint8_t lang : {0, 1}) {
    ScopedLanguage language(lang);
    errno = EAGAIN;
    Status s = Status::FromErrno(ENOSPC, "/x");
    EXPECT_EQ(errno, EAGAIN);
    // Only the length is checked, since the locale's wording cannot be predicted.
    EXPECT_GT(s.reason().size(), std::string("/x: ").size());  // some wording in either language
  }
}

}  // namespace
}  // namespace vondrel::util
