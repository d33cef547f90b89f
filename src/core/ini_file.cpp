/*
 * Keeps an INI text as sections of raw lines so that Format writes comments, blank lines and
 * unknown lines back as they came, rebuilding only key lines from key and value. Parse always puts
 * an unnamed head section first, holding the lines before any header. Find skips it, so Get and
 * Set reach named sections only. Section names and keys match ASCII case-insensitively, and Set
 * refuses text that would not parse back the same.
 */
#include "core/ini_file.h"

#include <algorithm>

namespace vondrel::core {
namespace {

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Only A to Z are folded; other bytes, such as cp1251 letters, must match exactly.
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool HasBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

void IniFile::Parse(std::string_view text) {
  sections_.clear();
  sections_.push_back({});
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF, however doubled
    std::string_view t = Trim(line);
    // "[ Main ]" opens a section named "Main"; later lines go into it.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
      sections_.push_back({std::string(Trim(t.substr(1, t.size() - 2))), {}});
      continue;
    }
    Line l{std::string(line), {}, {}};
    size_t eq = line.find('=');
    // Comment and keyless lines keep an empty key, so Format writes them raw. The value is not
    // trimmed: "a = b" gives key "a" and value " b", which Format writes as "a= b".
    if (!t.empty() && t.front() != ';' && t.front() != '#' && eq != std::string_view::npos) {
      l.key = std::string(Trim(line.substr(0, eq)));
      l.value = std::string(line.substr(eq + 1));
    }
    sections_.back().lines.push_back(std::move(l));
  }
}

std::string IniFile::Format() const {
  std::string out;
  for (const Section& s : sections_) {
    // The head section gets no header line unless it was given a name.
    if (&s != &sections_.front() || !s.name.empty()) out += "[" + s.name + "]\n";
    for (const Line& l : s.lines) out += (l.key.empty() ? l.raw : l.key + "=" + l.value) + "\n";
  }
  return out;
}

const IniFile::Section* IniFile::Find(std::string_view name) const {
  // The unnamed head section (index 0) is never a match for a named lookup.
  for (size_t i = 1; i < sections_.size(); ++i)
    if (SameName(sections_[i].name, name)) return &sections_[i];
  return nullptr;
}

IniFile::Section* IniFile::Find(std::string_view name) {
  // The non-const lookup reuses the const one.
  return const_cast<Section*>(static_cast<const IniFile*>(this)->Find(name));
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const Section* s = Find(section);
  if (!s) return std::nullopt;
  for (const Line& l : s->lines)
    if (!l.key.empty() && SameName(l.key, key)) return l.value;
  return std::nullopt;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // A ']' or a line break in the name would make the header re-parse differently.
  if (section.empty() || HasBreak(section) || section.find(']') != std::string_view::npos) return false;
  std::string_view k = Trim(key);
  // The key may not hold '='; the value may, because Parse splits at the first '='.
  if (k.empty() || HasBreak(key) || key.find('=') != std::string_view::npos || HasBreak(value)) return false;
  // A key starting with ';' or '#' would read back as a comment, and one starting with '[' could
  // read back as a header.
  if (k.front() == ';' || k.front() == '#' || k.front() == '[') return false;
  // On an object never parsed, the head section is added first so that Find's skip of index 0
  // never skips a real section.
  if (sections_.empty()) sections_.push_back({});
  Section* s = Find(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  for (Line& l : s->lines) {
    if (!l.key.empty() && SameName(l.key, k)) {
      l.value = std::string(value);
      return true;
    }
  }
  // A new key goes at the end of its section, stored trimmed and with an empty raw line.
  s->lines.push_back({{}, std::string(k), std::string(value)});
  return true;
}

}  // namespace vondrel::core
