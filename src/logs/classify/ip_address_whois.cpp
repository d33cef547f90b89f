/*
 * Builds whois lookup links and row commands from a five-entry service table. WhoisLink appends
 * the dotted IPv4 text when there is an address. Otherwise it appends the short form of an IPv6
 * host, and any other host text percent-encoded.
 */
#include "logs/classify/ip_address_whois.h"

#include "logs/classify/ip6_address.h"

namespace vondrel::logs {

WhoisServices DefaultWhoisServices() {
  // Two filled services and three empty ones, filling the five entries of WhoisServices.
  return {{
      {"RIPE", "https://apps.db.ripe.net/db-web-ui/query?searchtext="},
      {"whois.com", "https://www.whois.com/whois/"},
      {},
      {},
      {},
  }};
}

bool IsFilled(const WhoisService& s) { return !s.name.empty() && !s.prefix.empty(); }

std::string WhoisCommand(const WhoisService& s) { return "WHOIS: " + s.name; }

std::string WhoisLink(const WhoisService& s, IP ip, std::string_view host) {
  std::string link = s.prefix;
  // A non-zero IPv4 address wins, and the host text is ignored.
  if (ip != 0) return link + IPToStr(ip, 4);
  // An IPv6 client's host text is its address: asked for in the short form.
  IP6 ip6;
  // A host that is not readable IPv6 falls through to encoding with its colons kept.
  if (host.find(':') != std::string_view::npos && StrToIP6(host, ip6)) return link + IP6ToStr(ip6);
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : host) {
    // Read as unsigned so that bytes 0x80 and above index kHex with 8..15 instead of a negative
    // value.
    auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c == ':';
    if (plain) {
      link += ch;
    } else {
      link += '%';
      link += kHex[c >> 4];
      link += kHex[c & 15];
    }
  }
  return link;
}

}  // namespace vondrel::logs
