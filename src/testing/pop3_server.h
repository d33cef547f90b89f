// A real POP3 server for the tests: Dovecot run in the foreground on
// 127.0.0.1 with a configuration, a passwd-file user and a maildir of its
// own inside a given folder. Run as the current user; as root, the login
// processes run as Dovecot's own unprivileged users and the mailbox as
// "nobody" (Dovecot refuses root for both). Ended on destruction.
#pragma once
#include <sys/types.h>

#include <string>

namespace vondrel::testing {

// Makes a certificate authority and a server certificate for 127.0.0.1
// signed by it with openssl under `folder` (ends with "/"): ca.pem,
// server.pem, server.key. False (with `why`) when openssl failed.
bool MakeTestCertificates(const std::string& folder, std::string& why);

class Pop3Server {
 public:
  // Writes the configuration under `folder` (ends with "/") and starts the
  // server; started() says whether it answers. With `certificate` and `key`
  // (PEM files) the server offers STLS.
  Pop3Server(const std::string& folder, const std::string& user, const std::string& password,
             const std::string& certificate = "", const std::string& key = "");
  ~Pop3Server();
  Pop3Server(const Pop3Server&) = delete;
  Pop3Server& operator=(const Pop3Server&) = delete;

  // True when the dovecot program is installed.
  static bool Installed();

  bool started() const { return pid_ > 0; }
  // Why it did not start (the server's log), for the skip or failure text.
  const std::string& why() const { return why_; }
  // "127.0.0.1:port"
  std::string host() const;
  // Puts a message (bytes as given, CR LF line ends expected) into the mailbox.
  void AddMessage(const std::string& name, const std::string& bytes);
  // The messages in the mailbox.
  size_t Messages() const;
  // Kills the mailbox processes: open sessions drop without QUIT, so the
  // deletions they were sent are not carried out.
  void DropSessions();
  // The server's log (logins name ", TLS" when the session was encrypted).
  std::string Log() const;
  // Stops the server after dropping its sessions.
  void Stop();
  // Starts it again on the same port and mailbox.
  bool Start();

 private:
  std::string folder_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string why_;
};

}  // namespace vondrel::testing
