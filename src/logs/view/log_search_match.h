// The log's rule of the common search: whether one visitor matches a
// search text. Pure; any thread.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "logs/db/visitor.h"
#include "views/search_target.h"

namespace vondrel::logs {

// Whether `haystack` contains `lowerNeedle` (already lower case), comparing
// cp1251 letters without case. Allocates nothing.
bool ContainsLower(std::string_view haystack, std::string_view lowerNeedle);

// Whether the first `parts` numbers of ip equal those of `numeric` (an
// address with its first number highest). False for 0.0.0.0 or parts < 1.
bool AddressBegins(const std::array<uint8_t, 4>& ip, uint32_t numeric, int parts);

// A text that reads as an address of n >= 1 numbers matches a visitor whose
// address begins with them (only the address is needed then); any other
// non-empty text matches when it occurs in the host, a request, a referer's
// text or host, or a user agent's text or robot, system or browser name
// (Load2IP must have run). An empty text matches nothing.
bool VisitorMatchesQuery(const views::SearchQuery& query, const TVisitor& v);

}  // namespace vondrel::logs
