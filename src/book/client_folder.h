// Client folders on disk: the folder name made from a client's name so that
// it stays inside the client-folders path. Pure; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vondrel::book {

// The longest folder name made, in bytes.
constexpr size_t kClientFolderNameMax = 100;

// `name` as one safe path component: every separator, reserved file-name
// character and control character becomes '_', spaces and dots at both
// ends are dropped (so "." and ".." vanish), cut to kClientFolderNameMax.
// "" when nothing is left.
std::string SafeFolderName(std::string_view name);

}  // namespace vondrel::book
