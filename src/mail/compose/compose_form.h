// The compose window without widgets: what a window shows when it opens
// on a request (OpenCompose), the openings of the mail view's commands
// (answer, answer with quote, repeat, edit), the sender identities, and the
// open-window registry that numbers the windows. Texts are cp1251.
// Interface thread only.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mail/compose/placeholders.h"
#include "mail/compose_request.h"
#include "mail/mail_store.h"

namespace vondrel::mail {

// What the openings read besides the mail tables.
struct ComposeContext {
  int32_t mainAccount = -1;  // "Основной адрес", -1 none
  CountryNameFn countryName;
};

// One sender identity: an account with an e-mail address.
struct Identity {
  int32_t account = -1;
  std::string text;  // the identity link's display form, else "name <email>"
};
// The accounts in use that have an e-mail address, in account order.
std::vector<Identity> Identities(const MailStore& store);

// The state of one compose window.
struct ComposeForm {
  int windowNumber = 0;
  int32_t mail = -1;  // -1 new, -2 new mass mailing, -3 prepared, else the mail edited
  int32_t client = -1, order = -1, replyTo = -1;
  std::string kind;
  std::vector<Identity> identities;
  int identity = -1;  // index into identities, -1 none
  std::vector<std::string> toList;  // the drop-down of "Кому:"
  std::string to, cc, bcc, subject, body;
  int charset = 0;
  bool receipt = false, mass = false, hold = false, massShowUsers = true;
  std::vector<std::string> attachments;  // file paths, in order
  std::string massHistory;
  std::vector<std::string> massAddresses;  // one per mass-list entry
  std::vector<store::TMassEntry> massList;
  bool untouched = false;  // a new mail opened without a body of its own

  // The "От:" text: the chosen identity, "" when none.
  std::string From() const;
  // The caption: the subject or "Новое письмо", a space, the window number.
  std::string Caption() const;
};

// (recipient text, name) for a client (its first address, its name), else
// an order (its e-mail field, its name), else a mail (its sender).
std::pair<std::string, std::string> GetMailName(const MailStore& store, int32_t client, int32_t mail, int32_t order);
// The header + CR LF x3 + signature of the account whose address the
// identity text names; "" when no account matches.
std::string MailUpSign(const MailStore& store, const std::string& identity);

// Builds the window state for `request` (the steps of opening a compose window).
ComposeForm OpenCompose(const MailStore& store, const ComposeRequest& request, int windowNumber,
                        const ComposeContext& context);
// "От:" changed to identities[identity]: while the body is untouched it is
// replaced by the new identity's header and signature, and the placeholders
// of subject and body are filled.
void ChangeIdentity(const MailStore& store, ComposeForm& form, int identity, const ComposeContext& context);
// "Заменить": the placeholders of subject and body filled for the window's
// client and order.
void FillPlaceholders(const MailStore& store, ComposeForm& form, const ComposeContext& context);

// The openings of the mail view's commands. Repeat and edit extract the
// mail's attachments into the temporary folder of window `windowNumber`.
// A mail outside the table gives an empty new mail.
ComposeRequest AnswerRequest(const MailStore& store, int32_t mail, int32_t client, int32_t order);
ComposeRequest AnswerQuoteRequest(const MailStore& store, int32_t mail);
ComposeRequest RepeatRequest(const MailStore& store, int32_t mail, int windowNumber);
ComposeRequest EditRequest(const MailStore& store, int32_t mail, int windowNumber);

// The open compose windows: client, order, mail and number of each.
class ComposeRegistry {
 public:
  struct Entry {
    int32_t client = -1, order = -1, mail = -1;
    int number = 0;
  };
  // The lowest number >= 0 not used by an open window (GetOpenMail).
  int NextNumber() const;
  // Registers a window and returns its number.
  int Open(int32_t client, int32_t order, int32_t mail);
  void SetMail(int number, int32_t mail);
  void Close(int number);
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace vondrel::mail
