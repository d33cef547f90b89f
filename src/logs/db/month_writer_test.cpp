// The open month streams its visitor records to its temporary; a month file
// changes only when a finished temporary is committed over it.
#include "logs/db/month_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "logs/db/log_data.h"
#include "logs/db/month_file.h"
#include "testing/temp_dir.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;

// A visitor of about 20 KB, so that a few dozen pass the write step.
TVisitor BigVisitor(int n) {
  TVisitor v;
  v.ip = {10, 0, static_cast<uint8_t>(n / 256), static_cast<uint8_t>(n % 256)};
  v.firstTime = v.lastTime = util::EncodeDateTime(2024, 3, 1 + n % 28, n % 24, 0, 0);
  v.counted = true;
  for (int r = 0; r < 5; ++r) {
    TVisitorRequest& q = v.requests.emplace_back();
    q.text = "GET /" + std::string(4000, static_cast<char>('a' + r)) + ".html HTTP/1.1";
    q.status = 200;
    q.totalBytes = 100;
    q.firstTime = v.firstTime;
    v.hits.push_back(TVisitorHit{0, 0, 0, 0, 0, static_cast<uint16_t>(r + 1), 200, 100});
  }
  return v;
}

// Writes visitors [from, to) into the March 2024 month of folder.
MonthWriter& AddVisitors(MonthWriter& w, int from, int to) {
  w.Open(util::EncodeDate(2024, 3, 1));
  for (int n = from; n < to; ++n) {
    TVisitor v = BigVisitor(n);
    w.Add(v);
  }
  return w;
}

TEST(MonthWriter, ContinuedMonthEqualsOneWrittenAtOnce) {
  TempDir a, b;
  MonthWriter once(a.path(), nullptr), twice(b.path(), nullptr);
  ASSERT_TRUE(AddVisitors(once, 0, 120).Close());
  ASSERT_TRUE(once.Commit({}));
  ASSERT_TRUE(AddVisitors(twice, 0, 70).Close());
  ASSERT_TRUE(AddVisitors(twice, 70, 120).Close());  // continued from its temporary
  ASSERT_TRUE(twice.Commit({}));
  const std::string name = MonthFileName(util::EncodeDate(2024, 3, 1));
  const std::string bytes = ReadAll(a.path() + name);
  ASSERT_GT(bytes.size(), 2 * kAreaFlushBytes);
  EXPECT_TRUE(bytes == ReadAll(b.path() + name));
  TLogData d;
  ASSERT_TRUE(OpenLogData(a.path() + name, d));
  EXPECT_EQ(d.visitors, 120);
}

TEST(MonthWriter, AbandonedMonthPutsTheFileBack) {
  TempDir dir;
  const std::string path = dir.path() + MonthFileName(util::EncodeDate(2024, 3, 1));
  {
    MonthWriter w(dir.path(), nullptr);
    AddVisitors(w, 0, 120).Abandon();  // past the write step: bytes were written
    EXPECT_FALSE(std::filesystem::exists(path));
    w.RemoveTemporaries();
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  }
  MonthWriter w(dir.path(), nullptr);
  ASSERT_TRUE(AddVisitors(w, 0, 30).Close());
  ASSERT_TRUE(w.Commit({}));
  const std::string before = ReadAll(path);
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  {
    MonthWriter dropped(dir.path(), nullptr);
    AddVisitors(dropped, 30, 150);  // destroyed open
  }
  EXPECT_TRUE(before == ReadAll(path));
  MonthWriter next(dir.path(), nullptr);
  AddVisitors(next, 30, 150).Abandon();
  EXPECT_TRUE(before == ReadAll(path));
  // A month file found on disk is never continued: a new run starts empty.
  ASSERT_TRUE(AddVisitors(next, 30, 150).Close());
  EXPECT_TRUE(before == ReadAll(path));  // not yet committed
  ASSERT_TRUE(next.Commit({}));
  TLogData d;
  ASSERT_TRUE(OpenLogData(path, d));
  EXPECT_EQ(d.visitors, 120);
}

// A month whose visitor area would pass the limit is dropped with its
// temporary, and no month file is written for it.
TEST(MonthWriter, MonthPastTheOffsetLimitIsDropped) {
  TempDir dir;
  const std::string path = dir.path() + MonthFileName(util::EncodeDate(2024, 3, 1));
  MonthWriter w(dir.path(), nullptr, 50000);  // about two visitors
  AddVisitors(w, 0, 5);
  EXPECT_TRUE(w.tooLarge());
  EXPECT_EQ(w.tooLargePath(), path);
  EXPECT_FALSE(w.Close());
  EXPECT_TRUE(w.Commit({}));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(MonthWriter, StaleTemporariesOfMonthFilesGo) {
  TempDir dir;
  for (const char* name : {"2015-October.dat.new", "2024-March.dat.new", "a.log.new", "x-1.dat.new",
                           "2015-October.dat", "notes.dat.new"})
    vondrel::testing::WriteAll(dir.path() + name, "x");
  EXPECT_EQ(RemoveStaleMonthTemporaries(dir.path()), 2);
  for (const char* kept : {"a.log.new", "x-1.dat.new", "2015-October.dat", "notes.dat.new"})
    EXPECT_TRUE(std::filesystem::exists(dir.path() + kept)) << kept;
}

}  // namespace
}  // namespace vondrel::logs
