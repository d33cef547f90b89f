// A test peer: a server script run by the system's /usr/bin/python3 (which
// sees the Debian packages), listening on 127.0.0.1. Ended on destruction.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace vondrel::testing {

class PeerProcess {
 public:
  // Runs tests/peers/<script> with args and waits (up to 20 s) for the port
  // it prints on its first line.
  PeerProcess(const std::string& script, const std::vector<std::string>& args);
  ~PeerProcess();
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;
  // The port, 0 when the peer did not start.
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens (bound, then released).
int UnusedPort();

}  // namespace vondrel::testing
