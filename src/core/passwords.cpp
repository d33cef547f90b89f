/*
 * Moves hosting and mail-account passwords between the Data file's tables and the keyring.
 * PasswordKeeper::Fetch runs after a read: it swaps each marker for the keyring's secret and
 * records the slots it resolved (known_) and the ones it could not (unresolved_). A PasswordsScope
 * wraps each save. Its constructor stores in-use passwords in the keyring, puts the marker in
 * their place and drops the secrets of slots no longer in use; its destructor puts the plain
 * passwords back. The keeper's state carries over from one save to the next.
 */
#include "core/passwords.h"

#include <filesystem>

#include "util/cp1251.h"

namespace vondrel::core {
namespace {

bool IsMarker(const std::string& s) { return s == store::kKeyringMarker; }

// weakly_canonical resolves the existing part of the path, and on error the lexical form is used.
// A trailing '/' is added so a folder given with or without one yields the same key, and the name
// is converted to UTF-8 for the label.
store::SecretKey KeyOf(const char* kind, const char* label, const std::string& dataFolder, size_t index,
                       const std::string& name) {
  std::error_code ec;
  std::string folder = std::filesystem::weakly_canonical(dataFolder, ec).string();
  if (ec || folder.empty()) folder = std::filesystem::path(dataFolder).lexically_normal().string();
  if (folder.back() != '/') folder += '/';
  return {kind, folder, static_cast<int32_t>(index), label + util::Cp1251ToUtf8(name)};
}

// The lists whose passwords may live in the keyring, in their list order.
struct PasswordList {
  std::vector<store::TDownloads> store::ProgramData::*table;
  std::string store::TDownloads::*name;  // names the entry for the user and the keyring
  store::SecretKey (*key)(const std::string&, size_t, const std::string&);
};
// An entry's place in this array is the list number kept in Slot and in plain_, and kListCount
// must equal the array's size.
const PasswordList kLists[] = {
    {&store::ProgramData::hostingProfiles, &store::TDownloads::name, HostingSecretKey},
    {&store::ProgramData::mailAccounts, &store::TDownloads::email, MailSecretKey},
};
constexpr int kListCount = 2;

}  // namespace

store::SecretKey HostingSecretKey(const std::string& dataFolder, size_t index, const std::string& name) {
  return KeyOf("hosting", "Vondrel hosting ", dataFolder, index, name);
}

store::SecretKey MailSecretKey(const std::string& dataFolder, size_t index, const std::string& email) {
  return KeyOf("mail", "Vondrel mail ", dataFolder, index, email);
}

std::vector<std::string> PasswordKeeper::Fetch(store::ProgramData& data, const std::string& dataFolder) {
  std::vector<std::string> missing;
  known_.clear();
  unresolved_.clear();
  bool any = false;
  for (const PasswordList& l : kLists)
    for (const store::TDownloads& p : data.*l.table) any = any || IsMarker(p.password);
  // With no marker in either list, the keyring is not even asked whether it is available.
  if (!any) return missing;
  const bool keyring = secrets_.Available();
  for (int list = 0; list < kListCount; ++list) {
    const PasswordList& l = kLists[list];
    std::vector<store::TDownloads>& entries = data.*l.table;
    for (size_t i = 0; i < entries.size(); ++i) {
      store::TDownloads& p = entries[i];
      if (!IsMarker(p.password)) continue;
      const Slot slot{list, static_cast<int32_t>(i)};
      if (keyring && secrets_.Lookup(l.key(dataFolder, i, p.*l.name), p.password)) {
        known_[slot] = {p.*l.name, p.password};
        continue;
      }
      p.password.clear();
      unresolved_.insert(slot);
      if (p.inUse) missing.push_back(p.*l.name);
    }
  }
  return missing;
}

PasswordsScope::PasswordsScope(PasswordKeeper& keeper, store::ProgramData& data, const std::string& dataFolder)
    : data_(data) {
  store::SecretStore& secrets = keeper.secrets_;
  // Ask the bus only when there is something to keep or to clean up.
  bool work = !keeper.known_.empty() || !keeper.unresolved_.empty();
  for (const PasswordList& l : kLists)
    for (const store::TDownloads& p : data.*l.table) work = work || (p.inUse && !p.password.empty());
  if (!work) return;
  const bool keyring = secrets.Available();
  for (int list = 0; list < kListCount; ++list) {
    const PasswordList& l = kLists[list];
    std::vector<store::TDownloads>& entries = data.*l.table;
    // Moves the plain password into plain_ for the destructor, then leaves `stored` in the table
    // for the write.
    auto toFile = [&](size_t i, std::string stored) {
      plain_.emplace_back(list, i, std::move(entries[i].password));
      entries[i].password = std::move(stored);
    };
    for (size_t i = 0; i < entries.size(); ++i) {
      store::TDownloads& p = entries[i];
      const PasswordKeeper::Slot slot{list, static_cast<int32_t>(i)};
      const store::SecretKey key = l.key(dataFolder, i, p.*l.name);
      const bool keep = p.inUse && !p.password.empty();
      if (!keep) {
        // A password never found stays a marker until the keyring can settle it.
        if (keeper.unresolved_.count(slot) && p.password.empty()) {
          // An unused slot whose secret the keyring removed is forgotten. Otherwise (the slot is
          // in use, or the keyring failed) the marker is written again instead of "".
          if (keyring && !p.inUse && secrets.Remove(key)) keeper.unresolved_.erase(slot);
          else toFile(i, std::string(store::kKeyringMarker));
          continue;
        }
        // A known slot that is now unused or emptied loses its secret. If Remove fails, the slot
        // stays in known_ and is tried again at the next save.
        if (keyring && keeper.known_.count(slot) && secrets.Remove(key)) keeper.known_.erase(slot);
        // A deleted entry's password leaves the file too once a keyring is in use.
        if (keyring && !p.inUse && !p.password.empty()) toFile(i, "");
        continue;
      }
      const auto known = keeper.known_.find(slot);
      // Store is skipped when the keyring already holds this slot's same name and password; a
      // rename or a new password stores it again.
      const bool stored = keyring && ((known != keeper.known_.end() && known->second == std::pair(p.*l.name, p.password)) ||
                                      secrets.Store(key, p.password));
      // No keyring, or a failed Store, leaves the plain password in the table for the file and
      // marks the place DataFile. A later success cannot undo this, because Keyring is set only
      // from None.
      if (!stored) {
        place_ = PasswordPlace::DataFile;
        continue;
      }
      keeper.known_[slot] = {p.*l.name, p.password};
      keeper.unresolved_.erase(slot);
      if (place_ == PasswordPlace::None) place_ = PasswordPlace::Keyring;
      toFile(i, std::string(store::kKeyringMarker));
    }
    // Slots past the end of the list (mail accounts are removed, not kept as
    // free slots) lose their secrets.
    if (!keyring) continue;
    const PasswordKeeper::Slot end{list, static_cast<int32_t>(entries.size())};
    // known_ is ordered by (list, index), so lower_bound starts at this list's first slot at or
    // past the table's size, and the loop stops at the next list. A failed Remove keeps the entry.
    for (auto it = keeper.known_.lower_bound(end); it != keeper.known_.end() && it->first.first == list;)
      it = secrets.Remove(l.key(dataFolder, static_cast<size_t>(it->first.second), it->second.first))
               ? keeper.known_.erase(it)
               : std::next(it);
    // Unresolved slots keep no name, so their key is built with an empty label.
    for (auto it = keeper.unresolved_.lower_bound(end); it != keeper.unresolved_.end() && it->first == list;)
      it = secrets.Remove(l.key(dataFolder, static_cast<size_t>(it->second), "")) ? keeper.unresolved_.erase(it)
                                                                                  : std::next(it);
  }
}

PasswordsScope::~PasswordsScope() {
  for (auto& [list, i, password] : plain_) {
    std::vector<store::TDownloads>& entries = data_.*kLists[list].table;
    // Slots beyond a table that shrank while the scope lived are skipped.
    if (i < entries.size()) entries[i].password = std::move(password);
  }
}

std::string PasswordsInDataFileNote(const std::string& dataFilePath) {
  return "hosting passwords are kept scrambled in " + dataFilePath +
         " (readable by its owner only): no Secret Service answered";
}

}  // namespace vondrel::core
