/*
 * Sends one mail file over SMTP through the libcurl handle of the CurlLogin base. Send checks the
 * envelope addresses, opens the file and sets the handle up from scratch. It then streams the file
 * through OnRead while OnReply keeps the server's last 4xx or 5xx line. Finally it turns the
 * libcurl result into a NetStatus with the password hidden.
 */
#include "net/smtp.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "net/curl_common.h"

namespace vondrel::net {
namespace {

using namespace detail;

// These are the characters allowed in the EHLO name taken from gethostname; any other character
// leaves the name out.
constexpr char kNameChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-";

// The server's last failing reply (class 4 or 5); a later good reply
// clears it (HELO accepted after EHLO was refused), except the answer to
// the QUIT that libcurl sends after a failure.
struct Reply {
  std::string failed;
  const std::string* user = nullptr;
  const std::string* password = nullptr;
};

// Each reply line arrives here, and lines not starting with three digits are ignored. A 2xx or 3xx
// line clears a kept failure unless it is 221, the answer to QUIT. For example, 502 to EHLO
// followed by 250 to HELO leaves failed empty. The full count is always returned, as libcurl
// aborts on anything else.
size_t OnReply(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Reply*>(user);
  const size_t n = size * count;
  if (!r || n < 3) return n;
  auto digit = [&](size_t i) { return data[i] >= '0' && data[i] <= '9'; };
  if (!digit(0) || !digit(1) || !digit(2)) return n;
  if (data[0] != '4' && data[0] != '5') {
    if (std::memcmp(data, "221", 3) != 0) r->failed.clear();
    return n;
  }
  std::string line(data, std::min(n, size_t{300}));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  Hide(line, r->password);
  Hide(line, r->user);
  r->failed = std::move(line);
  return n;
}

struct Source {
  int fd = -1;
  int readErrno = 0;
};

// This is the read callback for the upload. read() returns 0 at end of file, which ends the
// message, and EINTR is retried. Any other error is recorded and aborts the transfer.
size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
  auto* s = static_cast<Source*>(user);
  for (;;) {
    const ssize_t n = ::read(s->fd, buffer, size * count);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno == EINTR) continue;
    s->readErrno = errno;
    return CURL_READFUNC_ABORT;
  }
}

}  // namespace

// The last '@' splits the address, and there must be something before and after it. Blanks,
// control and non-ASCII bytes and < > , ; are refused because the address goes inside "<...>" in
// MAIL FROM and RCPT TO. "a@b" passes; "@b", "a@" and "a b@c" fail.
bool EnvelopeAddress(std::string_view address) {
  const size_t at = address.rfind('@');
  if (address.empty() || at == 0 || at == std::string_view::npos || at + 1 == address.size()) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c >= 0x7F || c == '<' || c == '>' || c == ',' || c == ';') return false;
  return true;
}

NetStatus SmtpClient::Send(const std::string& sender, const std::vector<std::string>& recipients,
                           const std::string& path, std::atomic<bool>& cancel) {
  // Addresses are checked before a handle is fetched or the file opened, so a bad address sends
  // nothing.
  if (!EnvelopeAddress(sender)) return {NetError::BadAddress, "the sender address cannot be used: " + sender};
  if (recipients.empty()) return {NetError::BadAddress, "the mail has no recipient"};
  for (const std::string& r : recipients)
    if (!EnvelopeAddress(r)) return {NetError::BadAddress, "the recipient address cannot be used: " + r};
  NetStatus s;
  CURL* c = static_cast<CURL*>(Handle(s));
  if (!c) return s;
  Source source;
  source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // errno is saved before close can change it.
  if (source.fd < 0 || ::fstat(source.fd, &st) != 0) {
    const int err = errno;
    if (source.fd >= 0) ::close(source.fd);
    return {NetError::Transfer, "cannot read: " + path + ": " + std::strerror(err)};
  }

  // The reset clears what an earlier Send set up, including the read callback and recipients.
  curl_easy_reset(c);
  SetCommon(c, error_);
  Sink nothing;
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &nothing);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp");
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, kSmtpReplySeconds);
  if (!user_.empty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password_.c_str());
    // AUTH=LOGIN limits libcurl to the LOGIN mechanism; with an empty user no login is attempted.
    curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
  }
  // EHLO names this machine when its name can stand in a command.
  std::string url = "smtp://" + host_ + "/";
  // libcurl takes the path of an smtp URL as the EHLO name. The buffer is zeroed and gethostname
  // gets one byte less, so the name stays terminated even when cut.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) == 0) {
    const std::string_view n(name);
    if (!n.empty() && n.find_first_not_of(kNameChars) == std::string_view::npos) url += n;
  }
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  const std::string from = "<" + sender + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_slist* rcpt = nullptr;
  for (const std::string& r : recipients) rcpt = curl_slist_append(rcpt, ("<" + r + ">").c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, OnRead);
  curl_easy_setopt(c, CURLOPT_READDATA, &source);
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(st.st_size));
  Watch watch{&cancel, nullptr};
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &watch);
  Reply reply;
  reply.user = &user_;
  reply.password = &password_;
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnReply);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &reply);
  error_[0] = '\0';
  const CURLcode code = curl_easy_perform(c);
  // The QUIT reply of a later clean-up must not reach `reply`, nor the
  // list freed below be read again.
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, nullptr);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, nullptr);
  // The option is cleared before the list is freed, so the handle holds no pointer to freed
  // memory.
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, nullptr);
  curl_slist_free_all(rcpt);
  ::close(source.fd);

  // Example: the server answers 550 to RCPT TO, libcurl fails, failed holds the 550 line, and the
  // error becomes Transfer. A timeout, a refused login or a cancellation keeps its own class.
  s.error = Classify(code, 0);
  // A refusal by the server after the login (sender, recipient, message)
  // is the message's failure, not a lost connection.
  if (!s.ok() && s.error != NetError::Login && s.error != NetError::Cancelled && !reply.failed.empty() &&
      code != CURLE_OPERATION_TIMEDOUT)
    s.error = NetError::Transfer;
  // As in POP3, success marks the session open, and an unreachable server or refused login marks
  // it closed.
  if (s.ok()) connected_ = true;
  if (s.error == NetError::Unreachable || s.error == NetError::Login) connected_ = false;
  if (!s.ok()) {
    s.text = !reply.failed.empty() ? reply.failed : (error_[0] ? std::string(error_) : curl_easy_strerror(code));
    // A file read error replaces the server's text.
    if (source.readErrno) s.text = "cannot read: " + path + ": " + std::strerror(source.readErrno);
    Hide(s.text, &password_);
  }
  return s;
}

}  // namespace vondrel::net
