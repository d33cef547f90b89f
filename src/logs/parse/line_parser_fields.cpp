#include "logs/parse/line_parser_fields.h"

#include <string_view>

#include "logs/parse/log_time.h"
#include "util/convert.h"

namespace vondrel::logs {
namespace {

// StrToIntE with a short path for plain digits (the usual status and size).
int32_t Number(std::string_view s, int32_t invalid) {
  if (!s.empty() && s.size() <= 9) {
    int32_t v = 0;
    size_t i = 0;
    for (; i < s.size(); ++i) {
      const unsigned d = static_cast<unsigned char>(s[i]) - '0';
      if (d > 9) break;
      v = v * 10 + static_cast<int32_t>(d);
    }
    if (i == s.size()) return v;
  }
  auto v = util::TryStrToInt(s);
  return v ? *v : invalid;
}

// The client token is an address when it is exactly four parts joined by
// dots, each an integer 0..255 (by the shared integer rules).
bool ClientAddressSlow(std::string_view t, std::array<uint8_t, 4>& out) {
  std::array<uint8_t, 4> ip{};
  int parts = 0;
  size_t start = 0;
  for (;;) {
    if (parts == 4) return false;
    const size_t dot = t.find('.', start);
    const int32_t v = Number(t.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start), -1);
    if (v < 0 || v > 255) return false;
    ip[parts++] = static_cast<uint8_t>(v);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts != 4) return false;
  out = ip;
  return true;
}

}  // namespace

// The same rule in one pass for the usual token of digits and dots; any
// other byte (or a part of more than 9 digits) goes the slow way.
bool ClientAddress(std::string_view token, std::array<uint8_t, 4>& out) {
  std::array<uint8_t, 4> ip{};
  int parts = 0, digits = 0;
  uint32_t value = 0;
  for (const char c : token) {
    const unsigned d = static_cast<unsigned char>(c) - '0';
    if (d <= 9) {
      if (++digits > 9) return ClientAddressSlow(token, out);
      value = value * 10 + d;
    } else if (c == '.') {
      if (digits == 0 || value > 255 || parts == 3) return false;  // empty, too big, or a fifth part
      ip[parts++] = static_cast<uint8_t>(value);
      value = 0;
      digits = 0;
    } else {
      return ClientAddressSlow(token, out);
    }
  }
  if (digits == 0 || value > 255 || parts != 3) return false;
  ip[3] = static_cast<uint8_t>(value);
  out = ip;
  return true;
}

void ReadClientToken(TLoad& r) {
  if (ClientAddress(r.clientHost, r.clientIp)) r.clientHost.clear();
}

int64_t ReadLogSize(std::string_view s) {
  if (s.empty() || s[0] == '-') return 0;
  int64_t v = 0;
  size_t i = 0;
  for (; i < s.size(); ++i) {
    const unsigned d = static_cast<unsigned char>(s[i]) - '0';
    if (d > 9) break;
    v = v * 10 + d;
    if (v > kMaxLogSize) return 0;  // checked at every digit: no overflow
  }
  if (i == s.size()) return v;
  const auto other = util::TryStrToInt(s);
  return other && *other > 0 ? *other : 0;
}

void ResetLoad(TLoad& r) {
  r.time = 0;
  r.clientIp = {};
  r.clientHost.clear();
  r.request.clear();
  r.referer.clear();
  r.userAgent.clear();
  r.status = 0;
  r.size = 0;
  r.consumed = false;
}

void FinishTokenState(int state, TLoad& r, std::string_view token) {
  switch (state) {
    case kTime:
      r.time = StrToDate2L(token);
      break;
    case kStatus:
      if (!token.empty()) r.status = Number(token, 0);
      break;
    case kSize:
      r.size = ReadLogSize(token);
      break;
    default:
      break;
  }
}


}  // namespace vondrel::logs
