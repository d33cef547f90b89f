// The program's one per-user value store ("registry"): the key
// "Software\Vondrel" kept as an INI section in
// $XDG_CONFIG_HOME/Vondrel/Vondrel.ini (XDG_CONFIG_HOME defaults to ~/.config).
// Values are stored as given (bytes). Interface thread.
#pragma once
#include <string>

namespace vondrel::core {

// The INI file path from the environment at the time of the call; "" when
// neither an absolute XDG_CONFIG_HOME nor HOME is set.
std::string RegistryFilePath();

// The value, or "" when the file, the key or the value is missing.
std::string ReadRegistry(const std::string& name);
// Creates the file (and its folder, owner-only) when missing; false when the
// value cannot be stored (no path, a line break in it, a write error).
bool WriteRegistry(const std::string& name, const std::string& value);

// The same against an explicit file.
std::string ReadRegistryFile(const std::string& file, const std::string& name);
bool WriteRegistryFile(const std::string& file, const std::string& name, const std::string& value);

}  // namespace vondrel::core
