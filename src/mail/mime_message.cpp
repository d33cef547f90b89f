/*
 * Parses a mail message once, from a file or from memory, and reads it back through plain strings.
 * InitMime sets up GMime and its default parser options once per process, and each read path calls
 * it before parsing. MimeMessage holds one reference to the parsed message and drops the previous
 * one before each new read. Header lookups fall back from the message's own list to the top part's
 * list. WalkParts hands out leaves in document order, and the free functions read, name or write
 * those parts.
 */
#include "mail/mime_message.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "mail/gobject_ref.h"

namespace vondrel::mail {
namespace {

// Each g_mime_stream_read in ReadAll asks for up to 1 << 16 = 65536 bytes.
constexpr size_t kReadChunk = 1 << 16;

// Unfolds a raw header value (line breaks dropped) and trims the blanks
// around it.
std::string Unfold(const char* raw) {
  std::string out;
  if (!raw) return out;
  // Example: " a", CR LF, " b " first becomes " a b " and is then trimmed to "a b".
  for (const char* c = raw; *c; ++c) {
    if (*c != '\r' && *c != '\n') out += *c;
  }
  const size_t first = out.find_first_not_of(" \t");
  // A value of only blanks returns empty here, so last - first + 1 is never computed on npos.
  if (first == std::string::npos) return {};
  const size_t last = out.find_last_not_of(" \t");
  return out.substr(first, last - first + 1);
}

// A null object, a missing list or a missing header each give an empty string, so callers may pass
// the result of g_mime_message_get_mime_part unchecked.
std::string HeaderOf(GMimeObject* object, const char* name) {
  if (!object) return {};
  GMimeHeaderList* list = g_mime_object_get_header_list(object);
  GMimeHeader* h = list ? g_mime_header_list_get_header(list, name) : nullptr;
  return h ? Unfold(g_mime_header_get_raw_value(h)) : std::string();
}

// Reads the stream from where it stands to its end.
void ReadAll(GMimeStream* s, std::string& out) {
  std::vector<char> buf(kReadChunk);
  for (;;) {
    const ssize_t n = g_mime_stream_read(s, buf.data(), buf.size());
    // A result of 0 is the end and a negative one an error; either ends the loop, and the bytes
    // already appended are kept.
    if (n <= 0) break;
    out.append(buf.data(), static_cast<size_t>(n));
  }
}

// True for a leaf that is an inline text/plain or text/html part.
bool InlineText(GMimeObject* o, bool& html) {
  // Multiparts and attached messages return false here, so WalkParts treats them as attachments.
  if (!GMIME_IS_PART(o)) return false;
  GMimeContentType* ct = g_mime_object_get_content_type(o);
  if (!ct) return false;
  const bool plain = g_mime_content_type_is_type(ct, "text", "plain");
  // html is set before the attachment test can still return false, so callers read it only
  // together with a true result.
  html = g_mime_content_type_is_type(ct, "text", "html");
  if (!plain && !html) return false;
  GMimePart* p = GMIME_PART(o);
  return !g_mime_part_is_attachment(p) && g_mime_part_get_filename(p) == nullptr;
}

}  // namespace

void InitMime() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_mime_init();
    // Raw 8-bit header text that is no UTF-8 is read as windows-1251, the
    // charset of most mail that arrives here without a declaration.
    static const char* fallback[] = {"utf-8", "windows-1251", nullptr};
    // The array is static so the pointer handed to the default options stays valid for the whole
    // process; Parse passes null options, which makes these defaults apply.
    g_mime_parser_options_set_fallback_charsets(g_mime_parser_options_get_default(), fallback);
  });
}

MimeMessage::~MimeMessage() {
  if (message_) g_object_unref(message_);
}

namespace {

GMimeMessage* Parse(GMimeStream* stream) {
  Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream));
  // A persistent stream makes part contents ranges of the source stream rather than copies; this
  // is why a file read this way must stay unchanged.
  g_mime_parser_set_persist_stream(parser.p, TRUE);
  g_mime_parser_set_format(parser.p, GMIME_FORMAT_MESSAGE);
  return g_mime_parser_construct_message(parser.p, nullptr);
}

}  // namespace

bool MimeMessage::ReadFile(const std::string& path) {
  InitMime();
  // The old message is released first, so a failed read leaves valid() false instead of keeping
  // the previous message.
  if (message_) g_object_unref(message_);
  message_ = nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // Only a regular file is parsed. No stream owns the descriptor yet, so it is closed here on
  // refusal.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  Ref<GMimeStream> stream(g_mime_stream_fs_new(fd));  // owns fd
  message_ = Parse(stream.p);
  return message_ != nullptr;
}

bool MimeMessage::ReadBytes(std::string_view bytes) {
  InitMime();
  if (message_) g_object_unref(message_);
  message_ = nullptr;
  // An empty view may carry a null data pointer, so an empty literal of length 0 is passed
  // instead.
  Ref<GMimeStream> stream(
      g_mime_stream_mem_new_with_buffer(bytes.empty() ? "" : bytes.data(), bytes.size()));
  message_ = Parse(stream.p);
  return message_ != nullptr;
}

std::string MimeMessage::Header(const char* name) const {
  if (!message_) return {};
  GMimeObject* m = GMIME_OBJECT(message_);
  GMimeHeaderList* list = g_mime_object_get_header_list(m);
  // Example: "Subject" is found in the message's list, while "Content-Type" is not and falls
  // through to the top part.
  if (list && g_mime_header_list_contains(list, name)) return HeaderOf(m, name);
  // The content headers belong to the top-level part.
  return HeaderOf(g_mime_message_get_mime_part(message_), name);
}

std::string MimeMessage::HeaderBlock() const {
  std::string out;
  if (!message_) return out;
  const auto add = [&out](GMimeObject* o) {
    if (!o) return;
    GMimeHeaderList* list = g_mime_object_get_header_list(o);
    const int n = list ? g_mime_header_list_get_count(list) : 0;
    for (int i = 0; i < n; ++i) {
      GMimeHeader* h = g_mime_header_list_get_header_at(list, i);
      const char* raw = g_mime_header_get_raw_value(h);
      out += g_mime_header_get_name(h);
      out += ':';
      // Raw values keep their folding; line ends become CR LF.
      for (const char* c = raw ? raw : ""; *c; ++c) {
        if (*c == '\r') continue;
        if (*c == '\n') out += '\r';
        out += *c;
      }
      // The name and colon are already in out, so this test looks at the value's last byte; a
      // value without a trailing line end gets CR LF.
      if (out.empty() || out.back() != '\n') out += "\r\n";
    }
  };
  add(GMIME_OBJECT(message_));
  GMimeObject* top = g_mime_message_get_mime_part(message_);
  // The message's list holds no content headers; the top part's list holds
  // only them.
  if (top) add(top);
  return out;
}

MimeMessage::Part MimeMessage::TopText() const {
  Part part;
  if (!message_) return part;
  GMimeObject* top = g_mime_message_get_mime_part(message_);
  bool html = false;
  if (top && InlineText(top, html)) part = {top, true, html};
  return part;
}

void MimeMessage::WalkParts(const std::function<void(const Part&)>& visit) const {
  // A single inline text message is read through TopText instead, so nothing is visited.
  if (!message_ || TopText().object) return;
  // Depth first without recursion: a hostile message may nest deeply.
  std::vector<std::pair<GMimeObject*, int>> stack;
  if (GMimeObject* top = g_mime_message_get_mime_part(message_)) stack.emplace_back(top, 0);
  while (!stack.empty()) {
    // Each entry pairs an object with the index of its next child. The binding is used only before
    // emplace_back or pop_back, which may move or drop its element.
    auto& [object, next] = stack.back();
    if (GMIME_IS_MULTIPART(object)) {
      GMimeMultipart* mp = GMIME_MULTIPART(object);
      if (next < g_mime_multipart_get_count(mp)) {
        // next++ moves the parent on before the child is pushed. Example: mixed [text, pdf] pushes
        // text and visits it, then pushes pdf and visits it, then pops mixed once next reaches 2.
        GMimeObject* child = g_mime_multipart_get_part(mp, next++);
        if (child) stack.emplace_back(child, 0);
        continue;
      }
      stack.pop_back();
      continue;
    }
    GMimeObject* leaf = object;
    stack.pop_back();
    bool html = false;
    const bool text = InlineText(leaf, html);
    visit(Part{leaf, text, text && html});
  }
}

std::string PartHeader(GMimeObject* part, const char* name) { return HeaderOf(part, name); }

std::string RawContent(GMimeObject* part) {
  std::string out;
  if (!GMIME_IS_PART(part)) return out;
  GMimeDataWrapper* w = g_mime_part_get_content(GMIME_PART(part));
  GMimeStream* s = w ? g_mime_data_wrapper_get_stream(w) : nullptr;
  // The stream is rewound because an earlier read may have left it at the end; if the rewind
  // fails, the result is empty.
  if (!s || g_mime_stream_reset(s) != 0) return out;
  ReadAll(s, out);
  return out;
}

std::string PartFileName(GMimeObject* part) {
  const char* name = nullptr;
  if (GMIME_IS_PART(part)) {
    name = g_mime_part_get_filename(GMIME_PART(part));
  } else if (part) {
    // For a non-part such as an attached message, the disposition filename is tried first, then
    // the content-type name.
    name = g_mime_object_get_content_disposition_parameter(part, "filename");
    if (!name) name = g_mime_object_get_content_type_parameter(part, "name");
  }
  return name ? name : "";
}

bool WriteAttachment(GMimeObject* part, int fd) {
  Ref<GMimeStream> out(g_mime_stream_fs_new(fd));
  // Releasing the stream must not close the caller's descriptor; the caller closes fd.
  g_mime_stream_fs_set_owner(GMIME_STREAM_FS(out.p), FALSE);
  // ok stays true when there is no content or the part is of neither kind, so writing nothing
  // still counts as success.
  bool ok = true;
  if (GMIME_IS_PART(part)) {
    GMimeDataWrapper* w = g_mime_part_get_content(GMIME_PART(part));
    if (w) ok = g_mime_data_wrapper_write_to_stream(w, out.p) >= 0;
  } else if (GMIME_IS_MESSAGE_PART(part)) {
    GMimeMessage* m = g_mime_message_part_get_message(GMIME_MESSAGE_PART(part));
    if (m) ok = g_mime_object_write_to_stream(GMIME_OBJECT(m), nullptr, out.p) >= 0;
  }
  // No flush: a file stream writes through, and its flush is an fsync that
  // a temporary file does not need.
  return ok;
}

std::string DecodeHeaderUtf8(std::string_view raw) {
  // GMime is prepared first because undeclared 8-bit text is decoded with the fallback charsets
  // InitMime sets.
  InitMime();
  // The decoder takes a C string, so anything after the first NUL is cut: "ab", NUL, "cd" decodes
  // only "ab".
  const std::string text(raw.substr(0, raw.find('\0')));
  char* decoded = g_mime_utils_header_decode_text(nullptr, text.c_str());
  std::string out = decoded ? decoded : "";
  g_free(decoded);
  return out;
}

bool ConvertToUtf8(std::string_view text, const char* charset, std::string& out) {
  InitMime();
  if (!charset || !*charset) return false;
  iconv_t cd = g_mime_iconv_open("UTF-8", g_mime_charset_iconv_name(charset));
  // (iconv_t)-1 is iconv's failure value, meaning the charset is unknown; out stays untouched.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* converted = g_mime_iconv_strndup(cd, text.data(), text.size());
  // The converter is closed before the result is checked, so it is released on both paths.
  g_mime_iconv_close(cd);
  if (!converted) return false;
  out = converted;
  g_free(converted);
  return true;
}

bool IsUtf8(std::string_view text) {
  // The length is passed explicitly, so the view need not be NUL-terminated.
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

}  // namespace vondrel::mail
