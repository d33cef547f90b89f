/*
 * Reads IPv6 text into a 128-bit IP6 value and writes it back in the short standard form, and also
 * cuts addresses to prefixes and detects IPv4-mapped addresses. StrToIP6 trims blanks, brackets
 * and a zone, splits at the one "::" and reads each side with Groups, which uses HexDigit and
 * DottedTail. It then right-aligns the groups after the gap into eight slots. IP6ToStr reads slots
 * back with Group, picks the longest zero run for "::" and writes each group with AppendHex.
 * Mapped addresses are sent through IP6MappedIPv4 and the IPv4 IPToStr, and IP6PrefixToStr
 * combines IP6Prefix with IP6ToStr.
 */
#include "logs/classify/ip6_address.h"

namespace vondrel::logs {
namespace {

// Returns -1 for any character outside 0-9, a-f and A-F, and Groups refuses the group on that
// value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A dotted IPv4 tail: exactly four decimal numbers 0..255 and nothing else.
bool DottedTail(std::string_view s, uint16_t& high, uint16_t& low) {
  uint32_t v = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (s.empty() || s.front() != '.') return false;
      s.remove_prefix(1);
    }
    size_t digits = 0;
    uint32_t n = 0;
    // Caps each number at three digits, so "1234" stops after "123" and is then refused because
    // the next character is neither "." nor the end.
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9' && digits < 3) {
      n = n * 10 + uint32_t(s[digits] - '0');
      ++digits;
    }
    if (digits == 0 || n > 255) return false;
    s.remove_prefix(digits);
    v = v << 8 | n;
  }
  if (!s.empty()) return false;
  high = static_cast<uint16_t>(v >> 16);
  low = static_cast<uint16_t>(v);
  return true;
}

// Reads ":"-separated groups (a dotted tail allowed last when `tail`) into
// `groups`; false on a bad group or more than `max` groups.
bool Groups(std::string_view s, bool tail, uint16_t* groups, int& count, int max) {
  count = 0;
  // An empty side of "::" has no groups: in "::1" the part before the gap is empty.
  if (s.empty()) return true;
  while (true) {
    const size_t colon = s.find(':');
    const std::string_view g = s.substr(0, colon);
    // A dotted tail is only tried on the last group and only when `tail` is set. It fills two
    // slots, so it needs room for two.
    if (colon == std::string_view::npos && tail && g.find('.') != std::string_view::npos) {
      if (count + 2 > max || !DottedTail(g, groups[count], groups[count + 1])) return false;
      count += 2;
      return true;
    }
    // An empty group refuses a stray colon: ":1:2:3:4:5:6:7" fails on its first group and ":::"
    // fails on the "after" side ":".
    if (g.empty() || g.size() > 4 || count + 1 > max) return false;
    uint16_t v = 0;
    for (char c : g) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      // At most four hex digits, so the value fits 16 bits without loss.
      v = static_cast<uint16_t>(v << 4 | d);
    }
    groups[count++] = v;
    if (colon == std::string_view::npos) return true;
    s.remove_prefix(colon + 1);
  }
}

uint16_t Group(const IP6& ip, int i) {
  // Groups 0..3 live in hi and 4..7 in lo, first group in the top 16 bits. For i = 5, i & 3 = 1
  // and the shift is 32.
  const uint64_t half = i < 4 ? ip.hi : ip.lo;
  return static_cast<uint16_t>(half >> (16 * (3 - (i & 3))));
}

void AppendHex(std::string& out, uint16_t v) {
  static const char kHex[] = "0123456789abcdef";
  bool started = false;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const int d = v >> shift & 15;
    // Leading zero digits are skipped, but the last digit is always written: 0x0db8 gives "db8"
    // and 0 gives "0".
    if (d != 0 || started || shift == 0) {
      out += kHex[d];
      started = true;
    }
  }
}

}  // namespace

bool StrToIP6(std::string_view s, IP6& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // Brackets are stripped after the blanks, so " [2001:db8::1] " is read.
  if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
  const size_t zone = s.find('%');
  if (zone != std::string_view::npos) {
    // A "%" with no zone after it is refused; otherwise the zone is dropped unread.
    if (zone + 1 == s.size()) return false;
    s = s.substr(0, zone);
  }
  // Texts without a colon or outside 2..45 characters are refused before any group is read.
  if (s.size() < 2 || s.size() > 45 || s.find(':') == std::string_view::npos) return false;
  uint16_t left[8], right[8];
  int nLeft = 0, nRight = 0;
  const size_t gap = s.find("::");
  if (gap == std::string_view::npos) {
    // Without "::" the text must give exactly eight groups, counting a dotted tail as two.
    if (!Groups(s, true, left, nLeft, 8) || nLeft != 8) return false;
  } else {
    const std::string_view before = s.substr(0, gap);
    const std::string_view after = s.substr(gap + 2);
    // A second "::" anywhere after the first is refused.
    if (after.find("::") != std::string_view::npos) return false;
    // Only the right side may end in a dotted tail. Each side holds at most seven groups, so
    // "1:2:3:4:5:6:7:8::" fails on its left side.
    if (!Groups(before, false, left, nLeft, 7) || !Groups(after, true, right, nRight, 7)) return false;
    // "::" must stand for at least one zero group: "1:2:3:4:5:6:7::" gives 7 + 0 groups and reads
    // as 1:2:3:4:5:6:7:0.
    if (nLeft + nRight > 7) return false;
  }
  uint16_t g[8] = {};
  for (int i = 0; i < nLeft; ++i) g[i] = left[i];
  // The right-side groups are aligned to the end, and the slots between stay 0.
  for (int i = 0; i < nRight; ++i) g[8 - nRight + i] = right[i];
  IP6 ip;
  // The first group is most significant, so the defaulted <=> on (hi, lo) orders addresses as
  // 128-bit numbers.
  for (int i = 0; i < 4; ++i) ip.hi = ip.hi << 16 | g[i];
  for (int i = 4; i < 8; ++i) ip.lo = ip.lo << 16 | g[i];
  // out is written only here, so every refusal above leaves it untouched.
  out = ip;
  return true;
}

std::string IP6ToStr(const IP6& ip) {
  const IP v4 = IP6MappedIPv4(ip);
  if (v4 != 0) return "::ffff:" + IPToStr(v4, 4);
  // The longest run of at least two zero groups, the first of equal ones.
  int bestAt = -1, bestLen = 1;
  for (int i = 0; i < 8;) {
    if (Group(ip, i) != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && Group(ip, j) == 0) ++j;
    if (j - i > bestLen) {
      bestAt = i;
      bestLen = j - i;
    }
    i = j;
  }
  std::string out;
  // 39 characters is eight groups of four hex digits plus seven colons.
  out.reserve(39);
  for (int i = 0; i < 8; ++i) {
    if (i == bestAt) {
      out += "::";
      // Jumps to the last group of the run. The next group sees "::" already at the end and adds
      // no colon.
      i += bestLen - 1;
      continue;
    }
    // A colon goes only between groups, never at the start or right after "::".
    if (!out.empty() && out.back() != ':') out += ':';
    AppendHex(out, Group(ip, i));
  }
  return out;
}

IP6 IP6Prefix(const IP6& ip, int bits) {
  bits = bits < 0 ? 0 : bits > 128 ? 128 : bits;
  IP6 p = ip;
  if (bits <= 64) {
    p.lo = 0;
    // Shifting a 64-bit value by 64 is undefined, so 0 and 64 bits are handled apart. For 48 bits
    // the mask keeps the top 48 bits of hi.
    p.hi = bits == 0 ? 0 : bits == 64 ? ip.hi : ip.hi & ~(~uint64_t{0} >> bits);
  } else if (bits < 128) {
    // For 91 bits, lo keeps its top 27 bits: group 4 whole and the top 11 bits of 0x0027, giving
    // 0x0020. At 128, p stays the whole address.
    p.lo = ip.lo & ~(~uint64_t{0} >> (bits - 64));
  }
  return p;
}

std::string IP6PrefixToStr(const IP6& ip, int bits) {
  bits = bits < 0 ? 0 : bits > 128 ? 128 : bits;
  std::string text = IP6ToStr(IP6Prefix(ip, bits));
  // The "/bits" suffix is left off for a full 128-bit prefix.
  if (bits < 128) text += "/" + std::to_string(bits);
  return text;
}

IP IP6MappedIPv4(const IP6& ip) {
  // Mapped means hi is zero and the upper 32 bits of lo are exactly 0xFFFF, as in ::ffff:a.b.c.d.
  if (ip.hi != 0 || (ip.lo >> 32) != 0xFFFF) return 0;
  const auto n = static_cast<uint32_t>(ip.lo);
  // The low 32 bits hold the first number most significant, so IPFromNumeric turns them into the
  // IP byte layout.
  return IPFromNumeric(n);
}

}  // namespace vondrel::logs
