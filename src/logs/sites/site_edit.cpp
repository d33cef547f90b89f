/*
 * Maps between the site table and the site dialog's form, keeps the display order of sites, and
 * deletes a site by clearing its name. A slot counts as a site only while its index is inside the
 * table and its name is non-empty, so a deleted slot stays in the table and every reader filters
 * through that test. StoreSiteForm writes into the existing slot or appends a new one, then
 * refreshes the lower-case domains that the strip and lists read.
 */
#include "logs/sites/site_edit.h"

#include <algorithm>

#include "logs/sites/hosting_ops.h"
#include "logs/sites/site_ops.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::logs {
namespace {

// The one test for a live site: it rejects negative and out-of-range indices as well as slots
// whose name DeleteSite cleared.
bool InUse(const store::ProgramData& data, int site) {
  return site >= 0 && static_cast<size_t>(site) < data.sites.size() && !data.sites[site].name.empty();
}

}  // namespace

std::vector<std::string> HostNames(const store::ProgramData& data, bool withEmptyFirst) {
  std::vector<std::string> names;
  if (withEmptyFirst) names.emplace_back();
  for (const store::TDownloads& p : data.hostingProfiles)
    if (p.inUse) names.push_back(p.name);
  return names;
}

SiteForm LoadSiteForm(const store::ProgramData& data, int site) {
  SiteForm f;
  const std::vector<std::string> hosts = HostNames(data);
  // The default hosting is the first profile in use. It stays when the site's own index is out of
  // range or points at a profile no longer in use.
  if (!hosts.empty()) f.hosting = hosts.front();
  if (!InUse(data, site)) {
    f.name = kNewSiteName;
    return f;
  }
  const store::TAccounts& s = data.sites[site];
  f.name = s.name;
  if (s.hostingIndex >= 0 && static_cast<size_t>(s.hostingIndex) < data.hostingProfiles.size() &&
      data.hostingProfiles[s.hostingIndex].inUse)
    f.hosting = data.hostingProfiles[s.hostingIndex].name;
  f.insert1 = s.insert1;
  f.insert2 = s.insert2;
  f.ownFilesOn = s.ownFilesOn != 0;
  f.ownFiles = s.ownFiles;
  f.ownUrlOn = s.ownUrlOn != 0;
  f.ownUrl = s.ownUrl;
  return f;
}

int StoreSiteForm(store::ProgramData& data, int site, const SiteForm& form) {
  const bool existing = InUse(data, site);
  // An existing site is checked with itself as self, so keeping its own name passes; a new one
  // uses -1, so any match is a duplicate.
  if (CheckSiteName(data, form.name, existing ? site : -1) != SiteNameCheck::Ok) return -1;
  // AddSite appends the slot and its order entry, and the fields below then overwrite its
  // defaults.
  if (!existing) site = AddSite(data, form.name);
  if (site < 0) return -1;
  store::TAccounts& s = data.sites[site];
  s.name = TrimSiteName(form.name);
  // GetHost turns the profile name back into a table index; a profile not in use, such as "gone"
  // in the tests, gives -1.
  s.hostingIndex = GetHost(data, form.hosting);
  s.insert1 = form.insert1;
  s.insert2 = form.insert2;
  s.ownFilesOn = form.ownFilesOn ? 1 : 0;
  s.ownFiles = form.ownFiles;
  s.ownUrlOn = form.ownUrlOn ? 1 : 0;
  s.ownUrl = form.ownUrl;
  UpdateDomains(data);
  return site;
}

std::vector<int32_t> SitesInOrder(const store::ProgramData& data) {
  std::vector<int32_t> order;
  for (int32_t i : data.siteOrder)
    if (InUse(data, i) && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
  return order;
}

int GetAccountNow(const store::ProgramData& data, int current) { return InUse(data, current) ? current : -1; }

int FirstSite(const store::ProgramData& data) {
  for (int32_t i : data.siteOrder)
    if (InUse(data, i)) return i;
  return -1;
}

void UpdateDomains(store::ProgramData& data) {
  for (store::TAccounts& s : data.sites) s.domain = util::LowerCase(s.name);
}

void MoveItem(std::vector<int32_t>& order, int from, int to) {
  const int n = static_cast<int>(order.size());
  // Example: for {0,1,2,3} with from 0 and to 2, the erase gives {1,2,3} and the insert at 2 gives
  // {1,2,0,3}. `to` is a position in the list after the removal.
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  const int32_t v = order[from];
  order.erase(order.begin() + from);
  order.insert(order.begin() + to, v);
}

std::string DeleteSiteQuestion(const store::TAccounts& site) {
  return util::chooseText(RU("Удалить Лог аккаунт"), "Do you want to delete the account") + " " + site.name + "?";
}

int DeleteSite(store::ProgramData& data, int site) {
  if (!InUse(data, site)) return FirstSite(data);
  data.sites[site].name.clear();
  data.sites[site].domain.clear();
  // std::erase removes every occurrence of the index, so a repeated order entry cannot bring the
  // site back.
  std::erase(data.siteOrder, site);
  return FirstSite(data);
}

}  // namespace vondrel::logs
