/*
 * Computes the program's folder paths from a ProgramEnvironment and, for the log and backup
 * folders, from the data folder in use. FromSystem reads the environment once; the other functions
 * work only on strings, except SameFolder and ProgramFileFolder, which consult the file system.
 * Folder results that are not "" end in "/" through WithTrailingSlash, so they can be compared and
 * joined directly. StoredPath and ResolvedPath undo each other for paths inside the data folder.
 */
#include "core/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/file_ops.h"

namespace vondrel::core {
namespace {

// Relative to the program folder; Normal collapses the "..", so "/opt/v/bin/" plus this becomes
// "/opt/v/share/vondrel/".
constexpr const char* kShareFolder = "../share/vondrel/";

std::string VondrelHome(const ProgramEnvironment& env) { return WithTrailingSlash(env.dataHome) + "Vondrel/"; }

// The lexical normal form with the trailing "/" kept where there was one.
std::string Normal(const std::string& path) {
  std::string n = std::filesystem::path(path).lexically_normal().string();
  // Puts back a trailing "/" that the input had but normalisation dropped; the n.empty() test
  // keeps back() off an empty string.
  if (!path.empty() && path.back() == '/' && (n.empty() || n.back() != '/')) n += '/';
  return n;
}

}  // namespace

std::string XdgDataHome(const char* xdgDataHome, const char* home) {
  // Only an absolute value counts, so "" and "relative/share" fall through to HOME; ("",
  // "/home/u/") gives "/home/u/.local/share/".
  if (xdgDataHome && xdgDataHome[0] == '/') return WithTrailingSlash(xdgDataHome);
  if (home && home[0] == '/') return WithTrailingSlash(home) + ".local/share/";
  return {};
}

ProgramEnvironment ProgramEnvironment::FromSystem() {
  ProgramEnvironment env;
  std::error_code ec;
  // When the executable link cannot be read, the current folder is used; when that also fails, the
  // path is empty and programFolder stays "".
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  env.programFolder = WithTrailingSlash(ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string());
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  env.systemTempFolder = WithTrailingSlash(ec ? std::string("/tmp") : tmp.string());
  env.dataHome = XdgDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  // The password database is asked only when neither variable gave an absolute path; dataHome can
  // still end up "".
  if (env.dataHome.empty()) {
    const passwd* pw = getpwuid(getuid());
    env.dataHome = XdgDataHome(nullptr, pw ? pw->pw_dir : nullptr);
  }
  return env;
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec1, ec2;
  auto pa = std::filesystem::weakly_canonical(a, ec1);
  auto pb = std::filesystem::weakly_canonical(b, ec2);
  // When canonicalisation fails, the raw strings are compared with a trailing "/", so "/d/Data"
  // and "/d/Data/" still match.
  if (ec1 || ec2) return WithTrailingSlash(a) == WithTrailingSlash(b);
  return WithTrailingSlash(pa.string()) == WithTrailingSlash(pb.string());
}

std::string DefaultFolder(int index, const ProgramEnvironment& env, const std::string& data) {
  const std::string home = VondrelHome(env);
  const std::string defaultData = home + "Data/";
  // Log and backup folders of a data folder other than the default live inside it.
  const std::string owner = data.empty() || SameFolder(data, defaultData) ? home : WithTrailingSlash(data);
  switch (index) {
    case dataFolder: return defaultData;
    case logFolder: return owner + "Log/";
    case backupFolder: return owner + "BackUp/";
    case tempFolder:
      if (SameFolder(env.systemTempFolder, env.programFolder)) return home + "TEMP/";
      return WithTrailingSlash(env.systemTempFolder) + "Vondrel/";
    default: return {};
  }
}

std::string ProgramFileFolder(const ProgramEnvironment& env, const std::string& name) {
  if (env.programFolder.empty()) return {};
  const std::string program = WithTrailingSlash(env.programFolder);
  // The share folder is tried first; the first readable name that is not a folder wins.
  for (const std::string& folder : {Normal(program + kShareFolder), program}) {
    const std::string path = folder + name;
    if (access(path.c_str(), R_OK) == 0 && !IsFolder(path)) return folder;
  }
  return {};
}

std::string StoredPath(const std::string& path, const std::string& data) {
  // Relative and empty paths are returned as given, as is any path when there is no data folder.
  if (path.empty() || data.empty() || path[0] != '/') return path;
  const std::string folder = WithTrailingSlash(Normal(data));
  const std::string p = Normal(path);
  if (WithTrailingSlash(p) == folder) return "./";
  // The prefix is compared against the folder with its "/", so "/d/DataX/Log/" is not taken as
  // inside "/d/Data/".
  if (p.size() > folder.size() && p.compare(0, folder.size(), folder) == 0) return p.substr(folder.size());
  return path;
}

std::string ResolvedPath(const std::string& stored, const std::string& data) {
  // Absolute paths written by earlier Data files stay as they are; "./" with "/copy/" normalises
  // to "/copy/".
  if (stored.empty() || stored[0] == '/' || data.empty()) return stored;
  return Normal(WithTrailingSlash(data) + stored);
}

}  // namespace vondrel::core
