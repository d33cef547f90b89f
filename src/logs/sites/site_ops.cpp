/*
 * Checks, finds and adds sites in the site table, adds log-file paths to one site's catalogue, and
 * builds processing options from the settings table. Every name goes through TrimSiteName before
 * it is checked or stored, so CheckSiteName, FindSite and AddSite agree on the stored form.
 * AddSite runs CheckSiteName itself and returns -1 rather than storing an empty, unsafe or
 * duplicate name.
 */
#include "logs/sites/site_ops.h"

#include <filesystem>

#include "logs/db/log_catalogue.h"
#include "logs/parse/unpack.h"
#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::logs {

std::string TrimSiteName(std::string_view name) {
  // Only spaces are trimmed: "  a.com " gives "a.com", while tabs and other control characters
  // stay and are then refused as Unsafe.
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(name.substr(first, name.find_last_not_of(' ') - first + 1));
}

SiteNameCheck CheckSiteName(const store::ProgramData& data, const std::string& typed, int self) {
  const std::string name = TrimSiteName(typed);
  // The checks run in order Empty, Unsafe, Duplicate, so a name that is both unsafe and already
  // taken reports Unsafe.
  if (name.empty()) return SiteNameCheck::Empty;
  // The name is a line of the site list and the site's folder under the log
  // folder: no control characters, no path, at most a file name's 255 bytes.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return SiteNameCheck::Unsafe;
  // The length is counted in UTF-8, where each cp1251 Cyrillic byte becomes two bytes, so 128 such
  // letters make 256 bytes and are refused.
  if (name == "." || name == ".." || name.find('/') != std::string::npos ||
      util::Cp1251ToUtf8(name).size() > kMaxSiteNameBytes)
    return SiteNameCheck::Unsafe;
  const int other = FindSite(data, name);
  // A match at `self` is the edited site keeping its own name, so it is Ok.
  if (other >= 0 && other != self) return SiteNameCheck::Duplicate;
  return SiteNameCheck::Ok;
}

std::string SiteNameMessage(SiteNameCheck check) {
  switch (check) {
    case SiteNameCheck::Duplicate:
      return util::chooseText(RU("Такое название уже существует!"), "Already exists!");
    case SiteNameCheck::Unsafe:
      return util::chooseText(RU("Недопустимое название!"), "Invalid name!");
    default:
      return "";
  }
}

int FindSite(const store::ProgramData& data, const std::string& name) {
  // Deleted slots have empty names, so this early return keeps them from ever matching. The
  // comparison is exact and case-sensitive.
  if (name.empty()) return -1;
  for (size_t i = 0; i < data.sites.size(); ++i)
    if (data.sites[i].name == name) return static_cast<int>(i);
  return -1;
}

int AddSite(store::ProgramData& data, const std::string& typed) {
  if (CheckSiteName(data, typed) != SiteNameCheck::Ok) return -1;
  const std::string name = TrimSiteName(typed);
  store::TAccounts site;
  site.name = name;
  site.domain = util::LowerCase(name);
  site.readInterval = util::BigTime{};  // all months
  // The first profile in use wins; when none is in use, hostingIndex keeps its default.
  for (size_t i = 0; i < data.hostingProfiles.size(); ++i)
    if (data.hostingProfiles[i].inUse) {
      site.hostingIndex = static_cast<int32_t>(i);
      break;
    }
  data.sites.push_back(std::move(site));
  const auto index = static_cast<int32_t>(data.sites.size() - 1);
  data.siteOrder.push_back(index);
  return index;
}

int AddLogFiles(store::TAccounts& site, const std::vector<std::string>& paths) {
  int added = 0;
  for (const std::string& given : paths) {
    std::error_code ec;
    // Making each path absolute and lexically normal lets different spellings of one file compare
    // equal. A path that cannot be made absolute is skipped.
    std::string path = std::filesystem::absolute(given, ec).lexically_normal().string();
    if (ec || path.empty()) continue;
    bool present = false;
    // Entries appended earlier in this loop are already in logFiles, so a path given twice is
    // added once.
    for (const store::TLogFile2& e : site.logFiles) present = present || e.path == path;
    if (present) continue;
    store::TLogFile2 entry;
    entry.path = std::move(path);
    entry.active = 1;
    site.logFiles.push_back(std::move(entry));
    ++added;
  }
  SortLogFile2(site.logFiles, true);
  return added;
}

LogOptions LogOptionsFromSettings(const store::ProgramData& data, const std::string& logFolder,
                                  const CountryTable* countries) {
  LogOptions o;
  o.logFolder = logFolder;
  o.smartCounter = data.settings[store::kSetSmartCounter].on != 0;
  o.noRobotCounter = data.settings[store::kSetNoBotCounter].on != 0;
  o.hideSmallPictures = data.settings[store::kSetHideSmallImages].on != 0;
  o.smallPictureBytes = data.settings[store::kSetHideSmallImages].value;
  o.countries = countries;
  // The unpack options are computed once here and held by value in the lambda, so later changes to
  // the settings do not reach these options.
  o.unpack = [u = UnpackOptionsFromSettings(data)](const std::string& path, const std::string& folder) {
    return UnPackFile(path, folder, u);
  };
  return o;
}

}  // namespace vondrel::logs
