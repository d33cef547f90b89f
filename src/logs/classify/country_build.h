// Building "country.dat" from the two public text tables:
// "country-name.txt" (one header line, then ";"-separated columns: 2 name,
// 4 full name, 7 two-letter code, 8 second code; double quotes dropped) and
// "ip-to-country.csv" (per line double-quoted fields: from, to in numeric
// form, two-letter code; further fields ignored), and "country6.dat" from
// "ip6-to-country.csv" (the same, with IPv6 addresses as text) when the
// folder has that file.
// Any thread; touches only the files named.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "logs/classify/country.h"

namespace vondrel::logs {

// The countries of a country-name text: sorted by code, those without a code
// dropped, at most 256 kept.
std::vector<TCountryD> ParseCountryNames(std::string_view text);

// Reads the range lines of an ip-to-country text into `ranges`, codes looked
// up in the sorted `countries` (not found: 255). Blank lines are skipped.
// Returns "" or an error naming the line: a bad number, from above to, or a
// range that does not start above the previous one's end (the lookup needs
// sorted, non-overlapping ranges).
std::string ParseIpToCountry(std::string_view text, const std::vector<TCountryD>& countries,
                             std::vector<TCountry>& ranges);

// The same for an ip6-to-country text: from and to are IPv6 address texts.
std::string ParseIp6ToCountry(std::string_view text, const std::vector<TCountryD>& countries,
                              std::vector<TCountry6>& ranges);

struct CountryBuild {
  std::string error;  // "" on success
  size_t countries = 0;
  size_t ranges = 0;
  size_t ranges6 = 0;
  bool built6 = false;  // country6.dat was written
};
// Reads "country-name.txt" and "ip-to-country.csv" from `inputFolder` and
// writes `outputPath` whole (a failed build leaves an existing file as it
// was). Errors: an input that cannot be read (with the system's reason), a
// bad range line, no country with a code, an output that cannot be written.
// When the folder also holds "ip6-to-country.csv", writes "country6.dat"
// beside `outputPath` the same way, with the same errors.
CountryBuild BuildCountryDat(const std::string& inputFolder, const std::string& outputPath);

}  // namespace vondrel::logs
