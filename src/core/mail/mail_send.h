// Sending the outbox over SMTP (TLoadMail). The run is split so that the
// worker never touches a table: PlanSending copies, on the interface
// thread, every mail of "Созданные" that is not held into groups by the
// account of its sender (a sender that is no account's address is left
// waiting), with each message's form, envelope and login. SendMails sends
// the plan on any thread and reports each step as a SendEvent; ApplySendEvent
// carries an event into the tables on the interface thread: a mass-mailing
// recipient served loses its pending mark at once, a mail that went out
// whole moves to "Отправленнные" with the time of sending, its history
// entries and the client's state. A mail that failed stays in the outbox
// and nothing is marked sent that was not.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "book/client_book.h"
#include "mail/mail_store.h"
#include "mail/outgoing_message.h"
#include "net/transfer.h"
#include "util/ui.h"

namespace vondrel::core {

// One message of a run: an ordinary mail, or one recipient of a mass mailing.
struct SendItem {
  int32_t mail = -1;
  int32_t massEntry = -1;            // -1: an ordinary mail
  bool lastOfMail = true;            // the mail is gone through after this item
  mail::OutgoingMail message;        // Message-ID and Date are set when it goes
  std::string sender;                // the envelope sender (the account's address)
  std::vector<std::string> recipients;  // envelope: the To, Cc and Bcc addresses
  std::string shownTo;               // the To text decoded, for the status line (cp1251)
};

struct SendGroup {
  int32_t account = -1;
  std::string host;  // the SMTP host, else the POP3 host
  std::string user, password;
  std::vector<SendItem> items;  // in folder order; a mass mailing's entries together
};

struct SendPlan {
  std::vector<SendGroup> groups;
  std::string tempFolder;  // where messages wait for sending (ends with "/"); "" the system's
  size_t Items() const;
  // Overwrites the passwords (the run does it as it ends).
  void Wipe();
};

// The placeholder fill of a text for a client and an order (InsertUD); an
// empty function leaves texts as they are.
using FillPlaceholders = std::function<std::string(const std::string& text, int32_t client, int32_t order)>;

// The outbox as a plan. Interface thread (reads the tables, changes nothing).
SendPlan PlanSending(const mail::MailStore& store, const FillPlaceholders& fill);

struct SendEvent {
  enum Kind { kEntrySent, kMailSent, kMailFailed } kind = kMailSent;
  int32_t mail = -1;
  int32_t massEntry = -1;   // kEntrySent: the entry served
  std::string headerBlock;  // kMailSent of an ordinary mail: the header block sent
  std::string body;         // kMailSent of an ordinary mail: the body as sent (placeholders filled)
  double when = 0;          // the time of sending
  net::NetStatus status;    // kMailFailed: why (UTF-8, no credentials)
};
// Hears the events of a run on the sending thread.
using SendListener = std::function<void(const SendEvent&)>;

struct SendResult {
  int32_t sent = 0;    // mails that went out whole
  int32_t failed = 0;  // mails that stay in the outbox for an error
  bool errors = false;
  bool cancelled = false;
  std::string statusText;  // "Письма отправлены" or "Ошибка при отправке" (cp1251)
};

// Sends the plan on the calling thread: per group the status
// "Подключение: " + user, then each item with its status line; the bar
// counts items. An error ends its group (its mail and the mails after it
// stay); the next group goes on. Never throws.
SendResult SendMails(const SendPlan& plan, const SendListener& listener, util::Ui& ui, std::atomic<bool>& cancel);

// Carries one event into the tables (see the header comment). An event for
// a mail no longer waiting in the outbox changes nothing. Interface thread.
void ApplySendEvent(book::ClientBook& clients, const SendEvent& e);

// UpdateMailCheck: the first mail in use that names `mail` as its answer
// and is unread loses the mark (saved) and its client's mark is
// recomputed. Interface thread.
void UpdateMailCheck(mail::MailStore& store, int32_t mail);

// The sending run on a worker thread of its own. The worker queues its
// events and calls `wake`; the interface thread takes them with
// TakeEvents and applies them, so the worker never waits for it. Interface
// thread.
class TLoadMail {
 public:
  TLoadMail() = default;
  ~TLoadMail();  // cancels a run and waits for it
  TLoadMail(const TLoadMail&) = delete;
  TLoadMail& operator=(const TLoadMail&) = delete;

  // Starts a run over `plan`; false (nothing started) while one runs.
  // `wake` (on the worker) after each event queued; `done` (on the worker)
  // with the result as the run ends, after its last event was queued.
  bool Start(SendPlan plan, util::Ui& ui, std::function<void()> wake, std::function<void(const SendResult&)> done);
  bool running() const { return running_; }
  // The events queued since the last call, in order.
  std::vector<SendEvent> TakeEvents();
  void Cancel() { cancel_ = true; }
  void Wait();

 private:
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> cancel_{false};
  std::mutex mutex_;
  std::deque<SendEvent> events_;
};

}  // namespace vondrel::core
