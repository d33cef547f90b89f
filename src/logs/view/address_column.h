// The address column of the log view: an IPv6 client's address is up to 39
// characters, far wider than the column sized for "255.255.255.255". Before
// such an address is shown the column is widened so that it is shown whole.
// Interface thread (it changes the view mode's columns).
#pragma once
#include <string_view>

#include "views/text_fit.h"
#include "views/view_mode.h"

namespace vondrel::logs {

// Widens column 0 of `mode` to the room `address` needs (text, the first
// column's indent and the right margin), taking the pixels from the columns
// after it, each down to its floor, so the columns keep their total width.
// Returns true when the columns changed; a column that is wide enough, or an
// address that is no IPv6 address text, changes nothing.
bool FitAddressColumn(views::TViewMode& mode, const views::FontMetrics& metrics, std::string_view address);

}  // namespace vondrel::logs
