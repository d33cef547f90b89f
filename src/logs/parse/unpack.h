// Unpacking of gzip-compressed access logs: by zlib, or by an external
// unpacker that the user configured (run without a shell). Any thread; the
// caller owns the files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_file.h"

namespace vondrel::logs {

// The file is longer than 3 bytes and begins with the gzip magic 1F 8B.
bool CheckGZip(const std::string& path);

// The largest unpacked log by default (the setting "unpacked log at most").
inline constexpr int64_t kDefaultUnpackLimit = int64_t{20} << 30;
// Free space an unpacking leaves in its folder for the month files.
inline constexpr int64_t kMonthFilesReserve = int64_t{256} << 20;

struct UnpackOptions {
  bool external = false;  // use the program below when it exists
  std::string program;    // a path, or a name looked up in PATH
  std::string params;     // split into arguments; "%file%" becomes the packed file
  int64_t maxBytes = kDefaultUnpackLimit;     // the largest unpacked log
  int64_t reserveBytes = kMonthFilesReserve;  // free space left in the folder
};

// The unpacker settings ("Use external utility to unpack log files", the
// limit of an unpacked log).
UnpackOptions UnpackOptionsFromSettings(const store::ProgramData& data);

enum : uint8_t { kNotPacked = 0, kUnpacked = 1, kUnpackDamaged = 2, kUnpackFailed = 255 };

struct UnpackResult {
  uint8_t result = kNotPacked;
  // The unpacked file (kUnpacked, kUnpackDamaged), the packed one
  // (kUnpackFailed), `path` (kNotPacked).
  std::string outPath;
  std::string reason;  // kUnpackFailed: why, when it is known (a size limit)
};

// The file name the unpacked copy of `path` gets: its name less a final
// ".gz", "-", 8 hex digits of a hash of its absolute path, and ".log"
// ("access.log.gz" -> "access.log-1f3a09c2.log"). Logs of one name from
// different folders get different names, no name ends in ".dat" like a
// month file, and the same source always gets the same name.
std::string UnpackedName(const std::string& path);
// The source's name less ".gz" when fileName has the form UnpackedName
// gives ("access.log-1f3a09c2.log" -> "access.log"), else "".
std::string_view UnpackedSourceName(std::string_view fileName);

// The most bytes an unpacked log may have in folder: options.maxBytes, and
// never more than the folder's free space less options.reserveBytes (not
// below 0). byFreeSpace tells which of them set it.
struct UnpackLimit {
  int64_t bytes = 0;
  bool byFreeSpace = false;
};
UnpackLimit UnpackLimitFor(const UnpackOptions& options, const std::string& folder);

// Unpacks `path` into `folder` (with its trailing "/") as UnpackedName(path).
// Not gzip: kNotPacked, nothing done.
//
// The zlib path writes a part file beside and renames it, so a failure
// never leaves a half-written log in place of a good one; the packed file
// stays. A damaged archive (cut short, or corrupt from some point on) keeps
// the whole lines that decompress before the damage, without the partial
// line at the cut: kUnpackDamaged. When nothing readable precedes the
// damage: kUnpackFailed. An unpacked log that would exceed the limit
// (UnpackLimitFor) stops the unpacking: the part file is removed and the
// result is kUnpackFailed with the reason.
//
// The external unpacker works on the packed file in `folder` (copied there
// first when it lies elsewhere, renamed to UnpackedName(path) + ".gz") and,
// like gzip, usually removes it; it writes under a file-size limit of the
// same size (the output is removed when it reaches it). A damaged archive
// fails with it as the program decides. When the configured program does
// not exist the zlib path is used. Any thread.
UnpackResult UnPackFile(const std::string& path, const std::string& folder, const UnpackOptions& options);

// What a caller tells the user about an unpacking of `source` (both
// languages): "Unpack Error: <source>" with the reason when there is one,
// "Damaged archive, the readable part was used: <source>", or "" when it
// went well or there was nothing to unpack.
std::string UnpackMessage(const UnpackResult& r, const std::string& source);

// The external unpacker's arguments: `params` split at blanks outside
// double quotes (the quotes removed), "%file%" replaced inside each.
std::vector<std::string> UnpackerArguments(const std::string& params, const std::string& file);

}  // namespace vondrel::logs
