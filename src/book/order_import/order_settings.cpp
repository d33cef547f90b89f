/*
 * Fills the sender addresses of the named sources from a settings lookup, and finds a country's
 * table index from a text that must equal one of its four names exactly.
 */
#include "book/order_import/order_settings.h"

namespace vondrel::book {

std::string SenderSettingName(const std::string& sourceName, int which) {
  return sourceName + "Sender" + std::to_string(which);
}

void SetOrderSenders(OrderSourceDefs& sources, const std::function<std::string(const std::string&)>& value) {
  // An empty function leaves every source untouched.
  if (!value) return;
  for (int k = 3; k <= kOrderSourceCount; ++k) {
    TParseOrderD& d = sources[static_cast<size_t>(k)];
    d.sender1 = value(SenderSettingName(d.name, 1));
    d.sender2 = value(SenderSettingName(d.name, 2));
  }
}

uint8_t CountryOfText(const logs::CountryTable& table, std::string_view text) {
  if (text.empty()) return logs::kUnknownCountry;
  // The bound keeps each returned index below kUnknownCountry, the "none" value, so a found
  // country never reads as unknown.
  for (size_t i = 0; i < table.countries.size() && i < logs::kUnknownCountry; ++i) {
    const logs::TCountryD& c = table.countries[i];
    // The comparison is exact and case-sensitive.
    if (c.code == text || c.code3 == text || c.name == text || c.fullName == text) return static_cast<uint8_t>(i);
  }
  return logs::kUnknownCountry;
}

}  // namespace vondrel::book
