// Small file-system helpers for start-up: whole-file read and replace, folder
// creation with parents. Paths are native (UTF-8) bytes. Any thread.
#pragma once
#include <string>

#include "store/file_io.h"
#include "util/status.h"

namespace vondrel::core {

// The path with a trailing "/" added when missing ("" stays "").
std::string WithTrailingSlash(const std::string& path);

// Creates the folder and every missing parent, each new one with `mode`.
// Ok when the path is (now) a folder; else the reason names the first
// component that could not be made (or the path, when it is no folder).
util::Status MakeFolders(const std::string& path, unsigned mode);
bool IsFolder(const std::string& path);
// True when anything (file, folder, link) has that name.
bool PathExists(const std::string& path);
// FileExists is true for regular files only.
using store::FileExists;
using store::ReadWholeFile;
// Writes `bytes` to a new file beside `path`, syncs it and renames it over
// `path`, so a reader sees the old or the new content, never a part. The
// reason of a failure names `path`.
util::Status ReplaceFile(const std::string& path, const std::string& bytes, unsigned mode);

}  // namespace vondrel::core
