// Copying the files of one folder that match a mask into another, with the
// progress shown through the Ui port. Used by backup and restore.
// Interface thread (it blocks while copying); paths are native bytes.
#pragma once
#include <string>
#include <vector>

#include "core/file_ops.h"
#include "util/ui.h"

namespace vondrel::core {

// The folder path with a final "/" unless it is empty.
inline std::string AddDirEnd(const std::string& path) { return WithTrailingSlash(path); }

enum class CopyMode {
  // Each file replaces its namesake in the target as soon as its copy is
  // complete; a failed file is reported and the others still go.
  EachFile,
  // Every file is first copied beside its target under a temporary name;
  // only when all are complete are they renamed over the targets. The first
  // failure stops the copying and removes the temporary copies, leaving the
  // target as it was.
  AllOrNothing,
};

struct CopyOutcome {
  int files = 0;   // matching files visited, copied or not
  int failed = 0;  // files not copied (and an unreadable source folder)
  // Names (in source) that now replace their namesakes in the target.
  std::vector<std::string> replaced;
};

// Copies every regular file of `source` whose name matches `mask` (shell
// wildcards, letter case ignored) into `target`, overwriting files of the
// same name; with an empty target it only counts. Links and other
// non-regular entries are never followed nor copied. Copies are created 0600
// and synced before they take a file's name, so a name always holds a whole
// file. Each failure shows "File copy error: " + name with the reason (the
// path that failed and the errno text) on the next line. The bar runs over the
// sum of the file sizes (at least 1) and ends, with the status line cleared,
// on every path.
CopyOutcome CopyFiles(util::Ui& ui, const std::string& source, const std::string& target,
                      const std::string& mask, CopyMode mode = CopyMode::EachFile);

}  // namespace vondrel::core
