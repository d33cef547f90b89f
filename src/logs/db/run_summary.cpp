/*
 * Builds the status lines a finished log job leaves, with each text in Russian or English through
 * chooseText and the counts digit-grouped by GroupDigits.
 */
#include "logs/db/run_summary.h"

#include "util/cp1251.h"
#include "util/format.h"
#include "util/lang.h"

namespace vondrel::logs {

using util::chooseText;
using util::GroupDigits;

std::string ProcessSummary(const ProcessResult& r) {
  // A run that stopped on a folder error, a cancel or a month too large keeps its bare status with
  // no counts, so a cancelled run with an empty status gives an empty line.
  if (r.folderError || r.cancelled || !r.monthTooLarge.empty()) return r.status;
  return r.status + " - " +
         chooseText(RU("строк: ") + GroupDigits(r.lines) + RU(", посетителей: ") + GroupDigits(r.visitors),
                    GroupDigits(r.lines) + " lines, " + GroupDigits(r.visitors) + " visitors");
}

std::string ReadSummary(int64_t months, int64_t visitors, double milliseconds) {
  return chooseText(RU("Лог базы прочитаны: месяцев ") + GroupDigits(months) + RU(", посетителей "),
                    "Log data read: months " + GroupDigits(months) + ", visitors ") +
         GroupDigits(visitors) + " (" + util::TimeToStr2(milliseconds) + ")";
}

}  // namespace vondrel::logs
