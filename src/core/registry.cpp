/*
 * Reads and writes single values in the Software\Vondrel section of a per-user INI file. The path
 * is rebuilt from XDG_CONFIG_HOME or HOME on each call. A write reads the whole file, changes one
 * value, then replaces the file with mode 0600 after creating its folder with mode 0700.
 */
#include "core/registry.h"

#include <cstdlib>

#include "core/file_ops.h"
#include "core/ini_file.h"

namespace vondrel::core {
namespace {

constexpr const char* kKey = "Software\\Vondrel";

std::string ParentOf(const std::string& file) {
  size_t slash = file.rfind('/');
  // "/x/Vondrel.ini" gives "/x/"; a path without a slash gives "".
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

}  // namespace

std::string RegistryFilePath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = WithTrailingSlash(home) + ".config";
  }
  return WithTrailingSlash(base) + "Vondrel/Vondrel.ini";
}

std::string ReadRegistryFile(const std::string& file, const std::string& name) {
  std::string text;
  if (file.empty() || !ReadWholeFile(file, text)) return {};
  IniFile ini;
  ini.Parse(text);
  // A missing section or key reads as an empty string.
  return ini.Get(kKey, name).value_or(std::string());
}

bool WriteRegistryFile(const std::string& file, const std::string& name, const std::string& value) {
  if (file.empty() || !MakeFolders(ParentOf(file), 0700)) return false;
  std::string text;
  IniFile ini;
  // An unreadable or missing file leaves the INI empty, so the written file then holds only this
  // value.
  if (ReadWholeFile(file, text)) ini.Parse(text);
  if (!ini.Set(kKey, name, value)) return false;
  return ReplaceFile(file, ini.Format(), 0600).ok();
}

std::string ReadRegistry(const std::string& name) { return ReadRegistryFile(RegistryFilePath(), name); }

bool WriteRegistry(const std::string& name, const std::string& value) {
  return WriteRegistryFile(RegistryFilePath(), name, value);
}

}  // namespace vondrel::core
