// One SMTP session through libcurl: EHLO (HELO when refused), STARTTLS when
// the server offers it with the certificate verified, AUTH LOGIN with the
// account's login when the server offers authentication, then per message
// MAIL FROM, RCPT TO for every recipient (a refused one fails the message)
// and DATA. The connection opened by the first message stays open for the
// next ones until Disconnect (QUIT). A server that does not answer within
// 50 s fails the message. Credentials never appear in a status text. One
// client per thread.
#pragma once
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "net/transfer.h"

namespace vondrel::net {

// How long a reply of the server may take.
constexpr long kSmtpReplySeconds = 50;

class SmtpClient : private CurlLogin {
 public:
  // The server ("name" or "name:port", port 25 when none) and the login
  // (an empty user sends no AUTH) for the next messages; nothing is sent yet.
  using CurlLogin::Connect;
  // Sends the message in the file at `path` (CR LF lines, as it is to
  // arrive) from `sender` to `recipients`. Fails without sending when an
  // address cannot stand in a command (see EnvelopeAddress) or there is no
  // recipient. The status text is the server's failing reply ("550 ...")
  // when there was one: a refused login is NetError::Login, a refused
  // sender, recipient or message NetError::Transfer, a connection that
  // could not be made or dropped NetError::Unreachable.
  NetStatus Send(const std::string& sender, const std::vector<std::string>& recipients, const std::string& path,
                 std::atomic<bool>& cancel);
  // QUIT while the connection is open; forgets the login.
  using CurlLogin::Disconnect;
  using CurlLogin::connected;

 private:
  void* Handle(NetStatus& status) { return CurlLogin::Handle(status, "SMTP"); }

  char error_[256] = {};
};

// True when `address` can go into MAIL FROM / RCPT TO as it is: not empty,
// printable ASCII without blanks, "<", ">", "," or ";", with an "@" that
// is neither first nor last.
bool EnvelopeAddress(std::string_view address);

}  // namespace vondrel::net
