// IPv4 addresses as 4-byte values and their dotted text, full or partial.
// Pure functions; any thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::logs {

// An IPv4 address whose little-endian bytes are the numbers in dotted-text
// order: byte 0 (lowest) is the first number. 0 (0.0.0.0) means no address.
// Stored as this 4-byte value (the int32 of a client's address list).
using IP = uint32_t;

constexpr IP MakeIP(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return IP(a) | IP(b) << 8 | IP(c) << 16 | IP(d) << 24;
}
// Number i (0..3) of the dotted text.
constexpr uint8_t IPByte(IP ip, int i) { return uint8_t(ip >> (8 * i)); }
// The numeric form that orders addresses: the first number most significant.
constexpr uint32_t IPNumeric(IP ip) {
  return ip << 24 | (ip & 0xFF00) << 8 | (ip >> 8 & 0xFF00) | ip >> 24;
}
constexpr IP IPFromNumeric(uint32_t n) { return IPNumeric(n); }
// The same address as 4 bytes in dotted-text order, and back.
constexpr IP IPFromBytes(const std::array<uint8_t, 4>& b) { return MakeIP(b[0], b[1], b[2], b[3]); }
constexpr std::array<uint8_t, 4> IPBytes(IP ip) {
  return {IPByte(ip, 0), IPByte(ip, 1), IPByte(ip, 2), IPByte(ip, 3)};
}

// The first `parts` numbers joined by "."; each missing number is ".---":
// IPToStr(212.107.1.2, 2) == "212.107.---.---". parts is clamped to 0..4.
std::string IPToStr(IP ip, int parts);
// IPToStr(ip, parts) when ip is not 0, else host.
std::string IPToStr2(IP ip, int parts, std::string_view host);

struct ParsedIP {
  IP ip = 0;
  int parts = 0;  // numbers read, 0..4; the bytes not read are 0
};
// Reads a full or partial dotted address: edge filler trimmed, split at every
// non-digit, numbers 0..255 taken in order until an empty or bad one or four.
ParsedIP StrToIP(std::string_view text);

// Adds a full address (four numbers, not 0.0.0.0) to a client's address
// list unless present. Returns true when it was added.
bool StrToIPU(std::vector<int32_t>& ips, std::string_view text);
// Adds a non-empty cookie to a client's cookie list unless present.
// Returns true when it was added.
bool StrToCookieU(std::vector<std::string>& cookies, std::string_view text);

}  // namespace vondrel::logs
