/*
 * Turns address-list text into link records and links back into display or header text. ParseLink
 * walks the text one character at a time, collecting each item's text and its angle-bracket part.
 * SplitItem turns those into a name and address pair, and FindOrCreateLink looks the pair up among
 * the links in use or allocates and saves a new one through store.Save. FormatLink and FormatLinks
 * only read store.links: the header form drops line breaks with OneLine and encodes 8-bit names
 * with EncodeBase64. FindAccount and UpdateMailServer match store.accounts against those links.
 */
#include "mail/links.h"

#include "store/kinds.h"
#include "store/record_table.h"
#include "util/charsets.h"
#include "util/text.h"

namespace vondrel::mail {
namespace {

// The link (name, address), found among the links in use or created.
int32_t FindOrCreateLink(MailStore& store, const std::string& name, const std::string& address) {
  // A linear scan with exact, case-sensitive comparison; slots not in use never match, even with
  // the same text.
  for (size_t i = 0; i < store.links.size(); ++i) {
    const store::TLinks& l = store.links[i];
    if (l.inUse && l.name == name && l.address == address) return static_cast<int32_t>(i);
  }
  store::TLinks tmpl;
  tmpl.name = name;
  tmpl.address = address;
  // AllocateSlot takes the first free slot, so the returned index can be below the table size; the
  // save is needed because nothing else writes a new link out.
  const int32_t index = store::AllocateSlot(store.links, tmpl);
  store.Save(store::kKindLink, index);
  return index;
}

// Name and address of one collected item (C and A of the parse).
void SplitItem(const std::string& c, const std::string& angle, std::string& name, std::string& address) {
  name.clear();
  address = angle;
  if (!address.empty()) {
    const size_t p = c.find(address);
    if (p != std::string::npos && p > 0) name = util::DeleteSEChar(std::string_view(c).substr(0, p - 1));
  } else {
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i < c.size(); ++i) {
      if (c[i] == ' ') lastSpace = i;
      if (c[i] == '@') {
        if (lastSpace != std::string::npos && lastSpace > 0) name = util::DeleteSEChar(std::string_view(c).substr(0, lastSpace));
        break;
      }
    }
  }
  if (!address.empty()) return;
  const size_t p = name.empty() ? std::string::npos : c.find(name);
  if (p != std::string::npos) {
    const size_t from = p + name.size() + 1;
    address = from < c.size() ? util::DeleteSEChar(std::string_view(c).substr(from)) : std::string();
  } else if (c.find('@') == std::string::npos) {
    name = util::DeleteSEChar(c);
  } else {
    address = util::DeleteSEChar(c);
  }
}

// CR and LF dropped: a header value must stay on its line.
std::string OneLine(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    if (ch != '\r' && ch != '\n') out += ch;
  }
  return out;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four output characters per started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // A tail of one or two bytes is zero-filled and padded with '=': "f" is 0x660000, whose
    // six-bit groups 25 and 32 give "Zg==".
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

int32_t ParseLink(MailStore& store, std::string_view text, std::vector<int32_t>* list) {
  if (list) list->clear();
  int32_t withAddress = -1;
  int32_t last = -1;
  std::string c, angle, name, address;
  bool quoted = false, angled = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // Quotes, commas, angle brackets and CR never enter an item's text, but LF does and is left
    // for SplitItem's trimming.
    if (ch != '\r' && ch != '"' && ch != ',' && ch != '<' && ch != '>') c += ch;
    if (ch == '"') quoted = true;
    if (ch == '@') quoted = false;
    if (ch == '<' && !c.empty() && c.back() != ' ') c += ' ';
    if (ch == '>') angled = false;
    // The order of the three angle tests keeps both '<' and '>' out of `angle` while every
    // character between them goes into it.
    if (angled) angle += ch;
    if (ch == '<') angled = true;
    // The last character also ends an item, after it has been added to `c`, so a text without a
    // trailing comma still yields its final item.
    const bool itemEnds = ((ch == '\r' || ch == ',') && !quoted) || i + 1 == text.size();
    if (!itemEnds) continue;
    if (!c.empty()) {
      SplitItem(c, angle, name, address);
      if (!name.empty() || !address.empty()) {
        const int32_t index = FindOrCreateLink(store, name, address);
        if (list) list->push_back(index);
        last = index;
        if (withAddress < 0 && !address.empty()) withAddress = index;
      }
    }
    c.clear();
    angle.clear();
    quoted = angled = false;
  }
  return withAddress >= 0 ? withAddress : last;
}

std::string FormatLink(const MailStore& store, int32_t link, int flags) {
  // Negative and too-large indexes both give an empty text, which FormatLinks then skips.
  if (link < 0 || static_cast<size_t>(link) >= store.links.size()) return {};
  const store::TLinks& l = store.links[static_cast<size_t>(link)];
  const bool header = (flags & kLinkHeader) != 0;
  const std::string address = header ? OneLine(l.address) : l.address;
  const std::string name = header ? OneLine(l.name) : l.name;
  // The address alone comes back here, and may be empty, as with a name-only link under
  // kLinkAddressOnly.
  if ((flags & kLinkAddressOnly) || name.empty()) return address;
  std::string out;
  if (header) {
    out += '"';
    if (util::CodeChar128(name)) {
      // The encoded-word stays inside the quotation marks and labels the bytes windows-1251,
      // whatever charset they were stored in.
      out += "=?windows-1251?B?" + EncodeBase64(name) + "?=";
    } else {
      // A quotation mark or backslash inside the quotes is escaped, so the
      // name cannot end the quoted text early.
      for (char ch : name) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
      }
    }
    out += '"';
  } else {
    out = name;
  }
  // With no address the " <...>" part is left out, so a name-only header form is just "\"Only\"".
  if (!address.empty()) out += " <" + address + ">";
  return out;
}

std::string FormatLinks(const MailStore& store, const std::vector<int32_t>& list, int flags) {
  // ",  " has two spaces after the comma.
  const std::string separator = (flags & kLinkLines) ? "\r" : ",  ";
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    // Only list[0] is looked at under kLinkFirstOnly; if it formats empty the result is empty,
    // even when later elements are valid.
    if (i > 0 && (flags & kLinkFirstOnly)) break;
    const std::string one = FormatLink(store, list[i], flags);
    if (one.empty()) continue;
    if (!out.empty()) out += separator;
    out += one;
  }
  return out;
}

int32_t FindAccount(const MailStore& store, std::string_view address) {
  if (address.empty()) return -1;
  for (size_t i = 0; i < store.accounts.size(); ++i) {
    if (store.accounts[i].email == address) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t FindAccountOfLink(const MailStore& store, int32_t link) {
  // An index outside the table formats as "", for which FindAccount returns -1.
  return FindAccount(store, FormatLink(store, link, kLinkAddressOnly));
}

void UpdateMailServer(MailStore& store) {
  // Cleared first, so earlier entries never survive a rebuild.
  store.identitiesList.clear();
  for (const store::TDownloads& a : store.accounts) {
    // An identity index outside the link table still adds an empty entry.
    if (!a.email.empty()) store.identitiesList.push_back(FormatLink(store, a.identity, 0));
  }
}

}  // namespace vondrel::mail
