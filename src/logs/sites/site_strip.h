// UpdateAccount: the site strip of the main window (one tab per site in
// display order) and the lower-case domains. Interface thread.
#pragma once
#include "store/data_file.h"
#include "views/head_data.h"
#include "views/text_fit.h"

namespace vondrel::logs {

// The value of the strip's last entry that opens the site list.
constexpr int32_t kSiteListEntry = -2;

// Rebuilds `strip` for a surface `width` pixels wide: one entry per site
// (value = site index, name cut to the tab). When the next entry would not
// fit, the last place gets "Список..." / "List..." instead, followed by the
// current site's name in parentheses when that site is among the hidden
// ones. Returns the entry of `currentSite` (the list entry when it is
// hidden), -1 when none. Domains are brought up to date too.
int UpdateAccount(store::ProgramData& data, int currentSite, int width, const views::FontMetrics& metrics,
                  views::THeadData& strip);

}  // namespace vondrel::logs
