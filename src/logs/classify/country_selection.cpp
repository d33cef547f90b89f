/*
 * Builds one selection entry per country in list order, pairing code and shown name with key -1.
 */
#include "logs/classify/country_selection.h"

namespace vondrel::logs {

std::vector<views::SelectionSource> CountrySources(const CountryTable& table) {
  std::vector<views::SelectionSource> out;
  out.reserve(table.countries.size());
  for (const TCountryD& c : table.countries) out.push_back({c.code, c.name, -1});
  return out;
}

}  // namespace vondrel::logs
