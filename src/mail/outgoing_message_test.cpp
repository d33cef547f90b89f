/*
 * Checks the outgoing form end to end through BuildOutgoing. The tests cover the headers for each
 * supported charset, line-end conversion of the text, refusal of values that would start their own
 * header line, and multipart output with readable, missing and too-short attachments. They also
 * cover the 998-byte line limit for long bodies and subjects, and the digits of MessageIdFor.
 * Multipart results are parsed back with MimeMessage to compare attachment names and bytes.
 */
#include "mail/outgoing_message.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "mail/links.h"
#include "mail/mime_message.h"
#include "testing/temp_dir.h"
#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

using testing::TempDir;

std::string Build(const OutgoingMail& m, BuiltMessage* result = nullptr) {
  std::string bytes;
  BuiltMessage r = BuildOutgoing(m, bytes);
  // Every caller expects a successful build, so a failure is reported here with its error text.
  EXPECT_TRUE(r.ok()) << r.error;
  if (result) *result = r;
  return bytes;
}

// The raw header line(s) of `name` in a header block, "" when absent.
std::string HeaderLine(const std::string& block, const std::string& name) {
  size_t at = 0;
  while (at < block.size()) {
    size_t end = block.find("\r\n", at);
    // A CR LF followed by a space or tab continues the same header, so folded lines come back as
    // one string that keeps the inner CR LF.
    while (end != std::string::npos && end + 2 < block.size() && (block[end + 2] == ' ' || block[end + 2] == '\t'))
      end = block.find("\r\n", end + 2);
    if (end == std::string::npos) end = block.size();
    const std::string line = block.substr(at, end - at);
    // Matches "Name:" at the start of the logical line with exact case, so "From" never matches
    // "From-X" or a header value.
    if (line.compare(0, name.size() + 1, name + ":") == 0) return line;
    at = end + 2;
  }
  return {};
}

TEST(OutgoingMessage, PlainMailHasTheHeadersOfItsCharsetAndTheTextAsItStands) {
  const std::string subject = RU("Заказ №5");
  // The body mixes lone CR, CR LF and lone LF on purpose; the expected text below has CR LF in all
  // three places.
  const std::string body = RU("Здравствуйте!\rСтрока два\r\nТри\n");
  struct Case {
    int charset;
    const char* prefix;
    const char* name;
  } cases[] = {{util::kCharsetWindows1251, "=?windows-1251?B?", "windows-1251"},
               {util::kCharsetKoi8r, "=?koi8-r?B?", "koi8-r"},
               {util::kCharsetUtf8, "=?utf-8?B?", "utf-8"},
               {util::kCharsetIso88591, "=?iso-8859-1?B?", "iso-8859-1"}};
  for (const Case& c : cases) {
    OutgoingMail m;
    m.from = "\"Shop\" <shop@x.ru>";
    m.to = "a@b.ru,  \"=?windows-1251?B?yOLg7Q==?=\" <ivan@b.ru>";
    m.cc = "c@d.ru";
    m.charset = c.charset;
    m.subject = util::StrCode(subject, 0, c.charset);
    m.body = util::StrCode(body, 0, c.charset);
    // 46000.5 gives d = 46000 and f = 5000, so D+F is "460005000", written twice before the
    // address.
    m.messageId = MessageIdFor(46000.5, "shop@x.ru");
    BuiltMessage r;
    const std::string bytes = Build(m, &r);
    const std::string& h = r.headerBlock;
    EXPECT_EQ(HeaderLine(h, "From"), "From: \"Shop\" <shop@x.ru>");
    EXPECT_EQ(HeaderLine(h, "To"), "To: " + m.to);
    EXPECT_EQ(HeaderLine(h, "Cc"), "Cc: c@d.ru");
    EXPECT_EQ(HeaderLine(h, "Subject"), "Subject: " + std::string(c.prefix) + EncodeBase64(m.subject) + "?=");
    EXPECT_EQ(HeaderLine(h, "Content-Type"), "Content-Type: text/plain;\r\n\tcharset=\"" + std::string(c.name) + "\"");
    EXPECT_EQ(HeaderLine(h, "X-Mailer"), "X-Mailer: VD");
    EXPECT_EQ(HeaderLine(h, "Message-ID"), "Message-ID: <460005000460005000shop@x.ru>");
    // The plain single-part form must carry neither MIME-Version nor a transfer encoding.
    EXPECT_EQ(HeaderLine(h, "MIME-Version"), "");
    EXPECT_EQ(HeaderLine(h, "Content-Transfer-Encoding"), "");
    EXPECT_EQ(HeaderLine(h, "Disposition-Notification-To"), "");
    EXPECT_NE(HeaderLine(h, "Date"), "");
    const std::string text = util::StrCode(RU("Здравствуйте!\r\nСтрока два\r\nТри\r\n"), 0, c.charset);
    // h ends with the last header's CR LF, so adding 2 skips the blank line and leaves just the
    // body.
    EXPECT_EQ(bytes.substr(h.size() + 2), text);
  }
}

TEST(OutgoingMessage, AsciiSubjectGoesUnencodedAndAReceiptRepeatsTheSender) {
  OutgoingMail m;
  m.from = "shop@x.ru";
  m.to = "a@b.ru";
  m.subject = "Order 5";
  m.receipt = true;
  m.extraHeaders = {{"X-Order", "5"}};
  BuiltMessage r;
  Build(m, &r);
  EXPECT_EQ(HeaderLine(r.headerBlock, "Subject"), "Subject: Order 5");
  EXPECT_EQ(HeaderLine(r.headerBlock, "Disposition-Notification-To"), "Disposition-Notification-To: shop@x.ru");
  EXPECT_EQ(HeaderLine(r.headerBlock, "X-Order"), "X-Order: 5");
}

TEST(OutgoingMessage, NoValueStartsAHeaderLineOfItsOwn) {
  OutgoingMail m;
  m.from = "shop@x.ru";
  m.to = "a@b.ru";
  // A CR LF in the subject must not produce a Bcc header line; instead the whole subject, CR LF
  // included, becomes one encoded-word.
  m.subject = "Hello\r\nBcc: victim@x.ru";
  BuiltMessage r;
  Build(m, &r);
  EXPECT_EQ(HeaderLine(r.headerBlock, "Bcc"), "");
  EXPECT_EQ(HeaderLine(r.headerBlock, "Subject"), "Subject: =?windows-1251?B?" + EncodeBase64(m.subject) + "?=");

  std::string bytes;
  for (auto change : {+[](OutgoingMail& x) { x.from = "a@b.ru\r\nBcc: v@x.ru"; },
                      +[](OutgoingMail& x) { x.to = "a@b.ru\nX-Evil: 1"; },
                      +[](OutgoingMail& x) { x.cc = "a@b.ru\r"; },
                      +[](OutgoingMail& x) { x.extraHeaders = {{"X-A", "1\r\nBcc: v@x.ru"}}; },
                      +[](OutgoingMail& x) { x.extraHeaders = {{"X-A: 1\r\nBcc", "v"}}; }}) {
    OutgoingMail bad = m;
    // The subject is reset to plain "s" so that each case fails only because of the one field that
    // change alters.
    bad.subject = "s";
    change(bad);
    EXPECT_FALSE(BuildOutgoing(bad, bytes).ok());
    EXPECT_TRUE(bytes.empty());
  }
}

TEST(OutgoingMessage, AttachmentsGoAsBase64PartsOfAMixedMessage) {
  TempDir dir;
  std::string container = "head";
  std::string first;
  // i * 7 % 256 cycles through every byte value, including NUL, CR and LF, which checks that the
  // base64 path carries binary data.
  for (int i = 0; i < 3000; ++i) first += static_cast<char>(i * 7 % 256);
  // The second attachment's 11 bytes include a lone "." line, which must survive the round trip
  // unchanged.
  container += first + "second\r\n.\r\n";
  testing::WriteAll(dir.file("attachment0.dat"), container);
  OutgoingMail m;
  m.from = "shop@x.ru";
  m.to = "a@b.ru";
  m.charset = util::kCharsetKoi8r;
  m.subject = "s";
  m.body = "text";
  m.attachments = {{RU("счет.bin"), dir.file("attachment0.dat"), 4, static_cast<int64_t>(first.size())},
                   {"b.txt", dir.file("attachment0.dat"), 4 + static_cast<int64_t>(first.size()), 11},
                   {"gone.txt", dir.file("attachment9.dat"), 0, 3},
                   {"short.txt", dir.file("attachment0.dat"), 10, static_cast<int64_t>(container.size())}};
  BuiltMessage r;
  const std::string bytes = Build(m, &r);
  EXPECT_EQ(r.attached, 2);
  EXPECT_EQ(r.leftOut, 2);
  const std::string ct = HeaderLine(r.headerBlock, "Content-Type");
  EXPECT_EQ(ct.compare(0, 40, "Content-Type: multipart/mixed; boundary="), 0) << ct;
  // The boundary is generated, so only its start and the folded charset tail are compared.
  EXPECT_NE(ct.find("\";\r\n\tcharset=\"koi8-r\""), std::string::npos) << ct;
  EXPECT_EQ(HeaderLine(r.headerBlock, "MIME-Version"), "MIME-Version: 1.0");

  MimeMessage parsed;
  ASSERT_TRUE(parsed.ReadBytes(bytes));
  std::vector<std::pair<std::string, std::string>> files;
  std::string text;
  parsed.WalkParts([&](const MimeMessage::Part& p) {
    if (p.text) {
      text = RawContent(p.object);
      return;
    }
    TempDir out;
    const std::string path = out.file("x");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    EXPECT_TRUE(WriteAttachment(p.object, fd));
    ::close(fd);
    files.emplace_back(PartFileName(p.object), testing::ReadAll(path));
  });
  EXPECT_EQ(text, "text");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].first, "счет.bin");
  EXPECT_EQ(files[0].second, first);
  EXPECT_EQ(files[1].first, "b.txt");
  EXPECT_EQ(files[1].second, "second\r\n.\r\n");
}

TEST(OutgoingMessage, TooLongLinesAndSubjectsStayWithinTheLineLimit) {
  OutgoingMail m;
  m.from = "shop@x.ru";
  m.to = "a@b.ru";
  m.charset = util::kCharsetUtf8;
  for (int i = 0; i < 800; ++i) m.subject += "ж";
  m.body = std::string(1500, 'x') + "\r\nshort\r\n";
  BuiltMessage r;
  const std::string bytes = Build(m, &r);
  size_t start = 0;
  // Each pass measures from the previous CR LF to the next one. The assignment start = end + 2
  // runs before find, so start already points at the new line.
  for (size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start = end + 2))
    EXPECT_LE(end - start, 998u);
  // The 1500-byte line forces quoted-printable, and in the single-part form this header sits in
  // the top header block.
  EXPECT_EQ(HeaderLine(r.headerBlock, "Content-Transfer-Encoding"), "Content-Transfer-Encoding: quoted-printable");
  MimeMessage parsed;
  ASSERT_TRUE(parsed.ReadBytes(bytes));
  // The subject is split into several encoded-words, and decoding them must give back the original
  // 800 characters.
  EXPECT_EQ(DecodeHeaderUtf8(parsed.Header("Subject")), m.subject);
}

TEST(OutgoingMessage, MessageIdCountsDaysAndTenThousandthsOfADay) {
  EXPECT_EQ(MessageIdFor(46373.25, "a@b.ru"), "<463732500463732500a@b.ru>");
  EXPECT_EQ(MessageIdFor(46373.0, "a@b.ru"), "<463730463730a@b.ru>");
}

}  // namespace
}  // namespace vondrel::mail
