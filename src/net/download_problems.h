// What the user is told when a download run went wrong: the same texts for
// the command-line tool and the window. Pure; any thread.
#pragma once
#include <string>
#include <vector>

#include "net/load_log.h"

namespace vondrel::net {

// The failures of a download run of site `site` (both languages), one line
// each, every line naming the site: a refused login, an unreachable server,
// an unusable address or a dropped transfer, of the FTP server and of the
// log link, then the unpack errors. A cancelled run's own cancellation is
// not listed. Empty when nothing went wrong.
std::vector<std::string> DownloadProblems(const LoadLogResult& r, const std::string& site);

// The lines joined for one message box.
std::string JoinProblems(const std::vector<std::string>& lines);

}  // namespace vondrel::net
