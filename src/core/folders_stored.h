// The paths of the Data file in their stored form: the folders 1..8 and the
// paths of every site's log-file and month-file catalogues are kept relative
// to the data folder when they lie inside it, so a copied or moved data folder
// works on its own files. In memory every path is absolute. Interface thread
// (the tables belong to the main window or the command).
#pragma once
#include <string>

#include "store/data_file.h"

namespace vondrel::core {

// After loading: relative paths are resolved against the data folder;
// absolute ones (every Data file written before) stay as they are.
void ResolveStoredPaths(store::ProgramData& data, const std::string& dataFolder);

// For the time of one save: the paths inside the data folder are relative
// while the object lives and absolute again afterwards.
class StoredPathsScope {
 public:
  StoredPathsScope(store::ProgramData& data, const std::string& dataFolder);
  ~StoredPathsScope();
  StoredPathsScope(const StoredPathsScope&) = delete;
  StoredPathsScope& operator=(const StoredPathsScope&) = delete;

 private:
  store::ProgramData& data_;
  std::string dataFolder_;
};

}  // namespace vondrel::core
