/*
 * Maps addresses and texts to country numbers by binary search over the sorted, non-overlapping
 * ranges of a CountryTable, and maps numbers back to shown names. HostToCountry and StrToCountry
 * choose the IPv4 or the IPv6 search from what they are given, and IP6ToCountry sends IPv4-mapped
 * addresses to the IPv4 ranges. Every function only reads the table.
 */
#include "logs/classify/country.h"

#include <algorithm>

namespace vondrel::logs {

uint8_t IPToCountry(const CountryTable& table, IP ip) {
  const std::vector<TCountry>& r = table.ranges;
  if (ip == 0 || r.empty()) return kUnknownCountry;
  uint32_t n = IPNumeric(ip);
  // Rejecting addresses outside the whole table here lets the search below assume that n lies
  // between the first start and the last end.
  if (n < r.front().from || n > r.back().to) return kUnknownCountry;
  size_t lo = 0, hi = r.size() - 1;
  // The loop narrows [lo, hi] until the two are neighbours, moving lo only past ranges that end
  // below n, so hi ends as the first range that can hold n. Example: ranges [1,2] and [5,9] with
  // n=4 give lo=0 and hi=1 at once; 4 is below 5 and above 2, so the gap gives 255.
  while (hi - lo > 1) {
    size_t mid = lo + (hi - lo) / 2;
    if (r[mid].to < n) lo = mid; else hi = mid;
  }
  if (n >= r[hi].from) return r[hi].country;
  return n <= r[lo].to ? r[lo].country : kUnknownCountry;
}

uint8_t IP6ToCountry(const CountryTable& table, const IP6& ip) {
  const IP v4 = IP6MappedIPv4(ip);
  if (v4 != 0) return IPToCountry(table, v4);
  const std::vector<TCountry6>& r = table.ranges6;
  // The same search as IPToCountry, but comparing IP6 values; the bounds check also covers an
  // empty list before r.front() is touched.
  if (r.empty() || ip < r.front().from || ip > r.back().to) return kUnknownCountry;
  size_t lo = 0, hi = r.size() - 1;
  while (hi - lo > 1) {
    size_t mid = lo + (hi - lo) / 2;
    if (r[mid].to < ip) lo = mid; else hi = mid;
  }
  if (ip >= r[hi].from) return r[hi].country;
  return ip <= r[lo].to ? r[lo].country : kUnknownCountry;
}

uint8_t HostToCountry(const CountryTable& table, IP ip, std::string_view host) {
  if (ip != 0) return IPToCountry(table, ip);
  IP6 ip6;
  if (host.find(':') == std::string_view::npos || !StrToIP6(host, ip6)) return kUnknownCountry;
  return IP6ToCountry(table, ip6);
}

uint8_t StrToCountry(const CountryTable& table, std::string_view text) {
  // IPv6 first: StrToIP would read "1:2:3:4::" as 1.2.3.4.
  IP6 ip6;
  if (StrToIP6(text, ip6)) return IP6ToCountry(table, ip6);
  ParsedIP a = StrToIP(text);
  if (a.parts == 4) return IPToCountry(table, a.ip);
  // Only the first 255 countries are searched, because returning index 255 would be read as
  // unknown.
  size_t n = std::min<size_t>(table.countries.size(), kUnknownCountry);
  for (size_t i = 0; i < n; ++i) {
    const TCountryD& c = table.countries[i];
    if (c.code == text || c.code3 == text || c.fullName == text || c.name == text)
      return static_cast<uint8_t>(i);
  }
  return kUnknownCountry;
}

const std::string& CountryName(const CountryTable& table, uint8_t country) {
  static const std::string none;
  if (country == kUnknownCountry || country >= table.countries.size()) return none;
  return table.countries[country].name;
}

std::vector<std::string> CountryNames(const CountryTable& table) {
  std::vector<std::string> names;
  names.reserve(table.countries.size());
  for (const TCountryD& c : table.countries) names.push_back(c.name);
  return names;
}

}  // namespace vondrel::logs
