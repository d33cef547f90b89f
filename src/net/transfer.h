// FTP and HTTP transfers through libcurl. FTP is passive, TLS (AUTH TLS) is
// used when the server offers it, and certificates are verified; HTTP(S)
// follows the link as given. Downloads go to a temporary file beside the
// target that replaces it only when the transfer completed, so a failed
// transfer never spoils a good file. Credentials are never put in a URL,
// a status text or an error text. One client per thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace vondrel::net {

enum class NetError {
  None,
  BadAddress,   // the host or link cannot be used
  Unreachable,  // no connection (name, refusal, dropped, TLS failure)
  Login,        // the server refused the user name or password
  Transfer,     // connected, but the operation failed
  Cancelled,
};

// The network flavour of util::Status: the kind of failure (callers act on
// it) and the reason for the user.
struct NetStatus {
  NetError error = NetError::None;
  // What went wrong, for the user (UTF-8, no credentials): the server's
  // failing reply ("530 Login incorrect.", "HTTP/1.1 404 Not Found") when
  // there was one, else libcurl's text; for the local file "cannot write:
  // <path>: <errno text>" or "cannot create a file in the log folder:
  // <folder>: <errno text>".
  std::string text;
  bool ok() const { return error == NetError::None; }
};

// Called with the bytes received so far of the current transfer.
using Progress = std::function<void(int64_t received)>;

// Overwrites a secret in place before it is released.
void Wipe(std::string& secret);

// The libcurl handle of one session with the login it is for. The handle
// is made on first use and kept for the next operations; ending the session
// wipes the login from memory.
class CurlLogin {
 public:
  CurlLogin(const CurlLogin&) = delete;
  CurlLogin& operator=(const CurlLogin&) = delete;

  // The server ("name" or "name:port") and login for the next operations;
  // a different one ends the session first. Nothing is sent yet.
  void Connect(const std::string& host, const std::string& user, const std::string& password);
  // Ends the session (libcurl's clean-up closes a connection still open)
  // and forgets host, user and password.
  void Disconnect();
  // True from the first operation that reached the server until Disconnect.
  bool connected() const { return connected_; }

 protected:
  CurlLogin();
  ~CurlLogin();  // disconnects
  // The handle; null (with status set) when the host is unusable. `protocol`
  // names the client in the status ("FTP").
  void* Handle(NetStatus& status, const char* protocol);

  void* curl_ = nullptr;
  std::string host_, user_, password_;
  bool connected_ = false;
};

// One FTP session: the connection opened by the first operation stays open
// for the next ones until Disconnect.
class FtpClient : private CurlLogin {
 public:
  using CurlLogin::Connect;
  using CurlLogin::connected;
  using CurlLogin::Disconnect;

  // The LIST reply for dir ("" the login folder; "/x" from the root).
  NetStatus List(const std::string& dir, std::string& listing, std::atomic<bool>& cancel);
  // Fetches dir/name (binary) into outPath.
  NetStatus Fetch(const std::string& dir, const std::string& name, const std::string& outPath,
                  const Progress& progress, std::atomic<bool>& cancel);
  NetStatus Delete(const std::string& dir, const std::string& name);

 private:
  void* Handle(NetStatus& status) { return CurlLogin::Handle(status, "FTP"); }
  void Prepare(const std::string& url);
  NetStatus Perform(const std::atomic<bool>* cancel, const Progress* progress);

  char error_[256] = {};
};

// HTTP(S) GET of url with basic authentication (when user is not empty)
// into outPath. A reply other than 2xx is a failure and writes nothing.
NetStatus HttpGet(const std::string& url, const std::string& user, const std::string& password,
                  const std::string& outPath, const Progress& progress, std::atomic<bool>& cancel);

// HTTP(S) POST of the form fields `form` ("name=value&...", already
// encoded) to url; the reply's body into `answer`. A reply other than 2xx,
// a body longer than maxAnswer bytes, and no complete reply within
// timeoutMs (connecting included) are failures (`answer` then ""). Any thread.
NetStatus HttpPost(const std::string& url, const std::string& form, std::string& answer, long timeoutMs,
                   size_t maxAnswer);
// HTTP(S) GET of url (redirects followed) with the reply's body into
// `answer`, under the same limits as HttpPost: the read stops at maxAnswer
// bytes, so a huge page never sits in memory whole. Any thread.
NetStatus HttpGetText(const std::string& url, std::string& answer, long timeoutMs, size_t maxAnswer);

}  // namespace vondrel::net
