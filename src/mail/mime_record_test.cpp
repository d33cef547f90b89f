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

std::string FixtureFolder() {
  const std::string shared = vondrel::testing::SharedFixtures();
  return shared.empty() ? std::string() : shared + "mail/";
}

// A stored text as UTF-8.
std::string Utf8(const std::string& text, int charset) {
  if (charset == util::kCharsetUtf8) return text;
  if (charset == util::kCharsetIso88591) {
    std::string out;
    for (unsigned char c : text) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }
  return util::Cp1251ToUtf8(util::StrCode(text, charset, util::kCharsetWindows1251));
}

// Line ends as LF, trailing blanks and line ends gone.
std::string Normal(std::string s) {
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
  std::erase_if(s, [](char c) { return c == ',' || c == '"'; });
  return s;
}

struct Filed {
  store::TMails mail;
  MimeFields fields;
};

Filed FileBytes(TestStore& t, const std::string& bytes) {
  MimeMessage m;
  EXPECT_TRUE(m.ReadBytes(bytes));
  Filed f;
  f.fields = ReadMailHeaders(t.store, m, f.mail);
  ReadMailParts(t.store, m, f.fields, t.store.tempFolder, f.mail);
  return f;
}

TEST(MimeRecord, FixturesReadAsAnIndependentReaderReadsThem) {
  const std::string fixtures = FixtureFolder();
  if (fixtures.empty() || access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "needs the fixtures and python3";
  TempDir dir;
  WriteAll(dir.file("reference.py"), kReference);
  std::filesystem::create_directory(dir.file("expected"));
  std::filesystem::create_directory(dir.file("data"));
  std::filesystem::create_directory(dir.file("tmp"));
  std::filesystem::create_directory(dir.file("out"));
  const std::string cmd = "/usr/bin/python3 " + dir.file("reference.py") + " " + fixtures + " " + dir.file("expected");
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  int files = 0, attachments = 0;
  for (const auto& e : std::filesystem::directory_iterator(fixtures)) {
    const std::string name = e.path().filename().string();
    if (!name.ends_with(".eml")) continue;
    SCOPED_TRACE(name);
    ++files;
    const std::string want = dir.file("expected/" + name + "/");
    TestStore t(dir.file("data/"), dir.file("tmp/"));
    MimeMessage m;
    ASSERT_TRUE(m.ReadFile(e.path().string()));
    store::TMails mail;
    const MimeFields fields = ReadMailHeaders(t.store, m, mail);
    ReadMailParts(t.store, m, fields, t.store.tempFolder, mail);

    if (std::filesystem::exists(want + "subject"))
      EXPECT_EQ(Normal(Utf8(mail.subject, mail.charset)), Normal(ReadAll(want + "subject")));
    const std::string fromName = mail.fromLink >= 0 ? t.links[mail.fromLink].name : "";
    const std::string fromAddress = mail.fromLink >= 0 ? t.links[mail.fromLink].address : "";
    EXPECT_EQ(NameKey(fromName), NameKey(util::Utf8ToCp1251(ReadAll(want + "from_name"))));
    EXPECT_EQ(fromAddress, ReadAll(want + "from_addr"));
    if (std::filesystem::exists(want + "plain")) {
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
      if (!given.empty() && plainName && given.size() < 60)
        EXPECT_EQ(a.fileName, given);
      EXPECT_EQ(a.fileName.find_first_of("/\\"), std::string::npos);
      const std::string out = dir.file("out/") + std::to_string(i);
      ASSERT_TRUE(LoadFile(t.store, out, mail.attachmentList[i]));
      if (std::filesystem::exists(base + ".bin")) {
        // A quoted-printable text's line breaks are CR LF in the message;
        // the reference gives them as LF.
        const std::string expected = ReadAll(base + ".bin");
        std::string got = ReadAll(out);
        if (expected.find('\r') == std::string::npos && got != expected) std::erase(got, '\r');
        EXPECT_EQ(got, expected) << a.fileName;
      } else if (std::filesystem::exists(base + ".message")) {
        EXPECT_NE(ReadAll(out).find("Subject: " + ReadAll(base + ".message")), std::string::npos)
            << "an attached message is kept whole";
      }
      ++attachments;
    }
  }
  EXPECT_GE(files, 20);
  EXPECT_GE(attachments, 10);
  // Nothing is left behind in the temporary folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp")));
}

}  // namespace
}  // namespace vondrel::mail
