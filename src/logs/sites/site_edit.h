// The site dialog's fields, the order of the site list, deleting a site and
// the lists derived from the site and hosting tables. Texts are cp1251.
// Interface thread (the tables belong to the main window).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/data_file.h"

namespace vondrel::logs {

// The name a new site starts with (selected, so typing replaces it).
constexpr const char* kNewSiteName = "www.site.com";

// What the site dialog edits.
struct SiteForm {
  std::string name;
  std::string hosting;  // profile name; "" none
  std::string insert1, insert2;
  bool ownFilesOn = false;
  std::string ownFiles;
  bool ownUrlOn = false;
  std::string ownUrl;
  bool operator==(const SiteForm&) const = default;
};

// The fields for site `site`, or for a new site when `site` is -1 (the
// placeholder name and the first profile in use). A site without a profile
// shows the first one.
SiteForm LoadSiteForm(const store::ProgramData& data, int site);
// "Ok": a new site (-1) is appended at the end of the order; then the fields
// are stored and the lower-case domains brought up to date. Returns the
// site's index, or -1 when the name is refused (nothing changed).
int StoreSiteForm(store::ProgramData& data, int site, const SiteForm& form);

// UpdateHost: the names of the hosting profiles in use, in table order;
// withEmptyFirst puts "" before them.
std::vector<std::string> HostNames(const store::ProgramData& data, bool withEmptyFirst = false);

// The sites in display order: siteOrder without deleted slots, entries out
// of range and repeats.
std::vector<int32_t> SitesInOrder(const store::ProgramData& data);
// GetAccountNow: `current` when it is a site in use, else -1.
int GetAccountNow(const store::ProgramData& data, int current);
// The first site of the display order, -1 when there is none.
int FirstSite(const store::ProgramData& data);
// The lower-case `domain` of every site.
void UpdateDomains(store::ProgramData& data);

// Moves the entry at `from` to position `to` (a drag in the site list);
// out-of-range positions change nothing.
void MoveItem(std::vector<int32_t>& order, int from, int to);

// "Do you want to delete the account <name>?".
std::string DeleteSiteQuestion(const store::TAccounts& site);
// Clears the site's name (the slot and its files stay) and takes it out of
// the order. Returns the site that becomes current: the first of the order,
// -1 when none. A site not in use changes nothing (returns FirstSite).
int DeleteSite(store::ProgramData& data, int site);

}  // namespace vondrel::logs
