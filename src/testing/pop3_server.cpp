/*
 * Runs a real POP3 server for tests. The constructor prepares the maildir, state and socket
 * folders, a one-user passwd file and a configuration under the given folder, then calls Start.
 * Start forks the server in the foreground and polls the port until a "+OK" greeting answers. Stop
 * first kills the mail processes through DropSessions, then ends the master and removes its pid
 * file, so Start can run again on the same port and mailbox. MakeTestCertificates uses the openssl
 * command line to make the CA and server certificate that the constructor can take for TLS.
 */
#include "testing/pop3_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "testing/peer_process.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace vondrel::testing {
namespace {

// Returns the first runnable path of the two, or null when neither exists; both Installed and
// Start check it.
const char* Program() {
  for (const char* p : {"/usr/sbin/dovecot", "/usr/local/sbin/dovecot"})
    if (access(p, X_OK) == 0) return p;
  return nullptr;
}

// True only when a TCP connect to the loopback port succeeds and the first three bytes received
// are "+OK". MSG_WAITALL makes recv wait for all three bytes or for the connection to close.
bool Answers(int port) {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  char greeting[4] = {};
  if (ok) ok = recv(s, greeting, 3, MSG_WAITALL) == 3 && std::string(greeting, 3) == "+OK";
  close(s);
  return ok;
}

// Returns the account name for the uid, or the number as text when the passwd database has no
// entry.
std::string UserName(uid_t uid) {
  const passwd* p = getpwuid(uid);
  return p ? p->pw_name : std::to_string(uid);
}

}  // namespace

bool Pop3Server::Installed() { return Program() != nullptr; }

bool MakeTestCertificates(const std::string& folder, std::string& why) {
  const std::string openssl = "/usr/bin/openssl";
  WriteAll(folder + "san.cnf", "subjectAltName=IP:127.0.0.1\n");
  const std::vector<std::string> ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  std::vector<std::vector<std::string>> steps = {
      {"req", "-x509", "-days", "2", "-subj", "/CN=Vondrel Test CA", "-keyout", folder + "ca.key", "-out",
       folder + "ca.pem"},
      {"req", "-subj", "/CN=127.0.0.1", "-keyout", folder + "server.key", "-out", folder + "server.csr"},
      {"x509", "-req", "-in", folder + "server.csr", "-CA", folder + "ca.pem", "-CAkey", folder + "ca.key",
       "-CAcreateserial", "-days", "2", "-extfile", folder + "san.cnf", "-out", folder + "server.pem"},
  };
  // The key options go right after the subcommand of the first two steps, both req, so each step
  // makes a new P-256 key without a passphrase. The x509 step signs with the CA key from step one.
  for (size_t i = 0; i < 2; ++i) steps[i].insert(steps[i].begin() + 1, ec.begin(), ec.end());
  // The steps run in order and stop at the first failure, because signing needs ca.pem, ca.key and
  // server.csr from the two steps before it.
  for (const auto& args : steps) {
    const ProgramRun r = RunProgram(openssl, args);
    if (r.code != 0) {
      why = "openssl " + args[0] + " failed: " + r.err;
      return false;
    }
  }
  chmod((folder + "server.key").c_str(), 0644);  // read by Dovecot's own users when run as root
  return true;
}

Pop3Server::Pop3Server(const std::string& folder, const std::string& user, const std::string& password,
                       const std::string& certificate, const std::string& key)
    : folder_(folder), port_(UnusedPort()) {
  namespace fs = std::filesystem;
  const bool root = getuid() == 0;
  for (const char* d : {"mail/new", "mail/cur", "mail/tmp", "base", "state"}) fs::create_directories(folder_ + d);
  // Without root, the login and internal processes and the mailbox all run as the current user and
  // group.
  std::string loginUser = UserName(getuid()), internalUser = loginUser;
  std::string mailIds = "uid=" + std::to_string(getuid()) + " gid=" + std::to_string(getgid());
  if (root) {
    // The login processes reach the sockets under base/ and the mailbox
    // user writes the maildir.
    loginUser = "dovenull";
    internalUser = "dovecot";
    mailIds = "uid=65534 gid=65534";
    chmod(folder_.c_str(), 0755);
    // folder_ ends in "/", so the first parent_path only drops that slash and the walk starts at
    // the folder's parent. Each ancestor below the root that lacks execute permission for others
    // gets it, so the unprivileged server users can reach base/ and mail/.
    for (fs::path p = fs::path(folder_).parent_path().parent_path(); p != p.root_path(); p = p.parent_path()) {
      struct stat st {};
      if (stat(p.c_str(), &st) == 0 && !(st.st_mode & S_IXOTH)) chmod(p.c_str(), (st.st_mode & 07777) | S_IXOTH);
    }
    // The mail folders are made writable for everyone, so the mailbox user can deliver messages
    // into them and move them.
    for (const char* d : {"mail", "mail/new", "mail/cur", "mail/tmp"}) chmod((folder_ + d).c_str(), 0777);
  }
  // Writes one passwd-file line, user:{PLAIN}password, which matches the scheme=PLAIN passdb in
  // the configuration.
  WriteAll(folder_ + "passwd", user + ":{PLAIN}" + password + "\n");
  // Without a certificate, ssl is off. With one, the "<" prefix makes the server read each PEM
  // file from its path. Setting chroot to empty makes the login and anvil services run without a
  // chroot.
  const std::string conf =
      "protocols = pop3\n"
      "listen = 127.0.0.1\n"
      "base_dir = " + folder_ + "base\n"
      "state_dir = " + folder_ + "state\n"
      "log_path = " + folder_ + "dovecot.log\n"
      "default_login_user = " + loginUser + "\n"
      "default_internal_user = " + internalUser + "\n"
      "first_valid_uid = 0\n"
      + (certificate.empty() ? std::string("ssl = no\n")
                             : "ssl = yes\nssl_cert = <" + certificate + "\nssl_key = <" + key + "\n") +
      "disable_plaintext_auth = no\n"
      "auth_mechanisms = plain\n"
      "mail_location = maildir:" + folder_ + "mail\n"
      "pop3_uidl_format = %g\n"
      "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN " + folder_ + "passwd\n}\n"
      "userdb {\n  driver = static\n  args = " + mailIds + " home=" + folder_ + "\n}\n"
      "service pop3-login {\n  inet_listener pop3 {\n    address = 127.0.0.1\n    port = " +
      std::to_string(port_) + "\n  }\n  chroot =\n}\n"
      "service imap-login {\n  chroot =\n}\n"
      "service anvil {\n  chroot =\n}\n";
  WriteAll(folder_ + "dovecot.conf", conf);
  // The constructor does not keep Start's result; started() and why() report it.
  Start();
}

// Can run again after Stop. It reuses the port and configuration written by the constructor.
bool Pop3Server::Start() {
  const char* program = Program();
  if (!program) {
    why_ = "dovecot is not installed (Debian package dovecot-pop3d)";
    return false;
  }
  const std::string conf = folder_ + "dovecot.conf";
  const pid_t pid = fork();
  if (pid == 0) {
    // Never the test's own output: a server left behind must not hold it open.
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, 0);
    dup2(quiet, 1);
    dup2(quiet, 2);
    // -F keeps the master in the foreground, so pid_ is the server itself and waitpid sees it end.
    execl(program, program, "-F", "-c", conf.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  pid_ = pid;
  // Polls up to 200 times, 50 ms apart, about 10 s in all. The loop ends early once the child has
  // exited, since it can no longer answer.
  for (int i = 0; i < 200; ++i) {
    if (Answers(port_)) return true;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The log, when it exists, explains the failure. Stop then resets pid_, so started() reads
  // false.
  why_ = "dovecot did not start: " + (std::filesystem::exists(folder_ + "dovecot.log") ? ReadAll(folder_ + "dovecot.log") : "");
  Stop();
  return false;
}

// Scans /proc and sends SIGKILL to each process whose parent is the master and whose name is
// "pop3". Other children of the master keep running.
void Pop3Server::DropSessions() {
  if (pid_ <= 0) return;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream in(e.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // "pid (name) state ppid ...": the name may hold spaces, the last ")" ends it.
    const size_t close = stat.rfind(')');
    const size_t open = stat.find('(');
    if (close == std::string::npos || open == std::string::npos) continue;
    const std::string name = stat.substr(open + 1, close - open - 1);
    int ppid = 0;
    char state = 0;
    // The first two fields after the closing parenthesis are the one-letter state and the parent
    // pid. atoi on the start of the line reads the process's own pid.
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2 || ppid != pid_) continue;
    if (name == "pop3") kill(std::atoi(stat.c_str()), SIGKILL);
  }
}

// Resetting pid_ to -1 makes a second call, such as the destructor after an explicit Stop, return
// at once. waitpid blocks until the master has exited.
void Pop3Server::Stop() {
  if (pid_ <= 0) return;
  DropSessions();
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  // The master leaves its pid file behind only when it was killed; a later
  // start must not take it for a running server.
  std::filesystem::remove(folder_ + "base/master.pid");
}

Pop3Server::~Pop3Server() { Stop(); }

std::string Pop3Server::Log() const {
  return std::filesystem::exists(folder_ + "dovecot.log") ? ReadAll(folder_ + "dovecot.log") : std::string();
}

std::string Pop3Server::host() const { return "127.0.0.1:" + std::to_string(port_); }

// The file is written straight into new/ with mode 0666, so the mailbox user can read and move it
// even when the server runs under other ids.
void Pop3Server::AddMessage(const std::string& name, const std::string& bytes) {
  const std::string path = folder_ + "mail/new/" + name;
  WriteAll(path, bytes);
  chmod(path.c_str(), 0666);
}

// Counts the regular files in new/ and cur/. Messages the server has moved to cur/ still count;
// deleted ones do not.
size_t Pop3Server::Messages() const {
  size_t n = 0;
  for (const char* d : {"mail/new", "mail/cur"})
    for (const auto& e : std::filesystem::directory_iterator(folder_ + d))
      if (e.is_regular_file()) ++n;
  return n;
}

}  // namespace vondrel::testing
