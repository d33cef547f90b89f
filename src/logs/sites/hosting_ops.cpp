/*
 * Keeps hosting profiles in a slot vector where `inUse` marks the live entries. GetHost finds a
 * live profile by name, and NewHostingProfile fills in the template. AddHosting refuses an empty
 * or taken name, then reuses the first free slot before it grows the vector.
 */
#include "logs/sites/hosting_ops.h"

namespace vondrel::logs {

int GetHost(const store::ProgramData& data, const std::string& name) {
  for (size_t i = 0; i < data.hostingProfiles.size(); ++i)
    if (data.hostingProfiles[i].inUse && data.hostingProfiles[i].name == name) return static_cast<int>(i);
  return -1;
}

store::TDownloads NewHostingProfile(const std::string& name) {
  store::TDownloads p;
  p.name = name;
  p.directory = "logs";
  p.files = "%site%";
  p.url = "http://%host%:2082/getaccesslog/accesslog_%site%_";
  return p;
}

int AddHosting(store::ProgramData& data, store::TDownloads profile) {
  // Only profiles in use count here, so a freed slot's old name can be taken again.
  if (profile.name.empty() || GetHost(data, profile.name) >= 0) return -1;
  profile.inUse = 1;
  for (size_t i = 0; i < data.hostingProfiles.size(); ++i)
    if (!data.hostingProfiles[i].inUse) {
      data.hostingProfiles[i] = std::move(profile);
      return static_cast<int>(i);
    }
  data.hostingProfiles.push_back(std::move(profile));
  return static_cast<int>(data.hostingProfiles.size() - 1);
}

}  // namespace vondrel::logs
