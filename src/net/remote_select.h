// Which files of an FTP listing a download run takes, and which old ones it
// may delete on the server. Pure functions over the site's catalogues; any
// thread that owns the site record.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "net/ftp_list.h"
#include "store/records.h"

namespace vondrel::net {

// Longest listed name taken: the file system's NAME_MAX (255 bytes) less
// what unpacking adds to a name (UnpackedName's "-xxxxxxxx.log", and ".gz"
// for the external unpacker), so every file made from it fits.
constexpr size_t kMaxRemoteNameBytes = 255 - 16;

// A listed name that may become a file of the site folder: not empty, not
// "." or "..", no "/" and no control characters (it also goes into FTP
// commands), at most kMaxRemoteNameBytes long, and neither it nor its name
// less ".gz" ends in ".dat" (the month files live beside the logs).
bool SafeRemoteName(std::string_view name);

// The names the site's log-file catalogue answers to, indexed once: an
// entry answers to its file name, that name less its extension, and the
// source name of an unpacked file. Views into the catalogue: valid while it
// is not changed.
class CatalogueNames {
 public:
  explicit CatalogueNames(const store::TAccounts& site);
  // The catalogue holds a file of this name: the name less its extension is
  // one an entry answers to.
  bool Known(std::string_view name) const;
  // The catalogue holds this very file: an entry of a matching name (as
  // above) that was downloaded at this size.
  bool Held(std::string_view name, int64_t size) const;

 private:
  std::unordered_multimap<std::string_view, int64_t> names_;  // name -> remoteSize
};

// The remote list of a listing: every safe file whose name begins with
// `prefix` (all when it is empty), as path = name, fileSize = remoteSize =
// size, date. `active` (to download) is set unless the catalogue knows the
// name and has it with the same remoteSize, or the file's month is a closed
// month of the month catalogue. Newest first. The catalogue is indexed once
// (CatalogueNames), so a long listing against a long catalogue stays linear.
std::vector<store::TLogFile2> SelectRemoteFiles(const std::vector<RemoteFile>& listed, std::string_view prefix,
                                                const store::TAccounts& site);

// A remote file dated before the month that lies `months` months before the
// month of `today`.
bool OldRemoteFile(double date, double today, int months);

}  // namespace vondrel::net
