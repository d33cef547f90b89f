// Which links taken from logs the program hands to the desktop's opener.
// Referers and requested links are written by any web client, so only web
// links are opened; anything else (file:, javascript:, a program's own
// scheme, a path) is shown but not opened. Pure functions; any thread.
#pragma once
#include <string>
#include <string_view>

namespace vondrel::util {

// True for an "http://" or "https://" link (scheme in any case) with a host
// part and no control characters or spaces.
bool IsWebLink(std::string_view link);

// The status-line text for a link that was not opened (cp1251, the link cut
// to 200 bytes): "Not a web link, not opened: <link>" or its Russian form.
std::string LinkNotOpenedText(std::string_view link);

}  // namespace vondrel::util
