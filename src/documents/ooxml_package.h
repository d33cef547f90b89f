// An Office Open XML package held as its parts in memory: read from an
// unpacked template (the shared parts of its kind, then its own), written as
// one zip file. Any thread; nothing is shared between calls.
#pragma once
#include <string>
#include <vector>

#include "util/status.h"

namespace vondrel::documents {

struct PackagePart {
  std::string name;   // the part's path inside the package, "/"-separated ("word/document.xml")
  std::string bytes;
};

struct Package {
  std::vector<PackagePart> parts;
  // The part named `name`, nullptr when there is none.
  PackagePart* Find(const std::string& name);
};

// Every file under `commonDir`, then every file under `templateDir` (which
// replaces a common part of the same name). Fails, naming the folder or
// file, when `templateDir` is missing or a file cannot be read or is larger
// than 32 MB; `out` is then empty.
util::Status ReadPackage(const std::string& commonDir, const std::string& templateDir, Package& out);

// The package zipped ("[Content_Types].xml" first) and written as `path`
// through a temporary file beside it and a rename: on failure nothing is
// left under `path` that was not there before.
util::Status WritePackage(const Package& package, const std::string& path);

// The parts of the zip file `path` (for tests and for reading a stored
// document back). Fails on a damaged archive or a part larger than 32 MB.
util::Status ReadZip(const std::string& path, Package& out);

}  // namespace vondrel::documents
