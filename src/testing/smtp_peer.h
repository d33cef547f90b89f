// A real SMTP server for the tests: tests/peers/smtp_server.py (aiosmtpd) on
// 127.0.0.1, asking for the login of a known user and saving each message it
// receives into its folder; and the reading of such a message by Python's
// `email` package (tests/tools/read_mail.py), the independent reader of
// what the program sent. Ended on destruction.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/peer_process.h"
#include "testing/temp_dir.h"

namespace vondrel::testing {

class SmtpPeer {
 public:
  // The user "alice" with password "pw-1"; `options` as the script takes
  // them ("--refuse ADDR", "--drop ADDR", "--tls CERT KEY").
  explicit SmtpPeer(const std::vector<std::string>& options = {});
  // True when /usr/bin/python3 has aiosmtpd (Debian python3-aiosmtpd).
  static bool Installed();
  bool started() const { return peer_->port() > 0; }
  // "127.0.0.1:port"
  std::string host() const;
  // Messages received so far.
  int Messages() const;
  // Path of message n (from 1) and its envelope: sender, then recipients.
  std::string MessagePath(int n) const;
  std::vector<std::string> Envelope(int n) const;
  // The logins tried: "LOGIN alice ok" lines.
  std::string AuthLog() const;

 private:
  TempDir dir_;
  std::unique_ptr<PeerProcess> peer_;
};

// What Python's email package reads in a message file (UTF-8 texts).
struct ReadMail {
  bool ok = false;  // the reader ran
  std::string subject, contentType, charset, body;
  std::vector<std::pair<std::string, std::string>> from, to, cc;  // display name, address
  std::vector<std::string> headers;                               // names, in order
  std::vector<std::pair<std::string, std::string>> attachments;   // file name, bytes
  int defects = -1;
  bool HasHeader(const std::string& name) const;
};
ReadMail ReadMailFile(const std::string& path);

}  // namespace vondrel::testing
