/*
 * Runs FTP and HTTP(S) transfers through libcurl and turns each outcome into a NetStatus.
 * CurlLogin keeps one easy handle plus the login for an FTP session. Each FtpClient operation
 * calls Handle, then Prepare (reset and options), then Perform (cancel and progress hooks, reply
 * capture, classification). Downloads stream through Write into a TempFile, which is renamed over
 * the target only on success. OnHeader keeps the last failing server reply with the login masked,
 * and FailureText prefers it to libcurl's text. The one-shot HTTP functions each make, use and
 * clean up their own handle.
 */
#include "net/transfer.h"
#include "net/curl_common.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <mutex>

#include "util/cp1251.h"
#include "util/status.h"

namespace vondrel::net {
namespace detail {

// libcurl's global init must run once before any handle is made; call_once makes this safe when
// several threads start clients at once. The constructor of CurlLogin, HttpGet and BoundedRequest
// each call it first.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Two modes: with sink->text set, the bytes are appended to a string capped at kMaxListing;
// otherwise they go to sink->fd. Returning anything other than n makes libcurl stop the transfer
// with a write error.
size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->text) {
    if (sink->text->size() + n > kMaxListing) return 0;
    sink->text->append(data, n);
    return n;
  }
  // write may take only part of the chunk, so the loop continues from `done` until all n bytes are
  // out, retrying when interrupted by a signal.
  for (size_t done = 0; done < n;) {
    const ssize_t w = ::write(sink->fd, data + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A zero-byte write has no errno of its own, so it is recorded as EIO; Fetch and HttpGet
      // turn writeErrno into a "cannot write" status.
      sink->writeErrno = w < 0 ? errno : EIO;
      return 0;
    }
    done += static_cast<size_t>(w);
  }
  sink->written += static_cast<int64_t>(n);
  return n;
}

// A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which Classify reports as
// Cancelled. `now` is the number of bytes received so far.
int OnProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
  auto* w = static_cast<Watch*>(user);
  if (w->cancel && *w->cancel) return 1;
  if (w->progress && *w->progress) (*w->progress)(static_cast<int64_t>(now));
  return 0;
}

// Maps a libcurl result to the kind of failure callers act on. For example, an HTTP 401 or 403
// under FAILONERROR is Login, a 404 is Transfer, a failed certificate check is Unreachable, and
// any code not listed is Transfer.
NetError Classify(CURLcode code, long response) {
  switch (code) {
    case CURLE_OK:
      return NetError::None;
    case CURLE_LOGIN_DENIED:
      return NetError::Login;
    case CURLE_ABORTED_BY_CALLBACK:
      return NetError::Cancelled;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return NetError::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return NetError::Unreachable;
    case CURLE_HTTP_RETURNED_ERROR:
      return response == 401 || response == 403 ? NetError::Login : NetError::Transfer;
    default:
      return NetError::Transfer;
  }
}

// The low-speed pair aborts a transfer that moves under 1 byte/s for kStallSeconds, giving
// CURLE_OPERATION_TIMEDOUT, which maps to Unreachable. NOSIGNAL keeps libcurl from using signals
// for timeouts, which would not be safe across threads. Turning progress on means callers must set
// XFERINFODATA to a Watch; BoundedRequest switches progress off again instead.
void SetCommon(CURL* c, char* error) {
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Write);
}

// Replaces each occurrence of the secret with "***". The next search starts past the inserted
// mask, so "x pw y pw" with secret "pw" becomes "x *** y ***". An empty secret is skipped because
// it would match everywhere.
void Hide(std::string& text, const std::string* secret) {
  if (!secret || secret->empty()) return;
  for (size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at + 3))
    text.replace(at, secret->size(), "***");
}

}  // namespace detail

namespace {
using namespace detail;

// Percent-encodes one path part, so "a b" becomes "a%20b". A null result from libcurl gives "".
std::string Escape(CURL* curl, const std::string& text) {
  char* e = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
  std::string out = e ? e : "";
  curl_free(e);
  return out;
}

// "ftp://host/" followed by the escaped folders of dir, each with "/"; a
// leading "/" of dir becomes "%2F" (a path from the root).
std::string FtpUrl(CURL* curl, const std::string& host, const std::string& dir) {
  std::string url = "ftp://" + host + "/";
  size_t i = 0;
  if (!dir.empty() && dir[0] == '/') {
    url += "%2F";
    i = 1;
  }
  while (i < dir.size()) {
    size_t slash = dir.find('/', i);
    if (slash == std::string::npos) slash = dir.size();
    if (slash > i) url += Escape(curl, dir.substr(i, slash - i)) + "/";
    i = slash + 1;
  }
  return url;
}

bool UsableHost(const std::string& host) {
  if (host.empty()) return false;
  for (char c : host)
    if (c == '/' || c == '@' || c == '?' || c == '#' || c == '\\' || static_cast<unsigned char>(c) <= ' ')
      return false;
  return true;
}

// CR, LF and other control bytes could end an FTP command line early; the DELE command is built
// from the raw names.
bool HasControl(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// The temporary file a download goes to, beside its target. When it cannot
// be made, failure() names the folder and the errno text.
struct TempFile {
  // The temporary file sits in the target's folder, so the final rename stays within one file
  // system. A target without "/" gives rfind npos, and npos + 1 is 0, so the file is made in the
  // current folder.
  explicit TempFile(const std::string& target)
      : path(target.substr(0, target.rfind('/') + 1) + ".download-XXXXXX") {
    fd = ::mkstemp(path.data());
    if (fd < 0) made = util::Status::FromErrno(errno, target.substr(0, target.rfind('/') + 1));
  }
  NetStatus failure() const {
    return {NetError::Transfer, util::Cp1251ToUtf8(util::WithReasonInLine("cannot create a file in the log folder", made))};
  }
  // Unless MoveTo succeeded, the partial download is removed, so a failed or cancelled transfer
  // leaves only the old target.
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!kept) ::unlink(path.c_str());
  }
  // Ok, or the reason naming target.
  util::Status MoveTo(const std::string& target) {
    // When close fails, the rename is skipped by short-circuit. errno is saved at once, before
    // anything else can overwrite it. kept is set only on full success, so on failure the
    // destructor still unlinks the temporary file.
    const bool ok = ::close(fd) == 0 && ::rename(path.c_str(), target.c_str()) == 0;
    const int err = errno;
    fd = -1;
    kept = ok;
    return ok ? util::Status() : util::Status::FromErrno(err, target);
  }
  std::string path;
  int fd = -1;
  bool kept = false;
  util::Status made;
};

// A local write that failed, as the status of the transfer.
NetStatus WriteFailure(const util::Status& why) {
  return {NetError::Transfer, util::Cp1251ToUtf8(util::WithReasonInLine("cannot write", why))};
}

// The server's last reply when it reported a failure: an FTP reply line of
// class 4 or 5, or an HTTP status line of 400 and above. libcurl passes
// the FTP control lines and the HTTP headers to the header callback.
struct Replies {
  std::string failed;
  const std::string* user = nullptr;      // never shown: replaced by "***"
  const std::string* password = nullptr;
};

// Truncates to 300 bytes, strips CR LF and blanks out other control bytes, so a reply shows as one
// line. The code is read at offset 0 for FTP and after the first space for HTTP. "HTTP/1.1 404 Not
// Found" gives offset 9, hence "404". "550 No such file" gives offset 0. Header or listing lines
// fail the three-digit check.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Replies*>(user);
  const size_t n = size * count;
  if (!r) return n;
  std::string line(data, std::min(n, size_t{300}));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  size_t code = 0;
  if (line.compare(0, 5, "HTTP/") == 0 && line.find(' ') != std::string::npos) code = line.find(' ') + 1;
  auto digit = [&](size_t i) { return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); };
  if (!digit(code) || !digit(code + 1) || !digit(code + 2)) return n;  // a header or a listing line
  // A later good reply clears an earlier failing one that libcurl got over
  // (an EPSV refused before PASV, a redirect's target found).
  r->failed.clear();
  if (line[code] == '4' || line[code] == '5') {
    // The password is masked before the user. With user "al" and password "al123", masking the
    // user first would leave "***123" showing.
    Hide(line, r->password);
    Hide(line, r->user);
    r->failed = std::move(line);
  }
  return n;
}

// What the user reads of a failed transfer: the server's failing reply when
// there was one, else libcurl's text.
std::string FailureText(CURLcode code, const char* buffer, const Replies& replies) {
  // Order of preference: the server's failing reply, then libcurl's error buffer when it holds
  // text, then libcurl's generic text for the code.
  return replies.failed.empty() ? (buffer && *buffer ? std::string(buffer) : std::string(curl_easy_strerror(code)))
                                : replies.failed;
}

}  // namespace

// explicit_bzero is not removed by the optimiser the way a plain memset before release can be.
void Wipe(std::string& secret) {
  if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
  secret.clear();
}

CurlLogin::CurlLogin() { GlobalInit(); }

CurlLogin::~CurlLogin() { Disconnect(); }

// Keeping the same host and login keeps the open connection for reuse. Any change drops the
// handle, so a connection logged in as another user is never reused.
void CurlLogin::Connect(const std::string& host, const std::string& user, const std::string& password) {
  if (host != host_ || user != user_ || password != password_) Disconnect();
  host_ = host;
  user_ = user;
  password_ = password;
}

void CurlLogin::Disconnect() {
  if (curl_) {
    // libcurl keeps copies of the login; replace them before it lets go.
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_USERNAME, "");
    curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_PASSWORD, "");
    curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_ = nullptr;
  }
  // Also reached when no handle was ever made, so the login is wiped even if no operation ran.
  connected_ = false;
  Wipe(host_);
  Wipe(user_);
  Wipe(password_);
}

// The host is checked on every call, not only when the handle is made. If curl_easy_init fails,
// the status is set and null is returned.
void* CurlLogin::Handle(NetStatus& status, const char* protocol) {
  if (!UsableHost(host_)) {
    status = {NetError::BadAddress, std::string("no usable ") + protocol + " host"};
    return nullptr;
  }
  if (!curl_ && !(curl_ = curl_easy_init()))
    status = {NetError::Transfer, std::string("cannot start the ") + protocol + " client"};
  return curl_;
}

// The reset clears options left by the previous operation, such as QUOTE, NOBODY or WRITEDATA,
// while libcurl keeps its open connections. Each operation therefore starts from the same option
// set on the same connection. CURLUSESSL_TRY uses TLS only when the server offers it.
void FtpClient::Prepare(const std::string& url) {
  CURL* c = static_cast<CURL*>(curl_);
  curl_easy_reset(c);
  SetCommon(c, error_);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  // Full paths in every command: the server's working folder never changes,
  // so commands of later operations mean the same on a reused connection.
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  // A message from an earlier operation must not be reported for this one.
  error_[0] = '\0';
}

// watch and replies are locals whose addresses libcurl holds only during this perform.
NetStatus FtpClient::Perform(const std::atomic<bool>* cancel, const Progress* progress) {
  CURL* c = static_cast<CURL*>(curl_);
  Watch watch{cancel, progress};
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
  Replies replies;
  replies.user = &user_;
  replies.password = &password_;
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &replies);
  const CURLcode code = curl_easy_perform(c);
  // The QUIT reply of a later cleanup must not reach `replies`.
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, nullptr);
  long response = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
  NetStatus s;
  s.error = Classify(code, response);
  // A success marks the session connected. Unreachable or Login means the connection is gone or
  // unusable. Transfer and Cancelled leave connected_ as it was.
  if (s.ok()) connected_ = true;
  if (s.error == NetError::Unreachable || s.error == NetError::Login) connected_ = false;
  if (!s.ok()) s.text = FailureText(code, error_, replies);
  return s;
}

// The listing text goes through Write's string mode, so it is capped at kMaxListing.
NetStatus FtpClient::List(const std::string& dir, std::string& listing, std::atomic<bool>& cancel) {
  listing.clear();
  NetStatus s;
  if (HasControl(dir)) return {NetError::BadAddress, "the FTP folder name is not usable"};
  auto* c = static_cast<CURL*>(Handle(s));
  if (!c) return s;
  Prepare(FtpUrl(c, host_, dir));
  Sink sink;
  sink.text = &listing;
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  return Perform(&cancel, nullptr);
}

NetStatus FtpClient::Fetch(const std::string& dir, const std::string& name, const std::string& outPath,
                           const Progress& progress, std::atomic<bool>& cancel) {
  NetStatus s;
  if (HasControl(dir) || HasControl(name) || name.empty()) return {NetError::BadAddress, "the file name is not usable"};
  auto* c = static_cast<CURL*>(Handle(s));
  if (!c) return s;
  Prepare(FtpUrl(c, host_, dir) + Escape(c, name));
  // The temporary file is made only after the URL is ready, and Perform fills it through sink.fd.
  TempFile temp(outPath);
  if (temp.fd < 0) return temp.failure();
  Sink sink;
  sink.fd = temp.fd;
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  s = Perform(&cancel, &progress);
  // A local write error reads better than libcurl's "Failed writing body".
  if (sink.writeErrno && s.error == NetError::Transfer)
    s = WriteFailure(util::Status::FromErrno(sink.writeErrno, outPath));
  if (s.ok())
    if (util::Status moved = temp.MoveTo(outPath); !moved) s = WriteFailure(moved);
  return s;
}

// Uses the login folder's URL with NOBODY, so libcurl logs in, runs the quoted DELE and transfers
// no file. dir "in" with name "x" sends "DELE in/x"; dir "" sends "DELE x". A refused DELE fails
// as CURLE_QUOTE_ERROR, which maps to Transfer, with the server's reply as the text.
NetStatus FtpClient::Delete(const std::string& dir, const std::string& name) {
  NetStatus s;
  if (HasControl(dir) || HasControl(name) || name.empty()) return {NetError::BadAddress, "the file name is not usable"};
  auto* c = static_cast<CURL*>(Handle(s));
  if (!c) return s;
  Prepare(FtpUrl(c, host_, ""));
  std::string path = dir;
  if (!path.empty() && path.back() != '/') path += '/';
  curl_slist* quote = curl_slist_append(nullptr, ("DELE " + path + name).c_str());
  curl_easy_setopt(c, CURLOPT_QUOTE, quote);
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  s = Perform(nullptr, nullptr);
  // The option is cleared before the list is freed, so the handle never points at freed memory.
  curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quote);
  return s;
}

// A fresh handle per call, so no connection or login outlives it. FAILONERROR turns a status of
// 400 or more into CURLE_HTTP_RETURNED_ERROR. Redirects are followed at most 5 times and only to
// http or https.
NetStatus HttpGet(const std::string& url, const std::string& user, const std::string& password,
                  const std::string& outPath, const Progress& progress, std::atomic<bool>& cancel) {
  GlobalInit();
  if (url.empty() || HasControl(url)) return {NetError::BadAddress, "the link is not usable"};
  CURL* c = curl_easy_init();
  if (!c) return {NetError::Transfer, "cannot start the HTTP client"};
  char error[CURL_ERROR_SIZE] = {};
  SetCommon(c, error);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  if (!user.empty()) {
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
  }
  NetStatus s;
  TempFile temp(outPath);
  if (temp.fd < 0) {
    s = temp.failure();
  } else {
    Sink sink;
    sink.fd = temp.fd;
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    Watch watch{&cancel, &progress};
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
    Replies replies;
    replies.user = &user;
    replies.password = &password;
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &replies);
    const CURLcode code = curl_easy_perform(c);
    long response = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
    s.error = Classify(code, response);
    if (!s.ok()) s.text = FailureText(code, error, replies);
    if (sink.writeErrno && s.error == NetError::Transfer)
      s = WriteFailure(util::Status::FromErrno(sink.writeErrno, outPath));
    if (s.ok())
      if (util::Status moved = temp.MoveTo(outPath); !moved) s = WriteFailure(moved);
  }
  // As in Disconnect, libcurl's copies of the login are replaced before the handle is released.
  curl_easy_setopt(c, CURLOPT_USERNAME, "");
  curl_easy_setopt(c, CURLOPT_PASSWORD, "");
  curl_easy_cleanup(c);
  return s;
}

namespace {

// A reply body kept in memory up to a limit; more fails the transfer.
struct BoundedText {
  std::string* text = nullptr;
  size_t limit = 0;
};

// With a limit of 1000, 900 bytes kept and a 200-byte chunk arriving, 1100 exceeds 1000. It
// returns 0, which libcurl reports as CURLE_WRITE_ERROR and BoundedRequest reports as too long.
size_t WriteBounded(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BoundedText*>(user);
  const size_t n = size * count;
  if (sink->text->size() + n > sink->limit) return 0;
  sink->text->append(data, n);
  return n;
}

}  // namespace

namespace {

// One HTTP request whose reply body is kept in `answer` up to maxAnswer
// bytes; a POST of `form` when it is not null, else a GET.
NetStatus BoundedRequest(const std::string& url, const std::string* form, std::string& answer, long timeoutMs,
                         size_t maxAnswer) {
  GlobalInit();
  answer.clear();
  if (url.empty() || HasControl(url)) return {NetError::BadAddress, "the link is not usable"};
  CURL* c = curl_easy_init();
  if (!c) return {NetError::Transfer, "cannot start the HTTP client"};
  char error[CURL_ERROR_SIZE] = {};
  SetCommon(c, error);
  // There is no Watch to hand OnProgress, so progress reporting is switched off again after
  // SetCommon turned it on.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 1L);
  // The same limit bounds connecting and the whole request. A POST follows no redirect, while a
  // GET follows up to 5.
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  if (form) {
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, form->c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(form->size()));
  } else {
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  }
  BoundedText sink{&answer, maxAnswer};
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBounded);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  // No user or password is set here, so Hide leaves the captured reply as it is.
  Replies replies;
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &replies);
  const CURLcode code = curl_easy_perform(c);
  long response = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
  NetStatus s;
  s.error = Classify(code, response);
  // A write error here can only come from WriteBounded's limit, so it gets its own text instead of
  // libcurl's.
  if (code == CURLE_WRITE_ERROR) s.text = "the reply is longer than " + std::to_string(maxAnswer) + " bytes";
  else if (!s.ok()) s.text = FailureText(code, error, replies);
  // A failed request returns no partial body.
  if (!s.ok()) answer.clear();
  curl_easy_cleanup(c);
  return s;
}

}  // namespace

NetStatus HttpPost(const std::string& url, const std::string& form, std::string& answer, long timeoutMs,
                   size_t maxAnswer) {
  return BoundedRequest(url, &form, answer, timeoutMs, maxAnswer);
}

NetStatus HttpGetText(const std::string& url, std::string& answer, long timeoutMs, size_t maxAnswer) {
  return BoundedRequest(url, nullptr, answer, timeoutMs, maxAnswer);
}

}  // namespace vondrel::net
