// Key substitution in the hosting texts of a site ("Directory:", "Files:",
// "URL:" and the like). Texts are cp1251.
#pragma once
#include <string>
#include <string_view>

#include "store/records.h"

namespace vondrel::logs {

// "%host%" and "%userId%" from the profile; "%domain%" (the site's name),
// "%domainName%" (the name without its last extension), "%insert1%" and
// "%insert2%" from the site. Left to right, inserted text is not searched
// again; keys of an absent (null) profile or site and unknown keys stay.
std::string InsertHA(std::string_view text, const store::TDownloads* profile,
                     const store::TAccounts* site);

}  // namespace vondrel::logs
