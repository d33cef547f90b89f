/*
 * Text helpers for the compose window. SplitLines and WrapLine do the work of StringToPage, and
 * AddOverquoting wraps a text at 71 before marking each line. ReplySubject builds the answer's
 * subject, and QuoteOf assembles the quote block of a stored mail through BodyText, FormatLink and
 * SubjectText. HasLineBreak and LineBreaksToCommas keep header fields on one line. Only QuoteOf
 * reads the store.
 */
#include "mail/compose/compose_text.h"

#include <vector>

#include "mail/links.h"
#include "mail/mail_table.h"
#include "util/charsets.h"
#include "util/dates.h"
#include "util/text.h"

namespace vondrel::mail {
namespace {

// Splits at CR, LF, CR LF and LF CR (a pair of equal characters is two breaks).
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    // A CR followed by LF, or an LF followed by CR, is one break and the second character is
    // skipped. Two equal characters are two breaks, so "a\n\nb" gives "a", "" and "b".
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ++i;
    start = i + 1;
  }
  // The last piece is always pushed, so an empty text yields one empty line and a trailing break
  // yields a trailing empty line.
  lines.push_back(text.substr(start));
  return lines;
}

// Appends one line, broken at its last space whenever the count passes width.
void WrapLine(std::string_view line, size_t width, std::string& out) {
  // Quoted lines are appended whole, however long.
  if (!line.empty() && line[0] == '>') {
    out.append(line);
    return;
  }
  size_t start = 0;  // the start of the piece being counted
  size_t lastSpace = std::string_view::npos;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ' ') lastSpace = i;
    // The space at the break is dropped. For "aaa bbb ccc" at width 7, at i=7 the count is 8 > 7
    // and lastSpace is 7, so "aaa bbb" is written and counting restarts at 8. A piece with no
    // space since start is never broken.
    if (i - start + 1 > width && lastSpace != std::string_view::npos && lastSpace >= start) {
      out.append(line.substr(start, lastSpace - start));
      out += "\r\n";
      start = lastSpace + 1;
      lastSpace = std::string_view::npos;
    }
  }
  out.append(line.substr(start));
}

}  // namespace

std::string StringToPage(std::string_view text, std::string_view separator, int width) {
  // A width of zero or below means 72.
  const size_t w = width <= 0 ? 72 : static_cast<size_t>(width);
  std::string_view head = text, tail;
  if (!separator.empty()) {
    const size_t p = text.find(separator);
    if (p != std::string_view::npos) {
      head = text.substr(0, p);
      // The tail keeps the separator itself and is never wrapped.
      tail = text.substr(p);
    }
  }
  std::string out;
  // The extra 1/32 only reserves room for inserted CR LF pairs and does not limit the output.
  out.reserve(text.size() + text.size() / 32);
  const std::vector<std::string_view> lines = SplitLines(head);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "\r\n";
    WrapLine(lines[i], w, out);
  }
  if (!tail.empty()) {
    out += "\r\n";
    out.append(tail);
  }
  return out;
}

std::string AddOverquoting(std::string_view text) {
  // Pieces broken at a space are at most 71 long, so with the added ">" they stay within the
  // default 72.
  const std::string wrapped = StringToPage(text, {}, 71);
  std::string out;
  out.reserve(wrapped.size() + wrapped.size() / 16 + 1);
  bool lineStart = true;
  for (char c : wrapped) {
    const bool brk = c == '\r' || c == '\n';
    // Lines already starting with ">" are not wrapped by StringToPage but still get one more ">".
    // Both characters of a CR LF count as breaks, so nothing is inserted between them.
    if (lineStart && !brk) out += '>';
    out += c;
    lineStart = brk;
  }
  return out;
}

std::string ReplySubject(std::string_view subject) {
  // substr copes with subjects shorter than three characters, and only ASCII letters are
  // lower-cased; "" gives "RE: ".
  std::string lower(subject.substr(0, 3));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "re:" || lower == "re " || lower == "re[") return std::string(subject);
  return "RE: " + std::string(subject);
}

std::string BodyText(const store::TMails& mail) {
  return util::StrCode(mail.body, mail.charset, util::kCharsetWindows1251);
}

std::string QuoteOf(const MailStore& store, int32_t mail) {
  // An index outside the table gives an empty quote rather than a partial one.
  if (mail < 0 || static_cast<size_t>(mail) >= store.mails.size()) return {};
  const store::TMails& m = store.mails[static_cast<size_t>(mail)];
  const std::string rule(40, '-');
  std::string q = "\r\n\r\n";
  q += "Time: " + util::FormatDateTime("dd.mm.yyyy hh:nn", m.date) + "\r\n";
  q += "From: " + FormatLink(store, m.fromLink, 0) + "\r\n";
  q += "To: " + FormatLinks(store, m.toLinks, 0) + "\r\n";
  q += "Subject: " + SubjectText(m) + "\r\n";
  q += rule + "\r\n";
  q += util::DeleteSEChar(BodyText(m)) + "\r\n";
  q += rule;
  return q;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string LineBreaksToCommas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inBreak = false;
  for (char c : text) {
    // A run of any mix of CR and LF becomes one ", ", so "a@b\r\n\r\nc@d" gives "a@b, c@d". A
    // leading break gives a leading ", ".
    if (c == '\r' || c == '\n') {
      if (!inBreak) out += ", ";
      inBreak = true;
    } else {
      out += c;
      inBreak = false;
    }
  }
  return out;
}

}  // namespace vondrel::mail
