#include "core/passwords.h"

#include <filesystem>

#include "util/cp1251.h"

namespace vondrel::core {
namespace {

constexpr char kHosting[] = "hosting";

bool IsMarker(const std::string& s) { return s == store::kKeyringMarker; }

}  // namespace

store::SecretKey HostingSecretKey(const std::string& dataFolder, size_t index, const std::string& name) {
  std::error_code ec;
  std::string folder = std::filesystem::weakly_canonical(dataFolder, ec).string();
  if (ec || folder.empty()) folder = std::filesystem::path(dataFolder).lexically_normal().string();
  if (folder.back() != '/') folder += '/';
  return {kHosting, folder, static_cast<int32_t>(index), "Vondrel hosting " + util::Cp1251ToUtf8(name)};
}

std::vector<std::string> PasswordKeeper::Fetch(store::ProgramData& data, const std::string& dataFolder) {
  std::vector<std::string> missing;
  known_.clear();
  unresolved_.clear();
  bool any = false;
  for (const store::TDownloads& p : data.hostingProfiles) any = any || IsMarker(p.password);
  if (!any) return missing;
  const bool keyring = secrets_.Available();
  for (size_t i = 0; i < data.hostingProfiles.size(); ++i) {
    store::TDownloads& p = data.hostingProfiles[i];
    if (!IsMarker(p.password)) continue;
    const auto slot = static_cast<int32_t>(i);
    if (keyring && secrets_.Lookup(HostingSecretKey(dataFolder, i, p.name), p.password)) {
      known_[slot] = {p.name, p.password};
      continue;
    }
    p.password.clear();
    unresolved_.insert(slot);
    if (p.inUse) missing.push_back(p.name);
  }
  return missing;
}

PasswordsScope::PasswordsScope(PasswordKeeper& keeper, store::ProgramData& data, const std::string& dataFolder)
    : data_(data) {
  store::SecretStore& secrets = keeper.secrets_;
  std::vector<store::TDownloads>& profiles = data.hostingProfiles;
  // Ask the bus only when there is something to keep or to clean up.
  bool work = !keeper.known_.empty() || !keeper.unresolved_.empty();
  for (const store::TDownloads& p : profiles) work = work || (p.inUse && !p.password.empty());
  if (!work) return;
  const bool keyring = secrets.Available();
  auto toFile = [&](size_t i, std::string stored) {
    plain_.emplace_back(i, std::move(profiles[i].password));
    profiles[i].password = std::move(stored);
  };
  for (size_t i = 0; i < profiles.size(); ++i) {
    store::TDownloads& p = profiles[i];
    const auto slot = static_cast<int32_t>(i);
    const store::SecretKey key = HostingSecretKey(dataFolder, i, p.name);
    const bool keep = p.inUse && !p.password.empty();
    if (!keep) {
      // A password never found stays a marker until the keyring can settle it.
      if (keeper.unresolved_.count(slot) && p.password.empty()) {
        if (keyring && !p.inUse && secrets.Remove(key)) keeper.unresolved_.erase(slot);
        else toFile(i, std::string(store::kKeyringMarker));
        continue;
      }
      if (keyring && keeper.known_.count(slot) && secrets.Remove(key)) keeper.known_.erase(slot);
      // A deleted profile's password leaves the file too once a keyring is in use.
      if (keyring && !p.inUse && !p.password.empty()) toFile(i, "");
      continue;
    }
    const auto known = keeper.known_.find(slot);
    const bool stored = keyring && ((known != keeper.known_.end() && known->second == std::pair(p.name, p.password)) ||
                                    secrets.Store(key, p.password));
    if (!stored) {
      place_ = PasswordPlace::DataFile;
      continue;
    }
    keeper.known_[slot] = {p.name, p.password};
    keeper.unresolved_.erase(slot);
    if (place_ == PasswordPlace::None) place_ = PasswordPlace::Keyring;
    toFile(i, std::string(store::kKeyringMarker));
  }
}

PasswordsScope::~PasswordsScope() {
  for (auto& [i, password] : plain_)
    if (i < data_.hostingProfiles.size()) data_.hostingProfiles[i].password = std::move(password);
}

std::string PasswordsInDataFileNote(const std::string& dataFilePath) {
  return "hosting passwords are kept scrambled in " + dataFilePath +
         " (readable by its owner only): no Secret Service answered";
}

}  // namespace vondrel::core
