// Arbitrary bytes as an FTP listing, then as a remote list against a site:
// no crash, every file read has a name, a size in range and a real day, and
// no selected name can leave the site folder.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/ftp_list.h"
#include "net/remote_select.h"
#include "util/dates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vondrel;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double today = util::EncodeDate(2024, 3, 15);
  const std::vector<net::RemoteFile> files = net::ParseFtpList(text, today);
  for (const net::RemoteFile& f : files) {
    if (f.name.empty() || f.size < 0 || f.date < util::EncodeDate(1900, 1, 1) || f.date > util::EncodeDate(10000, 1, 1))
      std::abort();
  }
  store::TAccounts site;
  site.logFiles.resize(1);
  site.logFiles[0].path = "/log/site/access.log";
  for (const store::TLogFile2& e : net::SelectRemoteFiles(files, "", site))
    if (e.path.find('/') != std::string::npos || e.path == ".." || e.path.ends_with(".dat")) std::abort();
  return 0;
}
