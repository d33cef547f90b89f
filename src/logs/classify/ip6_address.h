// IPv6 addresses: reading their text, writing it in the short standard form
// (lower-case hex, no leading zeros, the longest run of zero groups as "::")
// and cutting an address to a prefix. The log keeps an IPv6 client as its
// host text; these read that text back as an address.
// Pure functions; any thread.
#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "logs/classify/ip_address.h"

namespace vondrel::logs {

// The 128 bits of an address, `hi` the first 64: ordered as numbers.
struct IP6 {
  uint64_t hi = 0;
  uint64_t lo = 0;
  friend auto operator<=>(const IP6&, const IP6&) = default;
};

// Reads an IPv6 address: eight hex groups of 1..4 digits separated by ":",
// one "::" for a run of zero groups, an IPv4 dotted tail in place of the last
// two groups; surrounding blanks, "[...]" and a "%zone" suffix are allowed.
// False (out untouched) for any other text, among them every text without ":".
bool StrToIP6(std::string_view text, IP6& out);

// The short standard text; an IPv4-mapped address (::ffff:a.b.c.d) ends in
// its dotted form.
std::string IP6ToStr(const IP6& ip);

// The address with all bits after the first `bits` (clamped to 0..128) zero.
IP6 IP6Prefix(const IP6& ip, int bits);
// The prefix text "2001:db8::/32"; the address alone for 128 bits.
std::string IP6PrefixToStr(const IP6& ip, int bits);

// The IPv4 address of an IPv4-mapped IPv6 address (::ffff:a.b.c.d); 0 for
// any other address.
IP IP6MappedIPv4(const IP6& ip);

}  // namespace vondrel::logs
