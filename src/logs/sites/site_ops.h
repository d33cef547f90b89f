// Site and log-file catalogue operations behind the site dialog, the
// log-file window and the command-line tool, without any window. Texts are
// cp1251. Interface thread (or any thread that owns the tables).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "logs/classify/country.h"
#include "logs/db/log_process.h"
#include "store/data_file.h"

namespace vondrel::logs {

enum class SiteNameCheck {
  Ok,
  Empty,      // the dialog shows nothing and keeps "Ok" disabled
  Duplicate,  // the name of another site
  Unsafe,     // would leave the log folder as a folder name ("/", ".", "..")
};

// The longest name a folder may have, in bytes of its UTF-8 form.
constexpr size_t kMaxSiteNameBytes = 255;
// The name without leading and trailing spaces; every rule below and every
// store of a name takes it trimmed.
std::string TrimSiteName(std::string_view name);
// The name rule of the site dialog and `site add`, on the trimmed name: not
// empty and not the name of another site than `self` (-1 for a new site).
// Names that cannot be a list line or a folder of their own under the log
// folder (control characters, "/", "." or "..", more than 255 bytes as
// UTF-8) are Unsafe ("Invalid name!").
SiteNameCheck CheckSiteName(const store::ProgramData& data, const std::string& name, int self = -1);
// The text shown for a refused name: "Такое название уже существует!" /
// "Already exists!" for a duplicate; "" for Ok and Empty.
std::string SiteNameMessage(SiteNameCheck check);

// Index of the site (in use) with exactly this name, -1 when none.
int FindSite(const store::ProgramData& data, const std::string& name);

// The dialog's "Ok" for a new site: appends it with the first hosting
// profile in use (-1 when none), an empty month catalogue and a read
// interval covering all months, and adds it at the end of the site order.
// The name is stored trimmed. Returns its index, or -1 when CheckSiteName
// refuses the name.
int AddSite(store::ProgramData& data, const std::string& name);

// The log-file window's "Add": each path is made absolute; a path not yet in
// the catalogue is appended as active with date 0; then the catalogue is
// refreshed and sorted. Returns how many entries were added.
int AddLogFiles(store::TAccounts& site, const std::vector<std::string>& paths);

// The processing options from the settings table, with the configured
// unpacker for gzip-compressed logs; logFolder ends with "/".
// countries may be null (every country unknown).
LogOptions LogOptionsFromSettings(const store::ProgramData& data, const std::string& logFolder,
                                  const CountryTable* countries);

}  // namespace vondrel::logs
