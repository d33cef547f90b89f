// The two catalogues of a site (its log files and its month files), both
// lists of TLogFile2 kept newest first. Any thread that owns the site record.
#pragma once
#include <string>
#include <vector>

#include "store/records.h"

namespace vondrel::logs {

using store::TLogFile2;

// Removes empty entries and duplicate paths (the last occurrence stays).
// With refresh, first re-points a missing "x.txt" entry to "x" in the same
// folder when that file exists, takes fileSize from the disk (0 for a missing
// file) and, when date is 0, the file's modification date. Finally sorts by
// date, newest first (entries of equal date keep their order).
void SortLogFile2(std::vector<TLogFile2>& catalogue, bool refresh);

// The file's modification time as a local day count; 0 when it has none.
double FileModificationDate(const std::string& path);

}  // namespace vondrel::logs
