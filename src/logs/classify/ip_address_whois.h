// Whois links for an address: a table of five services (display name, query
// prefix) kept in the settings; the first two are filled by default.
// Pure functions; any thread.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "logs/classify/ip_address.h"

namespace vondrel::logs {

struct WhoisService {
  std::string name;    // display name
  std::string prefix;  // query link; the address is appended
};
using WhoisServices = std::array<WhoisService, 5>;

// RIPE's whois lookup (query key "searchtext=") and a public whois search
// (path "/whois/"); the other three entries empty.
WhoisServices DefaultWhoisServices();

// A service offers a row command when both its texts are set.
bool IsFilled(const WhoisService& s);
// The row command text: "WHOIS: " + display name.
std::string WhoisCommand(const WhoisService& s);
// The link to open: prefix + IPToStr2(ip, 4, host). A host text that is an
// IPv6 address is written in its short form; any other host text is
// percent-encoded outside letters, digits and "-._~:" so that it stays one
// query value.
std::string WhoisLink(const WhoisService& s, IP ip, std::string_view host);

}  // namespace vondrel::logs
