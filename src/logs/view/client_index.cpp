/*
 * Builds two hash maps from the client table: each address to a client index and each cookie to a
 * client index. For each key, only the first client in table order that is in use and has that key
 * is kept. Zero addresses and empty cookies are never stored. Find does at most one look-up in
 * each map and picks the client with the lower index, so the result matches a walk over every
 * client.
 */
#include "logs/view/client_index.h"

#include "logs/classify/ip_address.h"

namespace vondrel::logs {

void ClientIndex::Build(const std::vector<store::TUsers>& users) {
  byIp_.clear();
  byCookie_.clear();
  size_t ips = 0, cookies = 0;
  for (const store::TUsers& u : users)
    if (u.inUse) {
      ips += u.ips.size();
      cookies += u.cookies.size();
    }
  // Reserves for the total key count of the clients in use. This is an upper bound, because shared
  // keys collapse to one entry.
  byIp_.reserve(ips);
  byCookie_.reserve(cookies);
  // try_emplace keeps the first client of each key.
  for (size_t i = 0; i < users.size(); ++i) {
    const store::TUsers& u = users[i];
    if (!u.inUse) continue;
    const auto client = static_cast<int32_t>(i);
    for (int32_t ip : u.ips)
      if (ip != 0) byIp_.try_emplace(ip, client);
    for (const std::string& cookie : u.cookies)
      if (!cookie.empty()) byCookie_.try_emplace(cookie, client);
  }
}

ClientLink ClientIndex::Find(const TVisitor& v) const {
  int32_t byIp = -1, byCookie = -1;
  // An address of 0 means the visitor has none, so it is not looked up.
  if (const auto ip = static_cast<int32_t>(IPFromBytes(v.ip)); ip != 0)
    if (const auto it = byIp_.find(ip); it != byIp_.end()) byIp = it->second;
  if (!v.cookie.empty())
    if (const auto it = byCookie_.find(std::string_view(v.cookie)); it != byCookie_.end()) byCookie = it->second;
  // A client is asked for its address before its cookie.
  if (byIp >= 0 && (byCookie < 0 || byIp <= byCookie)) return {byIp, false};
  if (byCookie >= 0) return {byCookie, true};
  // The default link; the tests expect client -1 and cookieMatch false here.
  return {};
}

}  // namespace vondrel::logs
