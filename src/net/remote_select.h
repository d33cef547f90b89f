// Which files of an FTP listing a download run takes, and which old ones it
// may delete on the server. Pure functions over the site's catalogues; any
// thread that owns the site record.
#pragma once
#include <string>
#include <string_view>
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

// The catalogue holds a file of this name: the name less its extension is
// an entry's file name, or that file name less its extension.
bool KnownLogFile(const store::TAccounts& site, std::string_view name);

// The catalogue holds this very file: an entry of a matching name (as
// above) that was downloaded at this size.
bool HeldLocally(const store::TAccounts& site, std::string_view name, int64_t size);

// The remote list of a listing: every safe file whose name begins with
// `prefix` (all when it is empty), as path = name, fileSize = remoteSize =
// size, date. `active` (to download) is set unless the catalogue knows the
// name and has it with the same remoteSize, or the file's month is a closed
// month of the month catalogue. Newest first. The catalogue is indexed once,
// so a long listing against a long catalogue stays linear.
std::vector<store::TLogFile2> SelectRemoteFiles(const std::vector<RemoteFile>& listed, std::string_view prefix,
                                                const store::TAccounts& site);

// A remote file dated before the month that lies `months` months before the
// month of `today`.
bool OldRemoteFile(double date, double today, int months);

}  // namespace vondrel::net
