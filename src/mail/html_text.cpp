/*
 * Converts an HTML mail body to plain text in the mail's charset in one pass. Comments and tags
 * are dropped, the contents of head, style, script and title are skipped, block tags become line
 * breaks and table cells become spaces. Runs of white space collapse to one space. Character
 * references are decoded by Reference and written through AppendCodePoint in the given charset.
 * Trailing spaces and line breaks are trimmed at the end.
 */
#include "mail/html_text.h"

#include <array>
#include <cstdint>

#include "util/charsets.h"
#include "util/cp1251.h"

namespace vondrel::mail {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The tag name at html[i] (just after "<" or "</"), lower-cased, at most 16 letters.
std::string TagName(std::string_view html, size_t i) {
  // Reading stops at the first character that is not a letter or digit, so "<br/>" gives "br" and
  // "<!DOCTYPE" gives "".
  std::string name;
  while (i < html.size() && name.size() < 16) {
    const char c = html[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) break;
    name += Lower(c);
    ++i;
  }
  return name;
}

// This is the standard UTF-8 encoding of 1 to 4 bytes; for example, 0x20AC gives E2 82 AC.
void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// One character given by its code point, in the mail's charset.
void AppendCodePoint(uint32_t cp, int charset, std::string& out) {
  // A zero, a value beyond Unicode or a surrogate becomes "?".
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    out += '?';
    return;
  }
  // A no-break space is written as a plain space; it is not merged with surrounding white space.
  if (cp == 0xA0) cp = ' ';
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  if (charset == util::kCharsetUtf8) {
    AppendUtf8(cp, out);
    return;
  }
  // In Latin-1 a code point below 0x100 is its own byte.
  if (charset == util::kCharsetIso88591) {
    out += cp < 0x100 ? static_cast<char>(cp) : '?';
    return;
  }
  // Any other charset goes through UTF-8 into one cp1251 byte, which is re-coded for KOI8-R. A
  // character cp1251 lacks becomes "?".
  std::string utf8;
  AppendUtf8(cp, utf8);
  const std::string one = util::Utf8ToCp1251(utf8);
  if (one.size() != 1 || one[0] == '?') {
    out += '?';
    return;
  }
  out += charset == util::kCharsetKoi8r ? util::StrCode(one, util::kCharsetWindows1251, util::kCharsetKoi8r) : one;
}

struct NamedEntity {
  std::string_view name;
  uint32_t cp;
};
// Names are matched case-sensitively, so "&AMP;" stays as written.
constexpr std::array<NamedEntity, 14> kEntities{{
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0},
    {"laquo", 0xAB}, {"raquo", 0xBB}, {"copy", 0xA9}, {"reg", 0xAE}, {"ndash", 0x2013},
    {"mdash", 0x2014}, {"hellip", 0x2026}, {"euro", 0x20AC},
}};

// Decodes the reference at html[i] == '&'; returns the index after it, or i
// when it is no reference (the "&" is then kept as it stands).
size_t Reference(std::string_view html, size_t i, int charset, std::string& out) {
  size_t j = i + 1;
  if (j < html.size() && html[j] == '#') {
    ++j;
    const bool hex = j < html.size() && (html[j] == 'x' || html[j] == 'X');
    if (hex) ++j;
    const size_t digits = j;
    uint32_t cp = 0;
    // At most 8 digits are read, which keeps even 8 hex digits within uint32_t; larger code points
    // then become "?".
    while (j < html.size() && j - digits < 8) {
      const char c = Lower(html[j]);
      int d = -1;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      if (d < 0) break;
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      ++j;
    }
    // "&#" or "&#x" with no digit is no reference, and the "&" is copied.
    if (j == digits) return i;
    // The closing ";" is optional, so "&#65" and "&amp" are decoded too.
    if (j < html.size() && html[j] == ';') ++j;
    AppendCodePoint(cp, charset, out);
    return j;
  }
  const size_t start = j;
  // At most 8 letters are read, so a longer run such as "&nbspfoo;" matches no name and is kept.
  while (j < html.size() && j - start < 8 && ((html[j] >= 'a' && html[j] <= 'z') || (html[j] >= 'A' && html[j] <= 'Z')))
    ++j;
  const std::string_view name = html.substr(start, j - start);
  for (const NamedEntity& e : kEntities) {
    if (e.name != name) continue;
    if (j < html.size() && html[j] == ';') ++j;
    AppendCodePoint(e.cp, charset, out);
    return j;
  }
  return i;
}

bool BreaksLine(const std::string& tag) {
  // Opening and closing tags both break the line, since HtmlToText calls this for both.
  return tag == "br" || tag == "p" || tag == "div" || tag == "tr" || tag == "li" || tag == "h1" || tag == "h2" ||
         tag == "h3" || tag == "h4" || tag == "table" || tag == "blockquote" || tag == "hr";
}

}  // namespace

std::string HtmlToText(std::string_view html, int charset) {
  std::string out;
  out.reserve(html.size() / 2);
  bool space = false;    // white space seen since the last character written
  std::string skipUntil;  // the end tag that closes a skipped element
  size_t i = 0;
  // Trailing spaces are removed and a "\n" is added only after text not already ending in one, so
  // consecutive block tags never leave empty lines.
  auto newline = [&] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (!out.empty() && out.back() != '\n') out += '\n';
    space = false;
  };
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      if (html.substr(i, 4) == "<!--") {
        const size_t end = html.find("-->", i + 4);
        // An unclosed comment drops the rest of the input.
        i = end == std::string_view::npos ? html.size() : end + 3;
        continue;
      }
      const bool closing = i + 1 < html.size() && html[i + 1] == '/';
      const std::string tag = TagName(html, i + (closing ? 2 : 1));
      const size_t end = html.find('>', i + 1);
      // The tag runs to the next ">", so attributes are skipped; an unclosed "<" drops the rest of
      // the input.
      i = end == std::string_view::npos ? html.size() : end + 1;
      if (!skipUntil.empty()) {
        // While skipping, only the matching closing tag ends the skip; other tags inside are
        // ignored.
        if (closing && tag == skipUntil) skipUntil.clear();
        continue;
      }
      if (!closing && (tag == "head" || tag == "style" || tag == "script" || tag == "title")) {
        skipUntil = tag;
        continue;
      }
      if (BreaksLine(tag)) newline();
      else if (tag == "td" || tag == "th") space = true;
      continue;
    }
    if (!skipUntil.empty()) {
      ++i;
      continue;
    }
    if (IsSpace(c)) {
      space = true;
      ++i;
      continue;
    }
    // Pending white space becomes one space, and none at the start of the text or of a line; "a
    // \n\t b" gives "a b".
    if (space && !out.empty() && out.back() != '\n') out += ' ';
    space = false;
    if (c == '&') {
      const size_t next = Reference(html, i, charset, out);
      // An "&" that starts no reference falls through and is copied as it stands.
      if (next != i) {
        i = next;
        continue;
      }
    }
    out += c;
    ++i;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
  return out;
}

}  // namespace vondrel::mail
