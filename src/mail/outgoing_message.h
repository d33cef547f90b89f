// The form of an outgoing message, built with GMime: the header block
// (From, Subject, To, Cc, Content-Type with its charset, MIME-Version with
// attachments, Disposition-Notification-To, Date, Message-ID, X-Mailer "VD"
// and extra headers), the text in the mail's charset as it stands, and
// multipart/mixed with base64 attachment parts read straight from their
// containers. No value can start a header line of its own: address texts
// and extra headers holding a line break are refused, a subject holding
// one is sent as an encoded-word. No Bcc header is ever written: blind
// copies exist only in the envelope. Any thread; one message per call.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vondrel::mail {

// An attachment: `size` bytes at `offset` of the container file `container`.
struct OutgoingAttachment {
  std::string fileName;   // cp1251, as stored
  std::string container;  // path of "attachment<N>.dat"
  int64_t offset = 0;
  int64_t size = 0;
};

struct OutgoingMail {
  std::string from;     // header form (FormatLink with kLinkHeader)
  std::string to;       // header form; "" writes no To
  std::string cc;       // header form; "" writes no Cc
  std::string subject;  // bytes in `charset`
  std::string body;     // bytes in `charset`; any line ends
  int charset = 0;      // charset index 0..3 (others count as 0)
  bool receipt = false;  // Disposition-Notification-To: the From text
  std::time_t date = 0;  // the Date header; 0: now
  std::string messageId;  // the whole value ("<...>"); "" writes none
  std::vector<std::pair<std::string, std::string>> extraHeaders;  // name, one-line value
  std::vector<OutgoingAttachment> attachments;
};

struct BuiltMessage {
  std::string error;        // why nothing was built; "" when built
  std::string headerBlock;  // the message's header block as written (CR LF, no blank line)
  int attached = 0;         // attachment parts written
  int leftOut = 0;          // attachments whose bytes could not be read
  bool ok() const { return error.empty(); }
};

// Writes the message (CR LF line ends) to the open descriptor `fd`.
// Returns the error when a header value would break its line or writing
// failed (then the descriptor holds a partial message).
BuiltMessage WriteOutgoing(const OutgoingMail& mail, int fd);
// The same into memory.
BuiltMessage BuildOutgoing(const OutgoingMail& mail, std::string& bytes);

// The Subject value: unchanged when it is 7-bit text without control
// characters, else "<prefix of the charset>B?<base64>?=" (one encoded-word;
// a very long subject is split into several words on folded lines so that
// no line passes the limit of mail lines).
std::string SubjectHeader(std::string_view subject, int charset);
// The Message-ID of a message sent at day count `now` from `address`:
// "<" + D + F + D + F + address + ">", D the whole days and F the whole
// ten-thousandths of a day of the time.
std::string MessageIdFor(double now, std::string_view address);

}  // namespace vondrel::mail
