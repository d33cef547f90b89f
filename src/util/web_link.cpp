/*
 * Decides whether a link from a log may be opened, and words the status line for one that may not.
 * IsWebLink needs an http or https scheme, a host, and no byte up to space or DEL;
 * LinkNotOpenedText cuts, marks and cleans the link for display.
 */
#include "util/web_link.h"

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::util {
namespace {

constexpr size_t kShownLinkBytes = 200;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    // Only ASCII letters are folded, which is enough because the prefixes passed in are lower
    // case.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebLink(std::string_view link) {
  size_t rest = 0;
  if (StartsWithNoCase(link, "http://"))
    rest = 7;
  else if (StartsWithNoCase(link, "https://"))
    rest = 8;
  else
    return false;
  if (rest >= link.size() || link[rest] == '/') return false;  // no host
  for (unsigned char c : link)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

std::string LinkNotOpenedText(std::string_view link) {
  std::string shown(link.substr(0, kShownLinkBytes));
  if (link.size() > kShownLinkBytes) shown += "...";
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return chooseText(RU("Не веб-ссылка, не открыта: "), "Not a web link, not opened: ") + shown;
}

}  // namespace vondrel::util
