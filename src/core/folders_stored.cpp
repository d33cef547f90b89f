/*
 * Converts the path fields of ProgramData between absolute form and data-folder-relative form by
 * running one transform over every folder entry after index 0 and over each site's logFiles and
 * logBases paths. StoredPathsScope makes the paths relative in its constructor and absolute again
 * in its destructor. A save placed between the two writes the relative form, and the tables return
 * to absolute form afterwards, even when the save returns early.
 */
#include "core/folders_stored.h"

#include "core/folders.h"

namespace vondrel::core {
namespace {

template <typename Change>
void EachStoredPath(store::ProgramData& data, Change change) {
  // Index 0 is the registry's; the Data file keeps 1..8.
  for (size_t i = 1; i < data.folders.size(); ++i) data.folders[i] = change(data.folders[i]);
  for (store::TAccounts& site : data.sites) {
    for (store::TLogFile2& f : site.logFiles) f.path = change(f.path);
    for (store::TLogFile2& f : site.logBases) f.path = change(f.path);
  }
}

}  // namespace

void ResolveStoredPaths(store::ProgramData& data, const std::string& dataFolder) {
  EachStoredPath(data, [&](const std::string& p) { return ResolvedPath(p, dataFolder); });
}

StoredPathsScope::StoredPathsScope(store::ProgramData& data, const std::string& dataFolder)
    : data_(data), dataFolder_(dataFolder) {
  EachStoredPath(data_, [&](const std::string& p) { return StoredPath(p, dataFolder_); });
}

// Uses the same copied data folder as the constructor, so the round trip restores the paths it
// changed.
StoredPathsScope::~StoredPathsScope() { ResolveStoredPaths(data_, dataFolder_); }

}  // namespace vondrel::core
