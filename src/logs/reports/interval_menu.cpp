/*
 * Builds the read-interval menu caption for the current site and applies the interval dialog's
 * result. The slot is checked first, the dialog edits a copy, and only on acceptance is the copy
 * rounded to whole months and written back into the site table.
 */
#include "logs/reports/interval_menu.h"

#include "logs/reports/interval.h"
#include "util/cp1251.h"
#include "util/dates.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

// A slot counts as a site only when its index lies inside the table and its name is non-empty, so
// in a table whose slot 1 has no name, index 1 gives false just like -1 or 3.
bool HasSite(const std::vector<store::TAccounts>& sites, int index) {
  return index >= 0 && static_cast<size_t>(index) < sites.size() && !sites[index].name.empty();
}

}  // namespace

std::string ReadIntervalCaption(const std::vector<store::TAccounts>& sites, int currentSite) {
  std::string caption = util::chooseText(RU("Интервал чтения"), "Read interval");
  if (HasSite(sites, currentSite)) caption += " (" + util::BigTimeToStr(sites[currentSite].readInterval, 1) + ")";
  return caption;
}

bool N64Click(std::vector<store::TAccounts>& sites, int currentSite, const EditIntervalFn& edit, double today) {
  if (!HasSite(sites, currentSite) || !edit) return false;
  util::BigTime interval = sites[currentSite].readInterval;
  // The dialog works on a copy, so a cancelled dialog that changed its argument still leaves the
  // stored interval untouched.
  if (!edit(interval)) return false;
  // Rounding comes before storing, so the site keeps month-aligned ends; for example, 90 days on
  // 15 Mar 2009 becomes 1 Dec 2008 to 1 Mar 2009.
  UpdateBigTimeAt(interval, true, today);
  sites[currentSite].readInterval = interval;
  return true;
}

bool N64Click(std::vector<store::TAccounts>& sites, int currentSite, const EditIntervalFn& edit) {
  return N64Click(sites, currentSite, edit, util::Now());
}

}  // namespace vondrel::logs
