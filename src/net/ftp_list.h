// Reading an FTP directory listing (the reply to LIST). The text comes from
// the server: every field is checked, lines that cannot be read are skipped.
// Pure functions; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::net {

struct RemoteFile {
  std::string name;
  int64_t size = 0;
  double date = 0;  // the modification day (whole days), 0 when unknown
};

// The regular files of a Unix ("-rw-r--r-- 1 u g 1234 Mar 15 10:00 name")
// or DOS ("03-15-24  10:00AM  1234 name") listing, in listed order.
// Directories and links are left out. A Unix date without a year is taken
// in the year that puts it no later than `today` (a day count) plus a day.
std::vector<RemoteFile> ParseFtpList(std::string_view listing, double today);

}  // namespace vondrel::net
