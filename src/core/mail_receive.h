// Receiving mail over POP3 (TLoadMailR): account after account, every
// message (or, with the header preview, every chosen one) fetched into a
// temporary file, handed to the filing callback, and, when asked, deleted
// on the server once it was filed; one not fetched may be deleted unread. A message is
// deleted only after it was filed, and the server carries deletions out
// only at QUIT, so a dropped connection files nothing half and deletes
// nothing: the message is fetched again by the next run. Messages filed
// with a deletion asked are remembered by their unique id (UIDL) until the
// server no longer lists them, so one whose deletion was lost with the
// connection is deleted by the next run without being filed twice.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/transfer.h"
#include "store/records.h"

namespace vondrel::core {

// One message of the server's list with its header block (TOP n 0), for
// the header preview.
struct ListedMessage {
  int32_t number = 0;   // message number of the session (1-based)
  int64_t size = 0;     // as the server lists it
  std::string uid;      // UIDL; "" when the server gives none
  std::string headers;  // the raw header block
  std::string subject;  // the raw "Subject" value (encoded-words kept)
};

// What to do with one listed message.
struct MessageChoice {
  bool get = true;   // fetch and file it
  bool del = false;  // delete it on the server (after it was filed, when got)
};

struct ReceiveOptions {
  // Without a header preview: every message is got, and deleted when this is set.
  bool deleteOnServer = false;
  std::string tempFolder;  // where fetched messages wait for filing (ends with "/")
  std::string uidFile;     // the remembered ids; "" remembers nothing
  std::string caFile;      // certificate authorities for STLS (PEM); "" the system's
  // Bytes received so far of message `number` (of `size`), while it comes;
  // called on the receiving thread. May be empty.
  std::function<void(int32_t number, int64_t received, int64_t size)> progress;
  // Header preview (the receive dialog): when `choose` is set, the headers
  // of every message of an account are read first and handed to `listed`
  // one by one, then `choose` fills one choice per listed message (all
  // {get, no delete} on entry); false from `choose` ends the run as
  // cancelled. Both are called on the receiving thread.
  std::function<void(size_t account, const ListedMessage& message)> listed;
  std::function<bool(size_t account, std::vector<MessageChoice>& choices)> choose;
  // Batch filing: puts everything filed so far on the disk; false when it
  // could not. Called after every `batch` filed messages and before each
  // session ends, always ahead of remembering the ids of filed messages,
  // so the next run deletes nothing that a crash took back. Empty: every
  // filing is on the disk when `file` returns.
  std::function<bool()> checkpoint;
  int batch = 200;
  // Pause after the error line of a failed message, so that it can be read.
  int errorPauseMs = 0;
};

struct AccountReceipt {
  std::string host;        // the account's POP3 host
  int32_t listed = 0;      // messages waiting on the server
  int32_t filed = 0;
  int32_t deleted = 0;     // deletions sent (carried out at QUIT)
  int32_t failed = 0;      // messages that could not be fetched or filed
  net::NetStatus status;   // why the account stopped early; ok when it did not
};

struct ReceiveResult {
  std::vector<AccountReceipt> accounts;
  bool noMail = true;      // no account listed a message
  bool errors = false;
  bool cancelled = false;
  std::string statusText;  // the final status line (cp1251)
};

// Files the fetched message in the file at `path` (the file is removed
// afterwards); false when it is no message: it counts as failed and stays
// on the server.
using FileMessage = std::function<bool(const std::string& path)>;
// A status line for the user (cp1251).
using StatusLine = std::function<void(const std::string& text)>;

// Receives the accounts `which` (indexes into `accounts`, in order) on the
// calling thread. `file` and `status` are called on that thread. Never
// throws; failures are in the result.
ReceiveResult ReceiveMail(const std::vector<store::TDownloads>& accounts, const std::vector<size_t>& which,
                          const ReceiveOptions& options, const FileMessage& file, const StatusLine& status,
                          std::atomic<bool>& cancel);

// The accounts a run without a named account receives: those in use with
// their receive switch on, in list order.
std::vector<size_t> ReceivingAccounts(const std::vector<store::TDownloads>& accounts);

// The receiving run on a worker thread of its own. `file` and `status` are
// called on the worker: a window hands the filing to the interface thread
// and waits for it (the tables belong to that thread). Interface thread.
class TLoadMailR {
 public:
  TLoadMailR() = default;
  ~TLoadMailR();  // cancels a run and waits for it
  TLoadMailR(const TLoadMailR&) = delete;
  TLoadMailR& operator=(const TLoadMailR&) = delete;

  // Starts a run; false (nothing started) while one is running. `done`
  // hears the result on the worker thread as the run ends.
  bool Start(std::vector<store::TDownloads> accounts, std::vector<size_t> which, ReceiveOptions options,
             FileMessage file, StatusLine status, std::function<void(const ReceiveResult&)> done);
  bool running() const { return running_; }
  // Asks the run to stop at the next message; no table is touched after
  // the filing under way. Any thread.
  void Cancel() { cancel_ = true; }
  bool cancelled() const { return cancel_; }
  // The run's cancel flag, for waits of the run on the interface.
  const std::atomic<bool>& cancelFlag() const { return cancel_; }
  // Waits for the run to end.
  void Wait();

 private:
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> cancel_{false};
};

}  // namespace vondrel::core
