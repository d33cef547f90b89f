#include "mail/mime_record.h"

#include <gmime/gmime.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "mail/attachments.h"
#include "mail/links.h"
#include "util/charsets.h"
#include "util/codec_words.h"
#include "util/codecs.h"
#include "util/convert.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "util/mail_date.h"

namespace vondrel::mail {
namespace {

using util::kCharsetKoi8r;
using util::kCharsetNone;
using util::kCharsetUtf8;
using util::kCharsetWindows1251;

bool HasEncodedWord(std::string_view s) {
  const size_t open = s.find("=?");
  return open != std::string_view::npos && s.find("?=", open + 2) != std::string_view::npos;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// The transfer encoding undone as the header names it: exactly
// "quoted-printable" or "base64" (letter case counts); anything else is kept.
std::string Decode(const std::string& raw, const std::string& encoding) {
  if (encoding == "quoted-printable") return util::StrCodeQ(raw);
  if (encoding == "base64") return util::StrCodeB(raw);
  return raw;
}

// In a KOI8-R HTML body the KOI8-R no-break space becomes the one that
// HTML viewers know.
void Koi8NoBreakSpaces(std::string& html, int charset) {
  if (charset != kCharsetKoi8r) return;
  for (char& c : html) {
    if (static_cast<unsigned char>(c) == 0x9A) c = static_cast<char>(0xA0);
  }
}

// The decoded subject and its charset. Encoded-words of a charset outside
// the table, or of several charsets, are decoded to UTF-8; raw 8-bit text
// that is valid UTF-8 counts as UTF-8.
std::string DecodeSubject(const std::string& raw, int& charset) {
  charset = kCharsetWindows1251;
  if (raw.find("=?") == std::string::npos) {
    if (util::CodeChar128(raw) && IsUtf8(raw)) charset = kCharsetUtf8;
    return raw;
  }
  std::string s = util::DecodeWords(raw, false, charset);
  if (!HasEncodedWord(s)) return s;
  charset = kCharsetUtf8;
  return DecodeHeaderUtf8(raw);
}

const char* IconvName(int charset) {
  switch (charset) {
    case 0: return "windows-1251";
    case 1: return "koi8-r";
    case 3: return "iso-8859-1";
    default: return nullptr;
  }
}

// One text of the record with the charset it is in (kCharsetNone: unknown,
// left as it is).
struct Text {
  std::string* text;
  int charset;
};

// Brings the texts into `charset`: between windows-1251 and KOI8-R the
// letters are re-coded; any other pair that has 8-bit text to convert
// turns every text into UTF-8, so that nothing is shown in the wrong
// charset. Returns the stored charset.
int OneCharset(Text (&texts)[3], int charset) {
  bool toUtf8 = false;
  for (const Text& t : texts) {
    if (t.charset == charset || t.charset == kCharsetNone || !util::CodeChar128(*t.text)) continue;
    if (t.charset > kCharsetKoi8r || charset > kCharsetKoi8r) toUtf8 = true;
  }
  for (Text& t : texts) {
    if (t.charset == kCharsetNone || !util::CodeChar128(*t.text)) continue;
    if (toUtf8) {
      if (t.charset != kCharsetUtf8) {
        std::string out;
        if (ConvertToUtf8(*t.text, IconvName(t.charset), out)) *t.text = std::move(out);
      }
    } else if (t.charset != charset) {
      *t.text = util::StrCode(*t.text, t.charset, charset);
    }
  }
  return toUtf8 ? kCharsetUtf8 : charset;
}

// A text part in a charset outside the table is kept in UTF-8: `cs` becomes
// kCharsetUtf8 when the part names a charset iconv knows.
void ForeignToUtf8(GMimeObject* part, std::string& text, int& cs) {
  if (cs != kCharsetNone || !util::CodeChar128(text)) return;
  std::string utf8;
  if (!ConvertToUtf8(text, g_mime_object_get_content_type_parameter(part, "charset"), utf8)) return;
  text = std::move(utf8);
  cs = kCharsetUtf8;
}

// A name for an attachment the message names none for, by its type.
std::string GeneratedName(GMimeObject* part) {
  if (GMIME_IS_MESSAGE_PART(part)) return "message.eml";
  GMimeContentType* ct = g_mime_object_get_content_type(part);
  const char* sub = ct ? g_mime_content_type_get_media_subtype(ct) : nullptr;
  std::string ext = sub ? sub : "dat";
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, const char*> kExt[] = {
      {"plain", "txt"}, {"html", "htm"}, {"calendar", "ics"}, {"jpeg", "jpg"}, {"octet-stream", "dat"}};
  for (const auto& [type, e] : kExt) {
    if (ext == type) ext = e;
  }
  return "attachment." + ext;
}

std::string TempFolder(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  std::string t = std::filesystem::temp_directory_path(ec).string();
  if (t.empty()) t = "/tmp";
  return t.back() == '/' ? t : t + "/";
}

// Stores one attachment part; nothing when it cannot be written.
void StoreAttachment(MailStore& store, GMimeObject* part, const std::string& folder, store::TMails& mail) {
  std::string name = util::Utf8ToCp1251(PartFileName(part));
  if (name.empty()) name = GeneratedName(part);
  const std::string display = util::Utf8ToCp1251(SafeFileName(name));
  std::string path = folder + "vondrel-mime-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) return;
  const bool written = WriteAttachment(part, fd);
  ::close(fd);
  if (written) CreateAttachment(store, display, path, mail.attachmentList);
  ::unlink(path.c_str());
}

}  // namespace

std::string HeaderText1251(std::string_view raw) {
  if (raw.find("=?") == std::string_view::npos) {
    return util::CodeChar128(raw) && IsUtf8(raw) ? util::Utf8ToCp1251(raw) : std::string(raw);
  }
  int charset = 0;
  std::string s = util::DecodeWords(raw, false, charset);
  if (!HasEncodedWord(s) && charset <= kCharsetKoi8r) return util::StrCode(s, charset, kCharsetWindows1251);
  return util::Utf8ToCp1251(DecodeHeaderUtf8(raw));
}

int TimeZoneLine(std::string_view text) {
  constexpr std::string_view kMarker = "timezone: ";
  const size_t p = text.find(kMarker);
  if (p == std::string_view::npos) return 1000;
  std::string_view rest = text.substr(p + kMarker.size());
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  const int32_t n = util::StrToIntEZ(rest);
  return n == 1000 ? 1000 : n - util::localUtcOffset;
}

MimeFields ReadMailHeaders(MailStore& store, const MimeMessage& message, store::TMails& mail) {
  MimeFields f;
  f.rawSubject = message.Header("Subject");
  if (f.rawSubject.find("?Q?") != std::string::npos) {
    for (char& c : f.rawSubject) {
      if (c == '_') c = ' ';
    }
  }
  mail.rawHeaders = message.HeaderBlock();
  std::string date = message.Header("Delivery-date");
  if (date.empty()) date = message.Header("Date");
  mail.date = util::ParseDate(date).date;
  f.dateZone = util::ParseDate(message.Header("Date")).zone;

  const std::string to = message.Header("To");
  const std::string cc = HeaderText1251(message.Header("Cc"));
  const std::string bcc = HeaderText1251(message.Header("Bcc"));
  mail.rawRecipients = to + ", " + cc;
  const std::string from = message.Header("From");
  mail.rawFrom = from;
  const std::string contentType = message.Header("Content-Type");
  f.topCharset = util::GetCode(contentType);
  mail.charset = static_cast<uint8_t>(f.topCharset);
  mail.receiptRequested = message.Header("Disposition-Notification-To").empty() ? 0 : 1;
  f.returnPath = message.Header("Return-path");
  mail.subject = DecodeSubject(f.rawSubject, f.subjectCharset);

  const MimeMessage::Part top = message.TopText();
  if (top.object) {
    f.topBody = Decode(RawContent(top.object), message.Header("Content-Transfer-Encoding"));
    if (top.html) {
      mail.htmlBody = f.topBody;
      Koi8NoBreakSpaces(mail.htmlBody, f.topCharset);
    }
    // A fault of one mailer: a line break written as "<неи".
    if (message.Header("X-Mailer").find("Microsoft Office Outlook 12.0") != std::string::npos) {
      if (f.topCharset == kCharsetWindows1251) ReplaceAll(f.topBody, RU("<неи"), "\r\n");
      if (f.topCharset == kCharsetKoi8r) ReplaceAll(f.topBody, RU("<ОЕЙ"), "\r\n");
    }
    mail.body = f.topBody;
  }
  f.timeDifference = TimeZoneLine(f.topBody);

  mail.fromLink = ParseLink(store, HeaderText1251(from), nullptr);
  ParseLink(store, HeaderText1251(to), &mail.toLinks);
  ParseLink(store, cc, &mail.ccLinks);
  ParseLink(store, bcc, &mail.bccLinks);
  mail.attachmentList.clear();
  return f;
}

void ReadMailParts(MailStore& store, const MimeMessage& message, const MimeFields& fields,
                   const std::string& tempFolder, store::TMails& mail) {
  const std::string folder = TempFolder(tempFolder);
  int charset = fields.topCharset;
  int bodyCharset = fields.topCharset, htmlCharset = fields.topCharset;
  bool plain = false;
  message.WalkParts([&](const MimeMessage::Part& part) {
    if (!part.text) {
      StoreAttachment(store, part.object, folder, mail);
      return;
    }
    int cs = util::GetCode(PartHeader(part.object, "Content-Type"));
    std::string text = Decode(RawContent(part.object), PartHeader(part.object, "Content-Transfer-Encoding"));
    ForeignToUtf8(part.object, text, cs);
    charset = cs;
    if (part.html) {
      Koi8NoBreakSpaces(text, cs);
      mail.htmlBody = std::move(text);
      htmlCharset = cs;
    } else {
      mail.body = std::move(text);
      bodyCharset = cs;
      plain = true;
    }
  });
  if (!plain) {
    mail.body = fields.topBody;
    bodyCharset = fields.topCharset;
    if (const MimeMessage::Part top = message.TopText(); top.object) {
      ForeignToUtf8(top.object, mail.body, bodyCharset);
      if (top.html) ForeignToUtf8(top.object, mail.htmlBody, htmlCharset);
      charset = bodyCharset;
    }
  }
  if (charset == kCharsetNone) charset = kCharsetWindows1251;
  Text texts[3] = {{&mail.subject, fields.subjectCharset}, {&mail.body, bodyCharset}, {&mail.htmlBody, htmlCharset}};
  mail.charset = static_cast<uint8_t>(OneCharset(texts, charset));
}

}  // namespace vondrel::mail
