/*
 * Backs SecretStore with the synchronous libsecret calls. Each call builds a Deadline whose
 * watcher thread cancels that call's GCancellable once the limit runs out, turning a hung service
 * into a plain failure. Every item is found by the four attributes of Schema: application fixed to
 * kApplication, and kind, folder and profile taken from the SecretKey. Done frees any GError so
 * only a boolean reaches the caller; DesktopKeyring hands out one function-static instance.
 */
#include "store/secret_store.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace vondrel::store {
namespace {

// A service that does not answer within this time counts as absent. A call
// on an answering service may show an unlock prompt, so it gets longer.
constexpr auto kProbeTimeout = std::chrono::seconds(3);
constexpr auto kCallTimeout = std::chrono::seconds(30);

const SecretSchema* Schema() {
  static const SecretSchema schema = {
      "net.vondrel.Password",
      SECRET_SCHEMA_NONE,
      {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"profile", SECRET_SCHEMA_ATTRIBUTE_INTEGER},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

constexpr char kApplication[] = "vondrel";

// Cancels the call in flight when it outlives its time: the sync calls of
// libsecret have no timeout of their own but honour a cancellable.
class Deadline {
 public:
  explicit Deadline(std::chrono::seconds limit = kCallTimeout)
      : limit_(limit), cancellable_(g_cancellable_new()), watch_([this] { Watch(); }) {}
  // Setting done_ under the lock before notifying means the watcher cannot miss the wake-up;
  // joining before the unref keeps the cancellable alive while the watcher may still use it.
  ~Deadline() {
    {
      std::lock_guard l(mu_);
      done_ = true;
    }
    cv_.notify_one();
    watch_.join();
    g_object_unref(cancellable_);
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  GCancellable* get() const { return cancellable_; }

 private:
  void Watch() {
    std::unique_lock l(mu_);
    // wait_for with a predicate is false only if the limit passed with done_ still unset; that is
    // the one case that cancels.
    if (!cv_.wait_for(l, limit_, [this] { return done_; })) g_cancellable_cancel(cancellable_);
  }
  std::chrono::seconds limit_;
  GCancellable* cancellable_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread watch_;
};

bool Done(gboolean ok, GError* error) {
  if (error) g_error_free(error);
  return ok;
}

class LibsecretStore final : public SecretStore {
 public:
  bool Available() override {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An unset or empty address returns at once, before libsecret is asked for a service.
    if (!bus || !*bus) return false;
    Deadline deadline(kProbeTimeout);
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, deadline.get(), &error);
    if (service) g_object_unref(service);
    return Done(service != nullptr, error);
  }

  bool Store(const SecretKey& key, const std::string& secret) override {
    Deadline deadline;
    GError* error = nullptr;
    // The value gets the explicit length, so a secret with NUL bytes is kept whole.
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
    const gboolean ok = secret_password_store_binary_sync(
        Schema(), SECRET_COLLECTION_DEFAULT, key.label.c_str(), value, deadline.get(), &error,
        "application", kApplication, "kind", key.kind.c_str(), "folder", key.folder.c_str(), "profile",
        static_cast<int>(key.index), nullptr);
    secret_value_unref(value);
    return Done(ok, error);
  }

  bool Lookup(const SecretKey& key, std::string& secret) override {
    secret.clear();
    Deadline deadline;
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(
        Schema(), deadline.get(), &error, "application", kApplication, "kind", key.kind.c_str(), "folder",
        key.folder.c_str(), "profile", static_cast<int>(key.index), nullptr);
    // secret was cleared first, so a missing item and a failed call both leave it empty.
    if (!value) return Done(false, error);
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    // Assigning by length copies embedded NUL bytes too.
    secret.assign(bytes, length);
    secret_value_unref(value);
    return Done(true, error);
  }

  bool Remove(const SecretKey& key) override {
    Deadline deadline;
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), deadline.get(), &error, "application", kApplication, "kind",
                               key.kind.c_str(), "folder", key.folder.c_str(), "profile",
                               static_cast<int>(key.index), nullptr);
    // Clearing an item that is not there returns FALSE without an error.
    return Done(error == nullptr, error);
  }
};

}  // namespace

SecretStore& DesktopKeyring() {
  static LibsecretStore store;
  return store;
}

}  // namespace vondrel::store
