// Passwords at rest: the desktop's Secret Service (GNOME Keyring, KWallet)
// through libsecret. A password kept there leaves only kKeyringMarker in the
// Data file's password field. No Qt.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vondrel::store {

// The password field's stored text when the password is in the keyring:
// SOH, then "keyring". A scrambled password is upper-case hex digits only, so
// this can never be one; an older reader unscrambles it to "" (it stops at the
// first pair that is not hex). In memory the field holds it only between
// decoding and the keyring lookup, and during a save.
constexpr std::string_view kKeyringMarker = "\x01keyring";

// Which secret: the item's attributes are application = "vondrel",
// kind (e.g. "hosting"), folder (the data folder, so two data folders never
// share items) and profile (the slot index, stable across renames).
struct SecretKey {
  std::string kind;
  std::string folder;
  int32_t index = 0;
  std::string label;  // shown by keyring managers; never the password
};

// Every call may block for a D-Bus round trip: Available() for at most 3 s;
// the others, which may wait for the user to unlock the keyring, for at most
// 30 s. Each returns false on any failure. Interface thread or a worker, one
// at a time.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // A Secret Service answers on the session bus.
  virtual bool Available() = 0;
  // Creates or replaces the item of `key`.
  virtual bool Store(const SecretKey& key, const std::string& secret) = 0;
  // False when the item is missing or the service failed (secret then "").
  virtual bool Lookup(const SecretKey& key, std::string& secret) = 0;
  // True also when there was no such item.
  virtual bool Remove(const SecretKey& key) = 0;
};

// The session's Secret Service through libsecret. Without a session bus
// (no DBUS_SESSION_BUS_ADDRESS: servers, cron, CI) Available() is false at
// once, without touching D-Bus.
SecretStore& DesktopKeyring();

}  // namespace vondrel::store
