/*
 * Checks the summary lines in both interface languages: a finished run gets its line and visitor
 * counts, a stopped run keeps its bare status, and the read summary shows months, visitors and
 * time.
 */
#include "logs/db/run_summary.h"

#include <gtest/gtest.h>

#include "util/cp1251.h"
#include "util/scoped_globals_test.h"

namespace vondrel::logs {
namespace {

TEST(RunSummary, FinishedRunsCountWhatCameOfThem) {
  util::ScopedLanguage english(1);
  ProcessResult done;
  done.status = "Process is complete (271 ms)";
  done.lines = 12345;
  done.visitors = 40;
  // Each stopped case is copied from the finished run, so it still carries counts; the expected
  // texts show that they are dropped.
  ProcessResult cancelled = done, folder = done, tooLarge = done;
  cancelled.cancelled = true;
  cancelled.status = "";
  folder.folderError = true;
  folder.status = "Folder creation error: \r/x";
  tooLarge.monthTooLarge = "/logs/2009 April.dat";
  tooLarge.status = "Processing stopped: the month file would pass 4 GB: /logs/2009 April.dat";
  const std::pair<const ProcessResult*, const char*> cases[] = {
      {&done, "Process is complete (271 ms) - 12 345 lines, 40 visitors"},
      {&cancelled, ""},
      {&folder, "Folder creation error: \r/x"},
      {&tooLarge, "Processing stopped: the month file would pass 4 GB: /logs/2009 April.dat"},
  };
  for (const auto& [result, text] : cases) EXPECT_EQ(ProcessSummary(*result), text);
  EXPECT_EQ(ReadSummary(4, 425000, 271), "Log data read: months 4, visitors 425 000 (271 ms)");

  // Language 0 switches chooseText to the Russian texts, and the expected strings are converted to
  // cp1251 to match what the code builds.
  util::ScopedLanguage russian(0);
  done.status = util::Utf8ToCp1251("Обработка завершена (271 мс)");
  EXPECT_EQ(ProcessSummary(done), util::Utf8ToCp1251("Обработка завершена (271 мс) - строк: 12 345, посетителей: 40"));
  EXPECT_EQ(ReadSummary(4, 425000, 271), util::Utf8ToCp1251("Лог базы прочитаны: месяцев 4, посетителей 425 000 (271 мс)"));
}

}  // namespace
}  // namespace vondrel::logs
