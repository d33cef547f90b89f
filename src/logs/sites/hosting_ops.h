// Hosting profiles without the settings dialog: lookup by name, a new
// profile from the template, attaching a profile to a site. Texts are cp1251.
// Interface thread (or any thread that owns the tables).
#pragma once
#include <string>

#include "store/data_file.h"

namespace vondrel::logs {

// Index of the profile in use with this name, -1 when none.
int GetHost(const store::ProgramData& data, const std::string& name);

// The template of a new profile: directory "logs", files "%site%", the
// control-panel link on port 2082, everything else empty.
store::TDownloads NewHostingProfile(const std::string& name);

// Stores the profile (marked in use) in the first free slot or at the end.
// -1 when its name is empty or already the name of a profile in use.
int AddHosting(store::ProgramData& data, store::TDownloads profile);

}  // namespace vondrel::logs
