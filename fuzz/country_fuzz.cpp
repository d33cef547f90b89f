// Arbitrary bytes as "country.dat" and "country6.dat", as the text tables of
// the build, and as an IPv6 address text.
// Checks, besides memory safety, that whatever the build accepts writes a
// file that reads back whole and that lookups stay inside the tables.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logs/classify/country.h"
#include "logs/classify/country_build.h"
#include "logs/classify/country_file.h"

using namespace vondrel::logs;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void Lookups(const CountryTable& t, std::string_view text) {
  for (IP ip : {IP(0), MakeIP(1, 2, 3, 4), MakeIP(255, 255, 255, 255), IP(0x80808080)}) {
    uint8_t c = IPToCountry(t, ip);
    Check(c == kUnknownCountry || c < t.countries.size());
  }
  if (!t.ranges.empty()) {
    IPToCountry(t, IPFromNumeric(t.ranges.front().from));
    IPToCountry(t, IPFromNumeric(t.ranges.back().to));
  }
  uint8_t c = StrToCountry(t, text.substr(0, 64));
  Check(c == kUnknownCountry || c < t.countries.size());
  c = HostToCountry(t, 0, text.substr(0, 64));
  Check(c == kUnknownCountry || c < t.countries.size());
  for (const IP6& ip : {IP6{}, IP6{~0ull, ~0ull}, IP6{0x20010db800000000ull, 1}}) {
    c = IP6ToCountry(t, ip);
    Check(c == kUnknownCountry || c < t.countries.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);

  // As a country file.
  CountryTable t;
  ParseCountryDat(in, size > 0 && data[0] & 1, t);
  for (const TCountry& r : t.ranges) Check(r.country == kUnknownCountry || r.country < t.countries.size());
  ParseCountry6Dat(in, t);
  for (const TCountry6& r : t.ranges6) Check(r.country == kUnknownCountry || r.country < t.countries.size());
  Lookups(t, in);

  // As an IPv6 address: what reads writes a text that reads back the same.
  IP6 ip;
  if (StrToIP6(in, ip)) {
    IP6 again;
    Check(StrToIP6(IP6ToStr(ip), again) && again == ip);
    Check(IP6ToStr(ip).size() <= 45);
  }

  // As the two text tables, split at the first NUL byte.
  size_t cut = in.find('\0');
  std::string_view names = in.substr(0, cut);
  std::string_view csv = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 1);
  CountryTable built;
  built.countries = ParseCountryNames(names);
  Check(built.countries.size() <= 256);
  if (!ParseIpToCountry(csv, built.countries, built.ranges).empty()) {
    Check(built.ranges.empty());
    return 0;
  }
  for (size_t i = 1; i < built.ranges.size(); ++i) Check(built.ranges[i].from > built.ranges[i - 1].to);
  Lookups(built, csv);
  if (built.countries.empty()) return 0;
  CountryTable back;
  Check(ParseCountryDat(EncodeCountryDat(built), false, back) == CountryFile::Loaded);
  Check(back.countries.size() == built.countries.size() && back.ranges.size() == built.ranges.size());
  if (ParseIp6ToCountry(csv, built.countries, built.ranges6).empty()) {
    for (size_t i = 1; i < built.ranges6.size(); ++i) Check(built.ranges6[i].from > built.ranges6[i - 1].to);
    Check(ParseCountry6Dat(EncodeCountry6Dat(built), back) == CountryFile::Loaded);
    Check(back.ranges6.size() == built.ranges6.size());
  }
  return 0;
}
