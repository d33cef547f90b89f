/*
 * Converts IPv4 addresses to and from dotted text, where the text may be partial, and appends new
 * entries to a client's address and cookie lists. StrToIP reads the text left by
 * util::DeleteSEChar number by number. StrToIPU builds on it and accepts only full non-zero
 * addresses. IPToStr writes the numbers it is asked for and fills the rest with dashes.
 */
#include "logs/classify/ip_address.h"

#include <algorithm>

#include "util/text.h"

namespace vondrel::logs {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string IPToStr(IP ip, int parts) {
  // Out-of-range counts are clamped, so 9 writes all four numbers.
  parts = std::clamp(parts, 0, 4);
  std::string s;
  s.reserve(15);
  for (int i = 0; i < 4; ++i) {
    if (i < parts) {
      if (i > 0) s += '.';
      s += std::to_string(IPByte(ip, i));
    } else {
      // A missing number is ".---" even in the first position, so 0 parts gives
      // ".---.---.---.---".
      s += ".---";
    }
  }
  return s;
}

std::string IPToStr2(IP ip, int parts, std::string_view host) {
  // 0 stands for no address, and the host text is shown instead.
  return ip != 0 ? IPToStr(ip, parts) : std::string(host);
}

ParsedIP StrToIP(std::string_view raw) {
  const std::string text = util::DeleteSEChar(raw);
  size_t p = 0;
  ParsedIP r;
  while (r.parts < 4) {
    size_t start = p;
    uint32_t value = 0;
    while (p < text.size() && IsDigit(text[p])) {
      // Saturating at 256 keeps long digit runs from overflowing: "99999999999" stays 256 and is
      // refused by the next check.
      value = std::min<uint32_t>(value * 10 + uint32_t(text[p] - '0'), 256);  // saturate: > 255 is bad
      ++p;
    }
    // An empty or too large number ends the reading, and the numbers read so far are kept.
    if (p == start || value > 255) break;
    // Number k goes into byte k, lowest first, matching MakeIP.
    r.ip |= value << (8 * r.parts);
    ++r.parts;
    if (p >= text.size()) break;
    // Any single non-digit is skipped as a separator. Two in a row leave an empty part, so "1..2"
    // stops after 1.
    ++p;  // the separator
  }
  return r;
}

bool StrToIPU(std::vector<int32_t>& ips, std::string_view text) {
  ParsedIP a = StrToIP(text);
  if (a.parts != 4 || a.ip == 0) return false;
  // The list keeps the same 32 bits as int32.
  auto v = static_cast<int32_t>(a.ip);
  // A linear search: a duplicate returns false and leaves the list as it was.
  if (std::find(ips.begin(), ips.end(), v) != ips.end()) return false;
  ips.push_back(v);
  return true;
}

bool StrToCookieU(std::vector<std::string>& cookies, std::string_view text) {
  if (text.empty()) return false;
  // Compares exactly, so "abc" and "ABC" are different cookies.
  if (std::find(cookies.begin(), cookies.end(), text) != cookies.end()) return false;
  cookies.emplace_back(text);
  return true;
}

}  // namespace vondrel::logs
