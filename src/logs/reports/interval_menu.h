// The site read interval in the "Log" menu (N64): the menu caption and what
// follows the interval dialog. Interface thread (the site table belongs to
// the main window).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"
#include "util/big_time.h"

namespace vondrel::logs {

// The interval dialog as the caller shows it: edits `interval` in place,
// true on "Ок" (interval replaced), false on "Отмена" (unchanged).
using EditIntervalFn = std::function<bool(util::BigTime& interval)>;

// "Интервал чтения" / "Read interval" + " (" + BigTimeToStr(interval, 1) + ")"
// for the current site's read interval; the bare caption when there is no
// current site (index out of range or a deleted slot).
std::string ReadIntervalCaption(const std::vector<store::TAccounts>& sites, int currentSite);

// N64Click: shows the dialog on the current site's read interval; on "Ок"
// rounds it to whole months for `today` and returns true, and the caller
// re-reads the log databases (N56Click). False, nothing changed, on
// "Отмена" or without a current site.
bool N64Click(std::vector<store::TAccounts>& sites, int currentSite, const EditIntervalFn& edit, double today);
// The same with today from util::Now().
bool N64Click(std::vector<store::TAccounts>& sites, int currentSite, const EditIntervalFn& edit);

}  // namespace vondrel::logs
