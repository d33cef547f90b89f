/*
 * Links a visitor of the log view to the first note and the first client record that match it. A
 * note is tried on the leading IPv4 numbers, then on equal host text, then, when the visitor's
 * host parses as IPv6 and the note has no IPv4 address, on an IPv6 prefix, and last on the cookie;
 * a client is tried on its address list, then on its cookies.
 */
#include "logs/view/visitor_links.h"

#include <algorithm>

#include "logs/classify/ip6_address.h"
#include "logs/classify/ip_address.h"

namespace vondrel::logs {
namespace {

// An all-zero address means the record has none, so it never counts as a shared prefix.
constexpr std::array<uint8_t, 4> kNoAddress{};

}  // namespace

int EqualLeadingParts(const std::array<uint8_t, 4>& a, const std::array<uint8_t, 4>& b) {
  if (a == kNoAddress || b == kNoAddress) return 0;
  int n = 0;
  while (n < 4 && a[n] == b[n]) ++n;
  return n;
}

bool HostIP6(const std::string& host, IP6& ip) {
  // The ':' check first keeps plain IPv4 text and host names from being parsed.
  return host.find(':') != std::string::npos && StrToIP6(host, ip);
}

namespace {

// `v6` tells whether the visitor's host is an IPv6 address, `vip` which.
bool Matches(const store::TNote& note, const TVisitor& v, bool v6, const IP6& vip) {
  if (note.text.empty()) return false;
  // parts is at least 1: a damaged 0 must not make the note match every visitor.
  const int parts = std::clamp<int>(note.parts, 1, 4);
  if (EqualLeadingParts(note.ip, v.ip) >= parts) return true;
  if (!v.host.empty() && v.host == note.host) return true;
  IP6 nip;
  // Only a note without an IPv4 address whose host text is IPv6 is compared by prefix.
  if (v6 && note.ip == kNoAddress && HostIP6(note.host, nip)) {
    // E.g. parts 3 compares the first 64 bits of both addresses.
    const int bits = NoteIP6Bits(static_cast<uint8_t>(parts));
    if (IP6Prefix(nip, bits) == IP6Prefix(vip, bits)) return true;
  }
  return !v.cookie.empty() && v.cookie == note.cookie;
}

}  // namespace

int NoteIP6Bits(uint8_t parts) {
  // Clamping makes a damaged 0 act as 1 (32 bits) and anything above 4 act as 4 (128 bits).
  switch (std::clamp<int>(parts, 1, 4)) {
    case 4: return 128;
    case 3: return 64;
    case 2: return 48;
    default: return 32;
  }
}

bool NoteMatches(const store::TNote& note, const TVisitor& v) {
  IP6 vip;
  const bool v6 = HostIP6(v.host, vip);
  return Matches(note, v, v6, vip);
}

int32_t FindNote(const std::vector<store::TNote>& notes, const TVisitor& v) {
  IP6 vip;
  const bool v6 = HostIP6(v.host, vip);  // once per visitor, not per note
  for (size_t i = 0; i < notes.size(); ++i)
    if (Matches(notes[i], v, v6, vip)) return static_cast<int32_t>(i);
  return -1;
}

ClientLink FindClient(const std::vector<store::TUsers>& users, const TVisitor& v) {
  // An address of 0 is never looked up in the lists.
  const auto ip = static_cast<int32_t>(IPFromBytes(v.ip));
  for (size_t i = 0; i < users.size(); ++i) {
    const store::TUsers& u = users[i];
    if (!u.inUse) continue;
    if (ip != 0 && std::find(u.ips.begin(), u.ips.end(), ip) != u.ips.end())
      return {static_cast<int32_t>(i), false};
    // The address is tried first for each client, so a client matching by both reports cookieMatch
    // false.
    if (!v.cookie.empty() && std::find(u.cookies.begin(), u.cookies.end(), v.cookie) != u.cookies.end())
      return {static_cast<int32_t>(i), true};
  }
  return {};
}

}  // namespace vondrel::logs
