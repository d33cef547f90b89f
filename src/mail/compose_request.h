// What a caller hands the compose window to open a prepared mail: order
// mails, answers, templates, mass mailings. The compose window owns how it is
// shown; callers only fill this.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vondrel::mail {

// One address of a mass mailing: the address text (any form ParseLink
// reads), the name, the client and the order (-1 none).
struct MassAddress {
  std::string address;
  std::string name;
  int32_t client = -1;
  int32_t order = -1;
  bool operator==(const MassAddress&) const = default;
};

struct ComposeRequest {
  // -1 a new mail, -2 a new mass mailing, -3 a prepared read receipt, else
  // the index of the mail to edit.
  int32_t mail = -1;
  int32_t client = -1;
  int32_t order = -1;
  int32_t replyTo = -1;     // the mail answered, -1 none
  int32_t senderLink = -1;  // the sender identity's link, -1 the main account
  std::string subject;      // windows-1251
  std::string body;         // windows-1251, CR LF lines
  std::string recipient;    // "" -> from the client, order or mail
  std::string kind;         // history kind: "Письмо", a client-state name, "Рассылка"
  std::vector<std::string> attachments;  // absolute file paths; missing ones are shown as missing
  std::string massHistory;               // the mass mailing's history text
  std::vector<int32_t> massList;         // the rows of a mass mailing
  std::vector<MassAddress> massAddresses;  // a new mass mailing's (-2) addresses, in order
};

}  // namespace vondrel::mail
