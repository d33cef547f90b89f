// File names as the download shows them in status texts and messages. A
// name comes from a server listing or is a path built from one, so it may be
// of any length and hold any byte. Pure; any thread.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vondrel::net {

// Longest name part a status text or message shows.
constexpr size_t kShownNameBytes = 200;

// `name` for a status text or message: cut to kShownNameBytes with "..."
// added when longer, control bytes shown as blanks.
std::string ShownName(std::string_view name);

}  // namespace vondrel::net
