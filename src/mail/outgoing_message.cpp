/*
 * Turns an OutgoingMail into message bytes with GMime, either through a descriptor or into memory.
 * Write does the shared work. It first refuses address texts and extra headers that could start a
 * header line of their own. It then sets every header as a raw value so it goes out exactly as
 * given. It builds either one text/plain part, when no attachment can be read, or multipart/mixed
 * with base64 parts streamed from the container files, and formats it all with CR LF line ends.
 * WriteOutgoing and BuildOutgoing then take the header block back out of what was written.
 */
#include "mail/outgoing_message.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "mail/gobject_ref.h"
#include "mail/links.h"
#include "mail/mime_message.h"
#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

// RFC 5322 allows 998 characters on a line; longer ones do not pass SMTP unchanged.
constexpr size_t kMaxLine = 998;
// Subject bytes per encoded-word when one word would not fit on a line.
constexpr size_t kWordBytes = 600;
// Once at least this many bytes (1 MiB) are held, HeaderBlockOf stops reading and returns what it
// has, even if no blank line was found.
constexpr size_t kMaxHeaderBlock = 1u << 20;

// True for any byte below 0x20 other than tab, and for DEL; CR and LF are caught here, which is
// what keeps a value on its own header line.
bool HasControl(std::string_view s) {
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
  return false;
}

// A header name must be non-empty printable ASCII with no space and no colon, so a name like "X-A:
// 1\r\nBcc" is refused.
bool HeaderName(std::string_view s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7F || c == ':') return false;
  return true;
}

// An index outside the table falls back to entry 0, so a bad charset still yields a usable prefix
// and name.
const util::Charset& CharsetOf(int charset) {
  const auto& table = util::Charsets();
  return table[charset >= 0 && charset < util::kCharsetCount ? charset : 0];
}

// Text with any line ends as CR LF lines; the longest line into `longest`.
std::string CrLfLines(std::string_view text, size_t& longest) {
  // The extra 1/32 leaves room for LF-only or CR-only line ends that each grow to two bytes.
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  longest = 0;
  size_t line = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // A CR directly followed by LF is one line end, while a lone CR or lone LF is one each:
      // "a\r\nb" gives "a\r\nb", but "a\n\rb" gives "a\r\n\r\nb".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
      line = 0;
      continue;
    }
    out += c;
    // The length counts bytes without the line end, so for "ab\rc" longest is 2.
    if (++line > longest) longest = line;
  }
  return out;
}

// Sets header `name` of `object` to `raw` exactly as given (one line, or
// folded lines separated by "\n\t" / "\n ").
void SetRaw(GMimeObject* object, const char* name, const std::string& raw) {
  // Setting an empty value makes GMime create the header in its place; only then can its raw value
  // be replaced.
  g_mime_object_set_header(object, name, "", nullptr);
  GMimeHeader* h = g_mime_header_list_get_header(g_mime_object_get_header_list(object), name);
  // The leading space gives "Name: value", and the trailing "\n" ends the line; the DOS newline
  // format used when writing turns it and any inner "\n" into CR LF.
  if (h) g_mime_header_set_raw_value(h, (" " + raw + "\n").c_str());
}

std::string DateHeader(std::time_t when) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  struct tm t {};
  localtime_r(&when, &t);
  // tm_gmtoff is in seconds east of UTC. For example, 10800 s becomes 180 minutes and prints
  // "+0300", and -16200 s becomes -270 and prints "-0430".
  const long offset = t.tm_gmtoff / 60;
  const long magnitude = offset < 0 ? -offset : offset;
  char buf[64];
  // The % 7 and % 12 keep the table indexes in range whatever localtime_r left in the struct.
  std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %c%02ld%02ld", kDays[t.tm_wday % 7], t.tm_mday,
                kMonths[t.tm_mon % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec, offset < 0 ? '-' : '+',
                magnitude / 60, magnitude % 60);
  return buf;
}

// The attachment's bytes as a stream over its container; null when the
// container is missing or shorter than offset + size.
GMimeStream* AttachmentStream(const OutgoingAttachment& a) {
  if (a.offset < 0 || a.size < 0) return nullptr;
  const int fd = ::open(a.container.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Refuses anything that is not a regular file or that ends before offset + size, so the
  // substream never runs past the file's end.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < a.offset + a.size) {
    ::close(fd);
    return nullptr;
  }
  Ref<GMimeStream> whole(g_mime_stream_fs_new(fd));  // owns fd
  // The substream covers bytes [offset, offset + size) of the file; Ref only drops this function's
  // own reference to the whole-file stream.
  return g_mime_stream_substream(whole.p, a.offset, a.offset + a.size);
}

// A part holding the text (no transfer encoding, as the message always
// had; quoted-printable only when a line is too long for SMTP).
GMimePart* TextPart(const std::string& body, const std::string& charsetName) {
  size_t longest = 0;
  const std::string text = CrLfLines(body, longest);
  GMimePart* part = g_mime_part_new_with_type("text", "plain");
  Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
  Ref<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.p, GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(part, content.p);
  // Quoted-printable is used only when a line exceeds 998 bytes, so ordinary text keeps its bytes
  // unchanged on the wire.
  if (longest > kMaxLine) g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", charsetName.c_str());
  return part;
}

// The attachment's file name in UTF-8 with control characters as "_".
std::string PartName(const std::string& fileName) {
  // Bytes of 0x80 and above are left as they are, so multi-byte UTF-8 sequences survive; only C0
  // controls and DEL become "_".
  std::string name = util::Cp1251ToUtf8(fileName);
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
  return name.empty() ? "attachment" : name;
}

// Reads the header block (up to the blank line) from the start of `fd`.
std::string HeaderBlockOf(int fd) {
  std::string out;
  char buf[8192];
  off_t at = 0;
  while (out.size() < kMaxHeaderBlock) {
    const ssize_t n = ::pread(fd, buf, sizeof buf, at);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
    at += n;
    // The search covers the whole buffer each time, so a separator split across two 8 KiB reads is
    // still found.
    const size_t end = out.find("\r\n\r\n");
    if (end != std::string::npos) {
      // Keeps the CR LF of the last header but drops the blank line, matching the headerBlock form
      // that BuildOutgoing produces.
      out.resize(end + 2);
      return out;
    }
  }
  return out;
}

BuiltMessage Write(const OutgoingMail& mail, GMimeStream* out) {
  BuiltMessage r;
  // Validation runs before anything is written, so a refused mail leaves BuildOutgoing's bytes
  // empty. The subject is not checked because SubjectHeader encodes any control characters.
  for (const std::string* v : {&mail.from, &mail.to, &mail.cc, &mail.messageId}) {
    if (HasControl(*v)) {
      r.error = "a sender or recipient holds a line break or a control character";
      return r;
    }
  }
  for (const auto& [name, value] : mail.extraHeaders) {
    if (!HeaderName(name) || HasControl(value)) {
      r.error = "an extra header is not one header line";
      return r;
    }
  }
  InitMime();
  const util::Charset& cs = CharsetOf(mail.charset);
  const std::string charsetName(cs.headerName);

  Ref<GMimeMessage> message(g_mime_message_new(FALSE));
  GMimeObject* top = GMIME_OBJECT(message.p);
  SetRaw(top, "From", mail.from);
  SetRaw(top, "Subject", SubjectHeader(mail.subject, mail.charset));
  if (!mail.to.empty()) SetRaw(top, "To", mail.to);
  if (!mail.cc.empty()) SetRaw(top, "Cc", mail.cc);

  std::vector<std::pair<const OutgoingAttachment*, GMimeStream*>> parts;
  for (const OutgoingAttachment& a : mail.attachments) {
    // Attachments whose bytes cannot be read are counted in leftOut and skipped. If every one
    // fails, the plain single-part form is used.
    if (GMimeStream* s = AttachmentStream(a)) parts.emplace_back(&a, s);
    else ++r.leftOut;
  }
  if (parts.empty()) {
    Ref<GMimePart> text(TextPart(mail.body, charsetName));
    g_mime_message_set_mime_part(message.p, GMIME_OBJECT(text.p));
    // Overwrites the Content-Type that TextPart set with this exact folded form; it sits in the
    // top header block because the part is the message's only body.
    SetRaw(GMIME_OBJECT(text.p), "Content-Type", "text/plain;\n\tcharset=\"" + charsetName + "\"");
    // The plain form has always gone without a MIME-Version header.
    g_mime_header_list_remove(g_mime_object_get_header_list(top), "MIME-Version");
  } else {
    Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    Ref<GMimePart> text(TextPart(mail.body, charsetName));
    g_mime_multipart_add(mixed.p, GMIME_OBJECT(text.p));
    for (auto& [a, stream] : parts) {
      // Each raw stream from AttachmentStream is taken over here, so its reference is released
      // once the part holds the stream.
      Ref<GMimeStream> owned(stream);
      Ref<GMimePart> part(g_mime_part_new_with_type("application", "octet-stream"));
      Ref<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(owned.p, GMIME_CONTENT_ENCODING_DEFAULT));
      g_mime_part_set_content(part.p, content.p);
      g_mime_part_set_content_encoding(part.p, GMIME_CONTENT_ENCODING_BASE64);
      // The charset parameter is also put on every attachment part, the same as on the text.
      g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.p), "charset", charsetName.c_str());
      g_mime_part_set_filename(part.p, PartName(a->fileName).c_str());
      g_mime_multipart_add(mixed.p, GMIME_OBJECT(part.p));
      ++r.attached;
    }
    // A null boundary makes GMime generate one, which is read back so the raw Content-Type below
    // can name it.
    g_mime_multipart_set_boundary(mixed.p, nullptr);
    const std::string boundary = g_mime_multipart_get_boundary(mixed.p);
    g_mime_message_set_mime_part(message.p, GMIME_OBJECT(mixed.p));
    SetRaw(GMIME_OBJECT(mixed.p), "Content-Type",
           "multipart/mixed; boundary=\"" + boundary + "\";\n\tcharset=\"" + charsetName + "\"");
    SetRaw(top, "MIME-Version", "1.0");
  }
  if (mail.receipt) SetRaw(top, "Disposition-Notification-To", mail.from);
  // A zero date means the current time at the moment of writing.
  SetRaw(top, "Date", DateHeader(mail.date ? mail.date : std::time(nullptr)));
  if (!mail.messageId.empty()) SetRaw(top, "Message-ID", mail.messageId);
  SetRaw(top, "X-Mailer", "VD");
  for (const auto& [name, value] : mail.extraHeaders) {
    // Appended rather than set, so repeated names all stay and none replaces a header set above.
    // The new entry is the last in the list, which is why it is fetched by count - 1.
    g_mime_object_append_header(top, name.c_str(), "", nullptr);
    GMimeHeaderList* list = g_mime_object_get_header_list(top);
    GMimeHeader* h = g_mime_header_list_get_header_at(list, g_mime_header_list_get_count(list) - 1);
    if (h) g_mime_header_set_raw_value(h, (" " + value + "\n").c_str());
  }

  GMimeFormatOptions* options = g_mime_format_options_clone(nullptr);
  g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
  const ssize_t written = g_mime_object_write_to_stream(top, options, out);
  g_mime_format_options_free(options);
  // On failure the stream may already hold part of the message, and the returned error is all that
  // reports it.
  if (written < 0 || g_mime_stream_flush(out) != 0) r.error = "cannot write the message";
  return r;
}

}  // namespace

std::string SubjectHeader(std::string_view subject, int charset) {
  if (!util::CodeChar128(subject) && !HasControl(subject)) return std::string(subject);
  const std::string prefix = std::string(CharsetOf(charset).prefix) + "B?";
  // Length of "Subject: " (9) + prefix + padded base64 + "?=" (2). For 800 two-byte UTF-8
  // characters: 9 + 10 + 2136 + 2 = 2157 > 998, so the subject is split.
  if (prefix.size() + 2 + (subject.size() + 2) / 3 * 4 + 9 <= kMaxLine) return prefix + EncodeBase64(subject) + "?=";
  // Too long for one line: words of whole characters on folded lines.
  std::string out;
  size_t at = 0;
  while (at < subject.size()) {
    size_t end = std::min(subject.size(), at + kWordBytes);
    if (charset == util::kCharsetUtf8)
      while (end < subject.size() && end > at + 1 && (static_cast<unsigned char>(subject[end]) & 0xC0) == 0x80) --end;
    // "\n " folds the following words onto continuation lines; SetRaw and the DOS format turn this
    // into CR LF plus space.
    if (!out.empty()) out += "\n ";
    out += prefix + EncodeBase64(subject.substr(at, end - at)) + "?=";
    at = end;
  }
  return out;
}

std::string MessageIdFor(double now, std::string_view address) {
  const double days = std::floor(now);
  const long long d = static_cast<long long>(days);
  const long long f = static_cast<long long>(std::floor((now - days) * 10000.0));
  const std::string df = std::to_string(d) + std::to_string(f);
  return "<" + df + df + std::string(address) + ">";
}

BuiltMessage WriteOutgoing(const OutgoingMail& mail, int fd) {
  Ref<GMimeStream> out(nullptr);
  {
    InitMime();
    out.p = g_mime_stream_fs_new(fd);
    // Turning off ownership leaves fd open for the caller, and lets HeaderBlockOf read it back.
    g_mime_stream_fs_set_owner(GMIME_STREAM_FS(out.p), FALSE);
  }
  BuiltMessage r = Write(mail, out.p);
  // pread from offset 0 needs fd to be readable, and the message to start at the file's beginning,
  // for the block to be this message's headers.
  if (r.ok()) r.headerBlock = HeaderBlockOf(fd);
  return r;
}

BuiltMessage BuildOutgoing(const OutgoingMail& mail, std::string& bytes) {
  bytes.clear();
  InitMime();
  Ref<GMimeStream> out(g_mime_stream_mem_new());
  BuiltMessage r = Write(mail, out.p);
  if (!r.ok()) return r;
  GByteArray* b = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.p));
  // The byte array belongs to the memory stream, so it is copied out before `out` releases the
  // stream.
  bytes.assign(reinterpret_cast<const char*>(b->data), b->len);
  const size_t end = bytes.find("\r\n\r\n");
  // Cut after the last header's CR LF, without the blank line; with no blank line the whole output
  // is taken.
  r.headerBlock = bytes.substr(0, end == std::string::npos ? bytes.size() : end + 2);
  return r;
}

}  // namespace vondrel::mail
