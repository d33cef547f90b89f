// Hosting and mail-account passwords between the Data file and the desktop
// keyring. Where a Secret Service runs, a save puts each password into the
// keyring and only the keyring marker into the Data file; where none runs,
// the Data file (owner only) keeps the scrambled form as before. Entries are
// found in the keyring by data folder, list and slot index: a renamed entry
// keeps its slot, a deleted one (slot not in use, or a mail account removed
// from the end of the list) has its secret removed at the next save.
// Interface thread (the tables belong to the window or the command).
#pragma once
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "store/data_file.h"
#include "store/secret_store.h"

namespace vondrel::core {

// Where the last save kept the passwords of the profiles in use.
enum class PasswordPlace { None, Keyring, DataFile };

class PasswordKeeper {
 public:
  explicit PasswordKeeper(store::SecretStore& secrets = store::DesktopKeyring()) : secrets_(secrets) {}

  // After the Data file was read: each marker is replaced by the keyring's
  // password. Returns the names of the profiles (the addresses of the mail
  // accounts) in use whose password was not found; theirs is "" and the
  // marker is written again by the next save while it stays "" (the keyring
  // may be back then).
  std::vector<std::string> Fetch(store::ProgramData& data, const std::string& dataFolder);

 private:
  friend class PasswordsScope;
  store::SecretStore& secrets_;
  using Slot = std::pair<int, int32_t>;  // (list: 0 hosting, 1 mail accounts; slot index)
  std::map<Slot, std::pair<std::string, std::string>> known_;  // slot -> (name, password) in the keyring
  std::set<Slot> unresolved_;  // marker read, no secret found
};

// For the time of one save: passwords kept in the keyring are replaced by the
// marker while the object lives and are back in plain form afterwards.
class PasswordsScope {
 public:
  PasswordsScope(PasswordKeeper& keeper, store::ProgramData& data, const std::string& dataFolder);
  ~PasswordsScope();
  PasswordsScope(const PasswordsScope&) = delete;
  PasswordsScope& operator=(const PasswordsScope&) = delete;
  PasswordPlace place() const { return place_; }

 private:
  store::ProgramData& data_;
  std::vector<std::tuple<int, size_t, std::string>> plain_;  // (list, slot, password to put back)
  PasswordPlace place_ = PasswordPlace::None;
};

// The keyring item of hosting slot `index` of the data folder (its real path,
// so the window and the command line find the same item whatever way they
// reach the folder); `name` only labels it.
store::SecretKey HostingSecretKey(const std::string& dataFolder, size_t index, const std::string& name = "");
// The same for mail account `index`; `email` labels it.
store::SecretKey MailSecretKey(const std::string& dataFolder, size_t index, const std::string& email = "");

// The note for the command line when the passwords stay in the Data file.
std::string PasswordsInDataFileNote(const std::string& dataFilePath);

}  // namespace vondrel::core
