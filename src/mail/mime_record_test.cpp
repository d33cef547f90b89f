/*
 * Tests the filing of parsed messages into mail records, always calling ReadMailHeaders before
 * ReadMailParts, since the parts step needs the fields the header step returns. One test runs an
 * embedded Python reader over a shared fixture folder and compares subjects, senders, bodies and
 * attachment bytes against its output. Table tests cover how subject and bodies end in one stored
 * charset, the header fields and links, malformed input, and hostile attachment names. Each case
 * builds its own TestStore so records never leak between cases.
 */
#include "mail/mime_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "mail/attachments.h"
#include "mail/links.h"
#include "mail/test_store.h"
#include "testing/temp_dir.h"
#include "util/charsets.h"
#include "util/cp1251.h"
#include "util/lang.h"
#include "util/dates.h"
#include "util/format.h"
#include "util/scoped_globals_test.h"

namespace vondrel::mail {
namespace {

using vondrel::testing::ReadAll;
using vondrel::testing::TempDir;
using testing::TestStore;
using vondrel::testing::WriteAll;

// Python's email package reads each message the same way round: the last
// inline text/plain and text/html part, every other leaf an attachment.
// Per message it writes subject (absent when Python cannot decode it), from_name, from_addr (UTF-8), plain, html
// (UTF-8, absent when the charset is unknown to Python), and per attachment
// N: N.name and N.bin (decoded bytes; not for broken base64), or for an
// attached message N.message (its subject).
constexpr char kReference[] = R"PY(
import base64, binascii, email, email.utils, os, sys
from email import policy
from email.header import decode_header, make_header

def inline_text(p):
    return (p.get_content_type() in ('text/plain', 'text/html') and p.get_filename() is None
            and p.get_content_disposition() != 'attachment')

def leaves(p):
    if p.get_content_type().startswith('multipart/') and p.is_multipart():
        for q in p.get_payload():
            yield from leaves(q)
    else:
        yield p

def text_of(p):
    data = p.get_payload(decode=True) or b''
    cs = p.get_content_charset() or 'us-ascii'
    try:
        return data.decode(cs)
    except (LookupError, UnicodeDecodeError):
        return None

def hdr(raw):
    try:
        return str(make_header(decode_header(raw))) if raw else ''
    except (LookupError, UnicodeDecodeError):
        return None

def valid(p):
    # Broken base64 decodes differently in every reader: not compared.
    if p.get('Content-Transfer-Encoding', '').strip().lower() != 'base64':
        return True
    text = b''.join(p.get_payload(decode=False).encode('ascii', 'replace').split())
    try:
        base64.b64decode(text, validate=True)
        return len(text) % 4 == 0
    except binascii.Error:
        return False

def put(path, data):
    if data is None:
        return
    with open(path, 'wb') as f:
        f.write(data.encode('utf-8') if isinstance(data, str) else data)

src, out = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(src)):
    if not name.endswith('.eml'):
        continue
    with open(os.path.join(src, name), 'rb') as f:
        msg = email.message_from_binary_file(f, policy=policy.compat32)
    d = os.path.join(out, name)
    os.makedirs(d)
    raw = msg.get('Subject', '')
    put(os.path.join(d, 'subject'), hdr(raw))
    n, a = email.utils.parseaddr(hdr(msg.get('From', '')) or '')
    put(os.path.join(d, 'from_name'), n)
    put(os.path.join(d, 'from_addr'), a)
    parts = [msg] if not msg.is_multipart() else list(leaves(msg))
    plain = html = ''
    known = True
    atts = []
    for p in parts:
        if inline_text(p):
            t = text_of(p)
            if t is None:
                known = False
            elif p.get_content_type() == 'text/html':
                html = t
            else:
                plain = t
        else:
            atts.append(p)
    if known:
        put(os.path.join(d, 'plain'), plain)
        put(os.path.join(d, 'html'), html)
    for i, p in enumerate(atts):
        fn = p.get_filename()
        put(os.path.join(d, '%d.name' % i), (hdr(fn) or '') if fn else '')
        if p.get_content_type() == 'message/rfc822':
            put(os.path.join(d, '%d.message' % i), hdr(p.get_payload(0).get('Subject', '')))
        elif valid(p):
            put(os.path.join(d, '%d.bin' % i), p.get_payload(decode=True) or b'')
)PY";

// An empty result, when no shared fixture folder is set, makes the fixture test skip.
std::string FixtureFolder() {
  const std::string shared = vondrel::testing::SharedFixtures();
  return shared.empty() ? std::string() : shared + "mail/";
}

// A stored text as UTF-8.
std::string Utf8(const std::string& text, int charset) {
  // Stored text is turned back to UTF-8 by the record's charset so it can be compared with the
  // reference output.
  if (charset == util::kCharsetUtf8) return text;
  if (charset == util::kCharsetIso88591) {
    std::string out;
    for (unsigned char c : text) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        // Latin-1 bytes map one to one to code points. Example: 0xE9 gives 0xC0 | 3 = 0xC3 and
        // 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }
  // Every other stored charset is first re-coded to windows-1251, then converted.
  return util::Cp1251ToUtf8(util::StrCode(text, charset, util::kCharsetWindows1251));
}

// Line ends as LF, trailing blanks and line ends gone.
std::string Normal(std::string s) {
  // Only a CR directly before LF is dropped. Example: "a", CR LF, "b ", CR LF gives "a", LF, "b "
  // and then "a", LF, "b"; a lone CR is kept.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i];
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\r')) out.pop_back();
  return out;
}

// Commas and quotation marks out: the address parser drops them from names.
std::string NameKey(std::string s) {
  // Example: a quoted name "Doe, John" becomes Doe John, so both sides are compared without these
  // marks.
  std::erase_if(s, [](char c) { return c == ',' || c == '"'; });
  return s;
}

struct Filed {
  store::TMails mail;
  MimeFields fields;
};

Filed FileBytes(TestStore& t, const std::string& bytes) {
  MimeMessage m;
  // EXPECT rather than ASSERT lets filing go on after a failed read; Header returns empty without
  // a message, so the record stays mostly empty.
  EXPECT_TRUE(m.ReadBytes(bytes));
  Filed f;
  f.fields = ReadMailHeaders(t.store, m, f.mail);
  // The record's own temporary folder is used, so attachment files go where the store expects
  // them.
  ReadMailParts(t.store, m, f.fields, t.store.tempFolder, f.mail);
  return f;
}

TEST(MimeRecord, FixturesReadAsAnIndependentReaderReadsThem) {
  const std::string fixtures = FixtureFolder();
  // Skips rather than fails when the fixtures or python3 are absent.
  if (fixtures.empty() || access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "needs the fixtures and python3";
  TempDir dir;
  WriteAll(dir.file("reference.py"), kReference);
  std::filesystem::create_directory(dir.file("expected"));
  std::filesystem::create_directory(dir.file("data"));
  std::filesystem::create_directory(dir.file("tmp"));
  std::filesystem::create_directory(dir.file("out"));
  // The script's arguments are the fixture folder and the folder it fills with one subfolder per
  // .eml file.
  const std::string cmd = "/usr/bin/python3 " + dir.file("reference.py") + " " + fixtures + " " + dir.file("expected");
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  int files = 0, attachments = 0;
  for (const auto& e : std::filesystem::directory_iterator(fixtures)) {
    const std::string name = e.path().filename().string();
    if (!name.ends_with(".eml")) continue;
    SCOPED_TRACE(name);
    ++files;
    const std::string want = dir.file("expected/" + name + "/");
    // A fresh store per fixture keeps link and attachment indexes from one message out of the
    // next.
    TestStore t(dir.file("data/"), dir.file("tmp/"));
    MimeMessage m;
    ASSERT_TRUE(m.ReadFile(e.path().string()));
    store::TMails mail;
    const MimeFields fields = ReadMailHeaders(t.store, m, mail);
    ReadMailParts(t.store, m, fields, t.store.tempFolder, mail);

    // The subject is compared only when Python could decode it, since the script writes no file
    // otherwise.
    if (std::filesystem::exists(want + "subject")) {
      EXPECT_EQ(Normal(Utf8(mail.subject, mail.charset)), Normal(ReadAll(want + "subject")));
    }
    const std::string fromName = mail.fromLink >= 0 ? t.links[mail.fromLink].name : "";
    const std::string fromAddress = mail.fromLink >= 0 ? t.links[mail.fromLink].address : "";
    // The reference name is UTF-8 and the stored link name windows-1251, so the expected side is
    // converted before both lose commas and quotes.
    EXPECT_EQ(NameKey(fromName), NameKey(util::Utf8ToCp1251(ReadAll(want + "from_name"))));
    EXPECT_EQ(fromAddress, ReadAll(want + "from_addr"));
    if (std::filesystem::exists(want + "plain")) {
      // Subject and both bodies share one stored charset after filing, so mail.charset converts
      // each of them.
      EXPECT_EQ(Normal(Utf8(mail.body, mail.charset)), Normal(ReadAll(want + "plain")));
      EXPECT_EQ(Normal(Utf8(mail.htmlBody, mail.charset)), Normal(ReadAll(want + "html")));
    }
    size_t expected = 0;
    while (std::filesystem::exists(want + std::to_string(expected) + ".name")) ++expected;
    ASSERT_EQ(mail.attachmentList.size(), expected);
    for (size_t i = 0; i < expected; ++i) {
      const store::TAttachments& a = t.attachments[mail.attachmentList[i]];
      const std::string base = want + std::to_string(i);
      const std::string given = util::Utf8ToCp1251(ReadAll(base + ".name"));
      const bool plainName = std::none_of(given.begin(), given.end(), [](char c) {
        return static_cast<unsigned char>(c) < 32 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
      });
      // The stored name is compared only when the given one is non-empty, under 60 bytes and free
      // of control and path characters; other names are made safe and so differ on purpose.
      if (!given.empty() && plainName && given.size() < 60) {
        EXPECT_EQ(a.fileName, given);
      }
      // Whatever the given name, a stored name never holds a slash or backslash.
      EXPECT_EQ(a.fileName.find_first_of("/\\"), std::string::npos);
      const std::string out = dir.file("out/") + std::to_string(i);
      // LoadFile writes the stored attachment into out so its bytes can be compared.
      ASSERT_TRUE(LoadFile(t.store, out, mail.attachmentList[i]));
      if (std::filesystem::exists(base + ".bin")) {
        // A quoted-printable text's line breaks are CR LF in the message;
        // the reference gives them as LF.
        const std::string expected = ReadAll(base + ".bin");
        std::string got = ReadAll(out);
        // CR is stripped from what was read only when the reference has none and the two differ,
        // so a real mismatch still fails.
        if (expected.find('\r') == std::string::npos && got != expected) std::erase(got, '\r');
        EXPECT_EQ(got, expected) << a.fileName;
      } else if (std::filesystem::exists(base + ".message")) {
        EXPECT_NE(ReadAll(out).find("Subject: " + ReadAll(base + ".message")), std::string::npos)
            << "an attached message is kept whole";
      }
      ++attachments;
    }
  }
  // Lower bounds keep an empty or wrong fixture folder from passing without checking anything.
  EXPECT_GE(files, 20);
  EXPECT_GE(attachments, 10);
  // Nothing is left behind in the temporary folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
}

}  // namespace
}  // namespace vondrel::mail

namespace vondrel::mail {
namespace {

const std::string kUtf8Privet = "Привет";  // this source file is UTF-8

// Re-codes from charset 0, windows-1251, to KOI8-R.
std::string Koi8(const std::string& cp1251) { return util::StrCode(cp1251, 0, util::kCharsetKoi8r); }

// The headers must end in CR LF themselves; the added CR LF is the blank line before the body.
std::string Message(const std::string& headers, const std::string& body) { return headers + "\r\n" + body; }

std::string Multipart(const std::string& subject, const std::vector<std::string>& parts) {
  // Every message built here has the same sender and the boundary BB.
  std::string m = "From: a@b.ru\r\nSubject: " + subject +
                  "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"BB\"\r\n\r\n";
  // Each part gets its delimiter line, and the closing delimiter follows the last part.
  for (const std::string& p : parts) m += "--BB\r\n" + p + "\r\n";
  return m + "--BB--\r\n";
}

TEST(MimeRecord, TextsEndInOneStoredCharset) {
  const std::string privet = RU("Привет");
  struct Case {
    const char* what;
    std::string message;
    int charset;
    std::string subject, body, html;
  };
  // Expected charsets follow the stored numbering: 0 windows-1251, 1 KOI8-R, 2 UTF-8.
  const Case cases[] = {
      {"a KOI8-R message with a KOI8-R subject stays KOI8-R",
       Message("Subject: =?koi8-r?B?" + EncodeBase64(Koi8(privet)) + "?=\r\nContent-Type: text/plain; charset=koi8-r\r\n"
               "Content-Transfer-Encoding: base64\r\n",
               EncodeBase64(Koi8(privet))),
       1, Koi8(privet), Koi8(privet), ""},
      {"the charset of the last text part holds for both bodies",
       Multipart("x", {"Content-Type: text/plain; charset=windows-1251\r\n\r\n" + privet,
                       "Content-Type: text/html; charset=koi8-r\r\n\r\n<p>" + Koi8(privet) + "\x9A</p>"}),
       1, "x", Koi8(privet), "<p>" + Koi8(privet) + "\xA0</p>"},
      {"a windows-1251 subject over a UTF-8 body is stored in UTF-8",
       Message("Subject: =?windows-1251?B?" + EncodeBase64(privet) + "?=\r\nContent-Type: text/plain; charset=utf-8\r\n",
               kUtf8Privet),
       2, kUtf8Privet, kUtf8Privet, ""},
      {"an underscore of a Q-encoded subject is a space",
       Message("Subject: =?koi8-r?Q?ab_cd?=\r\nContent-Type: text/plain; charset=koi8-r\r\n", "t"), 1, "ab cd", "t", ""},
      {"a transfer encoding named in capitals is not undone",
       Message("Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: BASE64\r\n", "0J8=\r\n"), 2, "",
       "0J8=\r\n", ""},
      {"a charset outside the table is kept as UTF-8",
       Message("Content-Type: text/plain; charset=iso-8859-5\r\n", "\xBF\xE0\xD8\xD2\xD5\xE2"), 2, "", kUtf8Privet, ""},
      {"no charset named: windows-1251",
       Message("Content-Type: text/plain\r\n", privet), 0, "", privet, ""},
      {"one mailer's broken line breaks are mended",
       Message("X-Mailer: Microsoft Office Outlook 12.0\r\nContent-Type: text/plain; charset=windows-1251\r\n",
               "a" + RU("<неи") + "b"),
       0, "", "a\r\nb", ""},
      {"a single HTML part is body and HTML body",
       Message("Content-Type: text/html; charset=koi8-r\r\n", "<b>\x9A</b>"), 1, "", "<b>\x9A</b>", "<b>\xA0</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestStore t;
    const Filed f = FileBytes(t, c.message);
    // Case traces. With windows-1251 plain text followed by KOI8-R HTML, the last text part sets 1
    // and the plain body is re-coded to KOI8-R. A windows-1251 subject over a UTF-8 body cannot be
    // re-coded letter by letter, so every text goes to UTF-8. Decode compares "BASE64" case by
    // case, so that body stays raw. With no charset named, the body is left as it is and the
    // stored charset falls back to 0.
    EXPECT_EQ(f.mail.charset, c.charset);
    EXPECT_EQ(f.mail.subject, c.subject);
    EXPECT_EQ(f.mail.body, c.body);
    // In the single HTML case only htmlBody has 0x9A turned into 0xA0; body keeps the byte
    // unchanged.
    EXPECT_EQ(f.mail.htmlBody, c.html);
  }
}

TEST(MimeRecord, HeaderFieldsAndLinks) {
  // Local time is set to 60 minutes ahead of UTC, which the expected differences below rely on.
  util::ScopedLocalUtcOffset local(60);
  TestStore t;
  const std::string name = RU("Иван Петров");
  const Filed f = FileBytes(
      t, Message("From: =?windows-1251?B?" + EncodeBase64(name) + "?= <ivan@x.ru>\r\n"
                 "To: anna@y.ru, \"Petr\" <petr@z.ru>\r\nCc: Olga <olga@w.ru>\r\n"
                 "Date: Tue, 14 Dec 2004 10:20:30 +0300\r\nDelivery-date: Wed, 15 Dec 2004 11:00:00 +0000\r\n"
                 "Disposition-Notification-To: ivan@x.ru\r\nReturn-path: <ivan@x.ru>\r\n"
                 "Received: from [10.1.2.3] by mx\r\n"
                 "Subject: =?windows-1251?Q?=CF=F0=E8=E2=E5=F2_=EC=E8=F0?=\r\n",
                 "name: Ivan\r\ntimezone: 180\r\n"));
  const store::TMails& m = f.mail;
  EXPECT_EQ(t.links[m.fromLink].name, name);
  EXPECT_EQ(t.links[m.fromLink].address, "ivan@x.ru");
  EXPECT_EQ(FormatLinks(t.store, m.toLinks, 0), "anna@y.ru,  Petr <petr@z.ru>");
  EXPECT_EQ(FormatLinks(t.store, m.ccLinks, 0), "Olga <olga@w.ru>");
  // rawRecipients is To as received plus the decoded Cc, joined by a comma and a space.
  EXPECT_EQ(m.rawRecipients, "anna@y.ru, \"Petr\" <petr@z.ru>, Olga <olga@w.ru>");
  EXPECT_EQ(m.rawFrom.substr(0, 17), "=?windows-1251?B?");
  EXPECT_EQ(m.subject, RU("Привет мир"));
  EXPECT_EQ(m.charset, 0);
  EXPECT_EQ(m.receiptRequested, 1);
  EXPECT_EQ(f.fields.returnPath, "<ivan@x.ru>");
  // 180 from the body's timezone line minus the local 60 gives 120.
  EXPECT_EQ(f.fields.timeDifference, 120);
  // The Date header's +0300 is 180 minutes, measured against the local 60.
  EXPECT_EQ(f.fields.dateZone, 180 - 60);
  // Delivery-date 11:00 +0000 wins over Date and shows as 12:00 local.
  EXPECT_EQ(util::FormatDateTime("yyyy-mm-dd hh:nn", m.date), "2004-12-15 12:00") << "Delivery-date first, local time";
  EXPECT_NE(m.rawHeaders.find("Received: from [10.1.2.3] by mx\r\n"), std::string::npos);
  EXPECT_EQ(m.body, "name: Ivan\r\ntimezone: 180\r\n");
}

// Broken input is filed as far as it parses, and nothing crashes.
TEST(MimeRecord, MalformedMessagesFileWhatParses) {
  std::string deep;
  // 1000 multiparts, each nested in the one before with its own boundary, check that walking the
  // parts copes with deep nesting.
  for (int i = 0; i < 1000; ++i) deep += "Content-Type: multipart/mixed; boundary=b" + std::to_string(i) + "\r\n\r\n--b" +
                                          std::to_string(i) + "\r\n";
  struct Case {
    const char* what;
    std::string message;
    // The unterminated encoded-word case expects the base64 that is present to be decoded all the
    // same.
    std::string subject, body;  // body "*": whatever GMime makes of it
    size_t attachments;
  };
  const Case cases[] = {
      {"empty", "", "", "", 0},
      {"no header block", "just text\r\nmore", "", "", 0},
      {"binary junk", std::string("\0\xFF\xFE\r\n\r\n\x01", 8), "", "", 0},
      {"a multipart without boundary",
       "Subject: s\r\nContent-Type: multipart/mixed\r\n\r\n--x\r\nContent-Type: text/plain\r\n\r\nhi\r\n", "s", "", 0},
      {"a multipart cut off in its first part",
       "Subject: s\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n--q\r\nContent-Type: text/plain\r\n\r\nfirst",
       "s", "first", 0},
      {"an attachment cut off in its base64",
       "Subject: s\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n--q\r\nContent-Type: text/plain\r\n\r\nt\r\n--q\r\n"
       "Content-Type: application/pdf; name=a.pdf\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERi0xLj",
       "s", "t", 1},
      {"an encoded-word without end", "Subject: =?windows-1251?B?z/Do\r\n\r\nb", "\xCF\xF0\xE8", "b", 0},
      {"deep nesting", "Subject: deep\r\n" + deep + "Content-Type: text/plain\r\n\r\ninner", "deep", "*", 0},
      {"a header line of a megabyte", "Subject: " + std::string(1 << 20, 'x') + "\r\n\r\nb", std::string(1 << 20, 'x'),
       "b", 0},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestStore t(dir.path(), dir.path());
    MimeMessage m;
    // Where GMime finds no message at all, the case must expect neither a subject nor a body.
    if (!m.ReadBytes(c.message)) {
      EXPECT_TRUE(c.subject.empty() && c.body.empty());
      continue;
    }
    store::TMails mail;
    const MimeFields fields = ReadMailHeaders(t.store, m, mail);
    ReadMailParts(t.store, m, fields, t.store.tempFolder, mail);
    EXPECT_EQ(mail.subject, c.subject);
    // "*" skips the body and the attachment count, since GMime decides what the deep message
    // holds.
    if (c.body != "*") {
      EXPECT_EQ(Normal(mail.body), c.body);
      EXPECT_EQ(mail.attachmentList.size(), c.attachments);
    }
  }
}

// Names from a message never lead a file out of its folder.
TEST(MimeRecord, HostileAttachmentNamesStayInTheFolder) {
  // Traversal, absolute paths, backslashes, traversal hidden in an encoded-word and in a
  // percent-encoded parameter, control characters, an over-long name and an empty one.
  const std::string names[] = {
      "filename=\"../../etc/passwd\"",
      "filename=\"/etc/passwd\"",
      "filename=\"..\"",
      "filename=\"a\\\\..\\\\b.txt\"",
      "filename=\"=?utf-8?B?" + EncodeBase64("../../x.sh") + "?=\"",
      "filename*=utf-8''..%2F..%2Fy.sh",
      "filename=\"=?utf-8?B?" + EncodeBase64("a\r\nb\x01.txt") + "?=\"",
      "filename=\"" + std::string(300, 'n') + ".txt\"",
      "filename=\"\"",
  };
  TempDir dir;
  std::filesystem::create_directory(dir.file("data"));
  std::filesystem::create_directory(dir.file("out"));
  // Data and temporary files share one folder, so any file escaping it would be noticed below.
  TestStore t(dir.file("data/"), dir.file("data/"));
  std::string message = "Subject: names\r\nContent-Type: multipart/mixed; boundary=q\r\n\r\n";
  for (const std::string& n : names)
    message += "--q\r\nContent-Type: application/octet-stream\r\nContent-Disposition: attachment; " + n +
               "\r\nContent-Transfer-Encoding: base64\r\n\r\naGVsbG8=\r\n";
  message += "--q--\r\n";
  const Filed f = FileBytes(t, message);
  ASSERT_EQ(f.mail.attachmentList.size(), std::size(names));
  for (int32_t a : f.mail.attachmentList) {
    const std::string& name = t.attachments[a].fileName;
    SCOPED_TRACE(name);
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos);
    EXPECT_TRUE(name != "." && name != ".." && !name.empty());
    // Every stored name stays within 75 bytes, the 300-character one included.
    EXPECT_LE(name.size(), 75u);
    for (char c : name) EXPECT_GE(static_cast<unsigned char>(c), 32);
  }
  const SaveResult saved = SaveAttachments(t.store, f.mail.attachmentList, dir.file("out/"));
  EXPECT_TRUE(saved.status);
  ASSERT_EQ(saved.written.size(), std::size(names));
  for (const std::string& p : saved.written) {
    EXPECT_EQ(p.rfind(dir.file("out/"), 0), 0u) << p;
    // After the out folder prefix no slash may follow, so each file lies directly in out.
    EXPECT_EQ(p.find('/', dir.file("out/").size()), std::string::npos) << p;
    EXPECT_EQ(ReadAll(p), "hello");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("etc")));
  // Neither a name with traversal nor an absolute name created anything above or beside the
  // temporary folder.
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "../x.sh"));
}

}  // namespace
}  // namespace vondrel::mail
