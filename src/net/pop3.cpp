/*
 * Drives a POP3 session through the libcurl handle held by the CurlLogin base. Each public
 * operation first checks that there is a handle. Prepare then resets it and sets the URL, login
 * and command, and Perform runs the transfer and turns the result into a NetStatus.
 * curl_easy_reset leaves libcurl's live connection in place, so consecutive operations reuse the
 * open session. Reply lines reach a header callback that keeps the last -ERR line for the status
 * text, and body data goes to a Sink given as write data: a string for LIST, UIDL and TOP, a new
 * file for RETR.
 */
#include "net/pop3.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "net/curl_common.h"

namespace vondrel::net {
namespace {

using namespace detail;

// 1 << 20 is 1,048,576 bytes, the most of a TOP reply that Headers keeps.
constexpr size_t kMaxHeaders = 1u << 20;

// The server's last "-ERR" line (control characters blanked, the login hidden).
struct ErrLine {
  std::string text;
  // These point at the client's own login so the kept line can have it hidden; Perform sets both
  // before each transfer.
  const std::string* user = nullptr;
  const std::string* password = nullptr;
};

// libcurl passes each server reply line to this header callback. It returns the full count n for
// every line, including the ones it ignores, because libcurl treats any other return as an error.
// A later -ERR line replaces an earlier one.
size_t OnReply(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<ErrLine*>(user);
  const size_t n = size * count;
  if (!r || n < 4 || std::memcmp(data, "-ERR", 4) != 0) return n;
  // At most 300 bytes are kept, so a long reply cannot swell the status text; the cut comes before
  // the trailing CR LF is stripped.
  std::string line(data, std::min(n, size_t{300}));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // Blanking control bytes keeps the status text on one printable line.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  Hide(line, r->password);
  Hide(line, r->user);
  r->text = std::move(line);
  return n;
}

// "n rest" lines of a multi-line reply; calls take(n, rest) for each.
template <class Take>
void ForLines(const std::string& text, Take take) {
  // Splits on LF, trims trailing CR and blanks, and needs a number of 1 to 9 digits before the
  // first space; 9 digits keep n within int32_t (at most 999,999,999). Example: "4 99 extra\r"
  // gives n=4 and rest "99 extra", while "x 7", " 7", "0 5" and "3" are skipped.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    const size_t space = line.find(' ');
    // space == 0 is a line starting with a blank, npos is a line with no second field, and more
    // than 9 characters before the space could overflow n.
    if (space == 0 || space == std::string_view::npos || space > 9) continue;
    int32_t n = 0;
    bool digits = true;
    for (size_t i = 0; i < space; ++i) {
      if (line[i] < '0' || line[i] > '9') digits = false;
      else n = n * 10 + (line[i] - '0');
    }
    // Blanks after the number are dropped as well, so "2   5000" reads as rest "5000".
    std::string_view rest = line.substr(space + 1);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (digits && n > 0 && !rest.empty()) take(n, rest);
  }
}

}  // namespace

// Works in two passes. LIST lines make the entries in reply order, then each UIDL line sets the
// uid of every entry with that number. UIDL numbers with no LIST entry are dropped, and entries
// with no UIDL line keep an empty uid.
std::vector<Pop3Entry> ParsePop3List(const std::string& list, const std::string& uidl) {
  std::vector<Pop3Entry> out;
  ForLines(list, [&](int32_t n, std::string_view rest) {
    char* end = nullptr;
    // The size is the first word of rest, and strtoll must consume it all. So "12k" or "-4" is
    // skipped, while "99 extra" gives 99.
    const std::string size(rest.substr(0, rest.find(' ')));
    const long long v = std::strtoll(size.c_str(), &end, 10);
    if (*end != '\0' || v < 0) return;
    out.push_back({n, static_cast<int64_t>(v), ""});
  });
  ForLines(uidl, [&](int32_t n, std::string_view rest) {
    const std::string_view uid = rest.substr(0, rest.find(' '));
    for (Pop3Entry& e : out)
      if (e.number == n) e.uid.assign(uid);
  });
  return out;
}


// Called before every transfer. curl_easy_reset drops all options of the previous operation
// (custom command, NOBODY, write data) while libcurl keeps the open connection, which is how the
// session carries over. An empty path with no command makes libcurl send LIST, and a number as
// path with no command sends RETR n.
void Pop3Client::Prepare(const std::string& path, const char* command, bool body) {
  CURL* c = static_cast<CURL*>(curl_);
  curl_easy_reset(c);
  SetCommon(c, error_);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "pop3");
  // CURLUSESSL_TRY uses STLS when the server offers it and plain text otherwise.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  if (!caFile_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, kStallSeconds);
  curl_easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
  const std::string url = "pop3://" + host_ + "/" + path;
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  if (command) curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, command);
  // DELE and RSET answer with one line; NOBODY keeps libcurl from waiting for a multi-line body.
  if (!body) curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  // Cleared so that Perform cannot report an error text left from an earlier operation.
  error_[0] = '\0';
}

// Runs the transfer set up by Prepare. The Watch and ErrLine live on this stack frame, and the
// header options pointing at the ErrLine are cleared again before returning.
NetStatus Pop3Client::Perform(const std::atomic<bool>* cancel, const Progress* progress) {
  CURL* c = static_cast<CURL*>(curl_);
  Watch watch{cancel, progress};
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
  ErrLine reply;
  reply.user = &user_;
  reply.password = &password_;
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnReply);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);
  const CURLcode code = curl_easy_perform(c);
  // The QUIT reply of a later clean-up must not reach `reply`.
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, nullptr);
  NetStatus s;
  s.error = Classify(code, 0);
  // Success marks the session open and an unreachable server or refused login marks it closed;
  // other failures, such as a -ERR to one command, leave connected_ as it was.
  if (s.ok()) connected_ = true;
  if (s.error == NetError::Unreachable || s.error == NetError::Login) connected_ = false;
  if (!s.ok()) {
    // The server's own -ERR line comes first, then libcurl's error buffer, then the generic text
    // for the code.
    s.text = !reply.text.empty() ? reply.text : (error_[0] ? std::string(error_) : curl_easy_strerror(code));
    Hide(s.text, &password_);
  }
  return s;
}

NetStatus Pop3Client::List(std::vector<Pop3Entry>& messages, std::atomic<bool>& cancel) {
  // Cleared first so that a failing call never leaves an earlier list behind.
  messages.clear();
  NetStatus s;
  if (!Handle(s)) return s;
  std::string list, uidl;
  Sink sink;
  sink.text = &list;
  // Empty path and no command: LIST.
  Prepare("", nullptr, true);
  curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_WRITEDATA, &sink);
  s = Perform(&cancel, nullptr);
  if (!s.ok()) return s;
  // The same Sink now gathers the UIDL reply into a second string.
  sink.text = &uidl;
  Prepare("", "UIDL", true);
  curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_WRITEDATA, &sink);
  // A server without UIDL still lists its messages; they carry no uid.
  if (Perform(&cancel, nullptr).error == NetError::Cancelled) return {NetError::Cancelled, "cancelled"};
  // Any UIDL failure other than cancellation reaches this point with whatever UIDL text arrived,
  // possibly none.
  messages = ParsePop3List(list, uidl);
  return {};
}

NetStatus Pop3Client::Headers(int32_t number, std::string& headers, std::atomic<bool>& cancel) {
  headers.clear();
  NetStatus s;
  if (!Handle(s)) return s;
  std::string text;
  Sink sink;
  sink.text = &text;
  // TOP n 0 asks for the header block and zero body lines, for example "TOP 2 0".
  const std::string top = "TOP " + std::to_string(number) + " 0";
  Prepare("", top.c_str(), true);
  curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_WRITEDATA, &sink);
  s = Perform(&cancel, nullptr);
  if (!s.ok()) return s;
  // The whole reply is gathered first and then cut to kMaxHeaders.
  if (text.size() > kMaxHeaders) text.resize(kMaxHeaders);
  headers = std::move(text);
  return s;
}

NetStatus Pop3Client::Fetch(int32_t number, int64_t listedSize, const std::string& outPath,
                            const Progress& progress, std::atomic<bool>& cancel) {
  NetStatus s;
  if (!Handle(s)) return s;
  Sink sink;
  // With O_EXCL an existing file at outPath is never overwritten or truncated, and mode 0600 keeps
  // the file to its owner. If opening fails, nothing is sent to the server.
  sink.fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (sink.fd < 0) return {NetError::Transfer, "cannot write: " + outPath + ": " + std::strerror(errno)};
  // A number as path with no command: RETR number.
  Prepare(std::to_string(number), nullptr, true);
  curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_WRITEDATA, &sink);
  s = Perform(&cancel, &progress);
  // libcurl ends a transfer cut off by the server as if it were complete;
  // a message shorter than the server listed it was cut off.
  if (s.ok() && listedSize > 0 && sink.written < listedSize) {
    s = {NetError::Unreachable, "the connection ended during the message"};
    connected_ = false;
  }
  // The file is closed on every path; a close error is reported only when nothing failed before
  // it.
  const bool closed = ::close(sink.fd) == 0;
  if (s.ok() && !closed) s = {NetError::Transfer, "cannot write: " + outPath + ": " + std::strerror(errno)};
  // A write error recorded by the sink outranks every other status.
  if (sink.writeErrno) s = {NetError::Transfer, "cannot write: " + outPath + ": " + std::strerror(sink.writeErrno)};
  // Any failure, cancellation included, removes the partial file this call created.
  if (!s.ok()) ::unlink(outPath.c_str());
  return s;
}

NetStatus Pop3Client::Delete(int32_t number) {
  NetStatus s;
  if (!Handle(s)) return s;
  // DELE gets a single-line reply, hence no body.
  Prepare(std::to_string(number), "DELE", false);
  return Perform(nullptr, nullptr);
}

NetStatus Pop3Client::Undelete() {
  NetStatus s;
  if (!Handle(s)) return s;
  Prepare("", "RSET", false);
  return Perform(nullptr, nullptr);
}

}  // namespace vondrel::net
