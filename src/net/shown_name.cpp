/*
 * Builds a name's display form: cut to kShownNameBytes bytes, control bytes blanked, and "..."
 * appended when cut.
 */
#include "net/shown_name.h"

namespace vondrel::net {

std::string ShownName(std::string_view name) {
  std::string shown(name.substr(0, kShownNameBytes));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  if (name.size() > kShownNameBytes) shown += "...";
  return shown;
}

}  // namespace vondrel::net
