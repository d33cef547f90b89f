// A real POP3 server for the tests: Dovecot run in the foreground on
// 127.0.0.1 with a configuration, a passwd-file user and a maildir of its
// own inside a given folder. Run as the current user; as root, the login
// processes run as Dovecot's own unprivileged users and the mailbox as
// "nobody" (Dovecot refuses root for both). Ended on destruction.
#pragma once
#include <sys/types.h>

#include <string>

namespace vondrel::testing {

class Pop3Server {
 public:
  // Writes the configuration under `folder` (ends with "/") and starts the
  // server; started() says whether it answers.
  Pop3Server(const std::string& folder, const std::string& user, const std::string& password);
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
