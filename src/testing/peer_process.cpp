/*
 * Starts a test peer script under python3 as a child process whose standard output is a pipe, and
 * takes the first line it prints as the port. The destructor sends SIGTERM and reaps the child.
 * UnusedPort binds to loopback port 0 so the kernel assigns a free port, then reads that port
 * back.
 */
#include "testing/peer_process.h"

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace vondrel::testing {

PeerProcess::PeerProcess(const std::string& script, const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return;
  const std::string path = std::string(VONDREL_SOURCE_DIR) + "/tests/peers/" + script;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv{const_cast<char*>("/usr/bin/python3"), const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  // Reading stops at the first newline, at end of file, on a read error, or when a poll waits 20 s
  // with nothing to read. It is skipped when fork failed, which leaves pid_ at -1. atoi then gives
  // 0 for an empty or non-numeric line.
  while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
    char buf[64];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  port_ = std::atoi(line.c_str());
}

PeerProcess::~PeerProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

int UnusedPort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace vondrel::testing
