// The country list and the address-range table, and lookups in them.
// The tables are owned by the caller (the workspace); lookups only read them
// and may run on any thread while nobody loads a new table.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logs/classify/ip6_address.h"
#include "logs/classify/ip_address.h"

namespace vondrel::logs {

// Country number 255: unknown; 0..254 index the country list.
constexpr uint8_t kUnknownCountry = 255;

// One country.
struct TCountryD {
  std::string code;      // two-letter code used by the range table
  std::string code3;     // second (three-letter) code
  std::string fullName;
  std::string name;      // the name shown
};

// One address range, both ends inclusive, in numeric form (IPNumeric).
struct TCountry {
  uint32_t from = 0;
  uint32_t to = 0;
  uint8_t country = kUnknownCountry;
};

// One IPv6 address range, both ends inclusive.
struct TCountry6 {
  IP6 from;
  IP6 to;
  uint8_t country = kUnknownCountry;
};

struct CountryTable {
  std::vector<TCountryD> countries;  // sorted by code, at most 256
  std::vector<TCountry> ranges;      // ascending by from, not overlapping
  std::vector<TCountry6> ranges6;    // IPv6 (country6.dat): the same order
};

// The country of an address; 255 for 0.0.0.0, outside the table or in a gap.
// A damaged (unsorted) table gives wrong answers but never reads out of bounds.
uint8_t IPToCountry(const CountryTable& table, IP ip);

// The country of an IPv6 address, found as IPToCountry finds it; an
// IPv4-mapped address (::ffff:a.b.c.d) is looked up among the IPv4 ranges.
uint8_t IP6ToCountry(const CountryTable& table, const IP6& ip);

// The country of a client as the log keeps it: its IPv4 address, else its
// host text read as an IPv6 address; 255 for a host name or no address.
uint8_t HostToCountry(const CountryTable& table, IP ip, std::string_view host);

// For a full dotted or an IPv6 address its country; otherwise the first country one of
// whose four texts equals the text; 255 when none.
uint8_t StrToCountry(const CountryTable& table, std::string_view text);

// The shown name of a country number; empty for 255 or a number beyond the list.
const std::string& CountryName(const CountryTable& table, uint8_t country);
// The shown names in country order: the list that filters and client forms offer.
std::vector<std::string> CountryNames(const CountryTable& table);

}  // namespace vondrel::logs
