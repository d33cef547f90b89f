// One POP3 session through libcurl: message list with sizes and unique ids,
// the headers of a message (TOP n 0), a whole message streamed into a file,
// deletion. STLS is used when the server offers it, with the certificate
// verified. The connection opened by the first operation stays open for the
// next ones; deletions take effect only when Disconnect ends the session
// with QUIT (a
// dropped connection deletes nothing). Credentials never appear in a status
// text. One client per thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "net/transfer.h"

namespace vondrel::net {

struct Pop3Entry {
  int32_t number = 0;  // message number of this session (1-based)
  int64_t size = 0;    // as the server lists it
  std::string uid;     // UIDL; "" when the server gives none
};

class Pop3Client : private CurlLogin {
 public:
  // The server ("name" or "name:port", port 110 when none) and the login
  // for the next operations; nothing is sent yet.
  using CurlLogin::Connect;
  // LIST and UIDL: the messages waiting, in server order.
  NetStatus List(std::vector<Pop3Entry>& messages, std::atomic<bool>& cancel);
  // TOP n 0: the header block of message n (at most 1 MB kept).
  NetStatus Headers(int32_t number, std::string& headers, std::atomic<bool>& cancel);
  // RETR n into a new file outPath (made 0600); on failure the file is
  // removed. Fewer bytes than listedSize (the size List gave; 0 or less:
  // not checked) is a connection that ended during the message (libcurl
  // does not tell that apart from the end of the message).
  NetStatus Fetch(int32_t number, int64_t listedSize, const std::string& outPath, const Progress& progress,
                  std::atomic<bool>& cancel);
  // DELE n: marks message n; carried out by Disconnect.
  NetStatus Delete(int32_t number);
  // The certificate authorities (a PEM file) the server's certificate is
  // checked against instead of the system's; "" the system's.
  void SetCaFile(std::string path) { caFile_ = std::move(path); }
  // RSET: takes back every deletion marked in this session.
  NetStatus Undelete();
  // Ends the session with QUIT while the connection is open (the server then
  // carries out the marked deletions) and forgets the login.
  using CurlLogin::Disconnect;
  using CurlLogin::connected;

 private:
  void* Handle(NetStatus& status) { return CurlLogin::Handle(status, "POP3"); }
  void Prepare(const std::string& path, const char* command, bool body);
  NetStatus Perform(const std::atomic<bool>* cancel, const Progress* progress);

  char error_[256] = {};
  std::string caFile_;
};

// The entries of a LIST reply ("n size" lines) joined with a UIDL reply
// ("n uid" lines); lines that do not parse are skipped.
std::vector<Pop3Entry> ParsePop3List(const std::string& list, const std::string& uidl);

}  // namespace vondrel::net
