/*
 * Decides which files of a parsed FTP listing to download and which are old enough to delete.
 * SafeRemoteName filters the listed names, and CatalogueNames indexes the site's log-file
 * catalogue once under several name forms. SelectRemoteFiles combines both with the month
 * catalogue to build the remote list and set each entry's active flag.
 */
#include "net/remote_select.h"

#include "logs/db/log_catalogue.h"
#include "logs/parse/unpack.h"
#include "util/dates.h"

namespace vondrel::net {
namespace {

// Drops only the last extension: "access.log.gz" gives "access.log", and a name without a dot
// stays whole.
std::string_view LessExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string_view FileName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Months are counted from year 0 so they compare across years; March 2024 is 2024*12+2 = 24290.
int MonthKey(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return p.year * 12 + p.month - 1;
}

bool EndsWithDat(std::string_view name) {
  if (name.size() < 4) return false;
  std::string_view end = name.substr(name.size() - 4);
  // OR-ing 0x20 lowers ASCII capitals, so ".DAT" matches as ".dat" does.
  return end[0] == '.' && (end[1] | 0x20) == 'd' && (end[2] | 0x20) == 'a' && (end[3] | 0x20) == 't';
}

// A month is closed when a month-catalogue entry of that month has active set.
bool ClosedMonth(const store::TAccounts& site, double date) {
  for (const store::TLogFile2& e : site.logBases)
    if (e.active && MonthKey(e.date) == MonthKey(date)) return true;
  return false;
}

}  // namespace

bool SafeRemoteName(std::string_view name) {
  if (name.empty() || name.size() > kMaxRemoteNameBytes || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  // Names are checked both as listed and without ".gz", so "x.dat.gz" and "...gz" are refused too.
  const std::string_view unpacked = name.ends_with(".gz") ? name.substr(0, name.size() - 3) : name;
  return !EndsWithDat(name) && !EndsWithDat(unpacked) && unpacked != "." && unpacked != "..";
}

CatalogueNames::CatalogueNames(const store::TAccounts& site) {
  names_.reserve(site.logFiles.size() * 2);
  for (const store::TLogFile2& e : site.logFiles) {
    const std::string_view file = FileName(e.path);
    const std::string_view keys[] = {file, LessExtension(file), logs::UnpackedSourceName(file)};
    for (size_t k = 0; k < 3; ++k) {
      bool again = false;
      // Skips a key equal to an earlier key of the same entry, so a name without an extension is
      // not indexed twice.
      for (size_t j = 0; j < k; ++j) again = again || keys[j] == keys[k];
      if (!again) names_.emplace(keys[k], e.remoteSize);
    }
  }
}

// Example: listed "access.log.gz" looks up "access.log", and listed "access.log" looks up
// "access", which the entry for "access.log" answers to.
bool CatalogueNames::Known(std::string_view name) const { return names_.contains(LessExtension(name)); }

bool CatalogueNames::Held(std::string_view name, int64_t size) const {
  const auto [first, last] = names_.equal_range(LessExtension(name));
  for (auto it = first; it != last; ++it)
    if (it->second == size) return true;
  return false;
}

std::vector<store::TLogFile2> SelectRemoteFiles(const std::vector<RemoteFile>& listed, std::string_view prefix,
                                                const store::TAccounts& site) {
  const CatalogueNames names(site);
  std::vector<store::TLogFile2> remote;
  for (const RemoteFile& f : listed) {
    if (!SafeRemoteName(f.name) || !std::string_view(f.name).starts_with(prefix)) continue;
    const bool isKnown = names.Known(f.name);
    const bool sameSize = isKnown && names.Held(f.name, f.size);
    store::TLogFile2 entry;
    entry.path = f.name;
    entry.fileSize = entry.remoteSize = f.size;
    entry.date = f.date;
    // An unknown name is always active, even in a closed month. A known name with a new size is
    // left out only when its month is closed.
    entry.active = !(isKnown && (sameSize || ClosedMonth(site, f.date)));
    remote.push_back(std::move(entry));
  }
  logs::SortLogFile2(remote, false);
  return remote;
}

bool OldRemoteFile(double date, double today, int months) {
  // Date 0 is never old. Example: with today in March 2024 and months 2 the limit is January 2024,
  // so December 2023 is old and January 1 is not.
  return date != 0 && MonthKey(date) < MonthKey(today) - months;
}

}  // namespace vondrel::net
