// Opening links that come from log data (referers, requests, whois links
// built with a logged host). Interface thread.
#pragma once
#include <string>

#include "util/ui.h"

namespace vondrel::app {

// A web link (util::IsWebLink) goes to the desktop's opener (true); any
// other link is not opened and the status line says so (false).
bool OpenLogLink(util::Ui& ui, const std::string& link);

}  // namespace vondrel::app
