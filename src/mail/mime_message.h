// A received or imported message as GMime parses it: the raw header values
// the filing reads, and the decoded content of its parts. A message read
// from a file keeps its content in the file (GMime reads it through
// sub-streams), so memory stays bounded by the header block and the text
// bodies. One object per thread; GMime is prepared once per process.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

typedef struct _GMimeMessage GMimeMessage;
typedef struct _GMimeObject GMimeObject;

namespace vondrel::mail {

// Prepares GMime (once per process, later calls return at once); any thread.
void InitMime();

class MimeMessage {
 public:
  MimeMessage() = default;
  ~MimeMessage();
  MimeMessage(const MimeMessage&) = delete;
  MimeMessage& operator=(const MimeMessage&) = delete;

  // Parses the message file at `path` (native bytes). False when the file
  // cannot be opened or GMime finds no message in it; a malformed message
  // gives whatever parsed. The file must stay unchanged while this lives.
  bool ReadFile(const std::string& path);
  // The same for a message in memory (copied once).
  bool ReadBytes(std::string_view bytes);

  bool valid() const { return message_ != nullptr; }
  // The raw value of the first header `name` (any letter case) of the
  // message, unfolded and trimmed; "" when there is none.
  std::string Header(const char* name) const;
  // The whole header block as received (CR LF line ends).
  std::string HeaderBlock() const;

  // A leaf of the message, handed out while walking it (see WalkParts).
  struct Part {
    GMimeObject* object = nullptr;
    bool text = false;  // an inline text part: text/plain or text/html
    bool html = false;  // text/html
  };
  // The top-level content when the message is a single inline text part
  // (null object otherwise).
  Part TopText() const;
  // Calls `visit` for every leaf in order: inline text parts (text/plain,
  // text/html without a file name) and attachments (every other leaf, an
  // attached message included). Nothing for a single inline text part.
  void WalkParts(const std::function<void(const Part&)>& visit) const;

  GMimeMessage* get() const { return message_; }

 private:
  GMimeMessage* message_ = nullptr;
};

// Raw header value `name` of a part (any case), unfolded and trimmed.
std::string PartHeader(GMimeObject* part, const char* name);
// The content of a part as it stands in the message (transfer encoding not
// undone). The caller bounds the parts it reads this way to text parts.
std::string RawContent(GMimeObject* part);
// The name a message gives an attachment part, decoded (UTF-8); "" when
// it names none.
std::string PartFileName(GMimeObject* part);
// Writes the decoded bytes of an attachment part (an attached message as
// it stands) to the open descriptor `fd`; false on a write error.
bool WriteAttachment(GMimeObject* part, int fd);
// Decodes the encoded-words of a header value to UTF-8 (raw 8-bit text
// read as UTF-8, else windows-1251).
std::string DecodeHeaderUtf8(std::string_view raw);
// Converts `text` from the charset named `charset` to UTF-8; false (and
// `out` untouched) when the charset is unknown to iconv.
bool ConvertToUtf8(std::string_view text, const char* charset, std::string& out);
// True when `text` is valid UTF-8.
bool IsUtf8(std::string_view text);

}  // namespace vondrel::mail
