// Unpacking of gzip-compressed access logs: by zlib, or by an external
// unpacker that the user configured (run without a shell). Any thread; the
// caller owns the files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "store/data_file.h"

namespace vondrel::logs {

// The file is longer than 3 bytes and begins with the gzip magic 1F 8B.
bool CheckGZip(const std::string& path);

struct UnpackOptions {
  bool external = false;  // use the program below when it exists
  std::string program;    // a path, or a name looked up in PATH
  std::string params;     // split into arguments; "%file%" becomes the packed file
};

// The unpacker settings ("Use external utility to unpack log files").
UnpackOptions UnpackOptionsFromSettings(const store::ProgramData& data);

enum : uint8_t { kNotPacked = 0, kUnpacked = 1, kUnpackFailed = 255 };

struct UnpackResult {
  uint8_t result = kNotPacked;
  std::string outPath;  // the unpacked file (kUnpacked), the packed one (kUnpackFailed)
};

// Unpacks `path` into `folder` (with its trailing "/") as the file name of
// `path` less a final ".gz". Not gzip: kNotPacked, nothing done. The zlib
// path writes a temporary file and renames it, so a failure never leaves a
// half-written log in place of a good one; the packed file stays. The
// external unpacker works on the packed file in `folder` (copied there
// first when it lies elsewhere, renamed to end in ".gz" when it does not)
// and, like gzip, usually removes it. When the configured program does not
// exist the zlib path is used.
UnpackResult UnPackFile(const std::string& path, const std::string& folder, const UnpackOptions& options);

// The external unpacker's arguments: `params` split at blanks outside
// double quotes (the quotes removed), "%file%" replaced inside each.
std::vector<std::string> UnpackerArguments(const std::string& params, const std::string& file);

}  // namespace vondrel::logs
