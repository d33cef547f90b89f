/*
 * A visitor matches a search query in one of two ways, chosen by the query's addressParts. A
 * positive count compares only the leading address numbers through AddressBegins; otherwise the
 * query text is looked for with ContainsLower in the host, the requests, the referers and the user
 * agents, and the first hit ends the search.
 */
#include "logs/view/log_search_match.h"

#include "util/cp1251.h"

namespace vondrel::logs {

bool ContainsLower(std::string_view haystack, std::string_view lowerNeedle) {
  if (lowerNeedle.empty()) return true;
  if (haystack.size() < lowerNeedle.size()) return false;
  // The size check above keeps this subtraction from wrapping. For haystack "ABC" and needle "bc",
  // last is 1: the loop tries start 0, then start 1, which matches after lowering.
  const size_t last = haystack.size() - lowerNeedle.size();
  for (size_t i = 0; i <= last; ++i) {
    size_t k = 0;
    while (k < lowerNeedle.size() && util::LowerCp1251(haystack[i + k]) == lowerNeedle[k]) ++k;
    if (k == lowerNeedle.size()) return true;
  }
  return false;
}

bool AddressBegins(const std::array<uint8_t, 4>& ip, uint32_t numeric, int parts) {
  if (parts < 1 || ip == std::array<uint8_t, 4>{}) return false;
  for (int i = 0; i < parts && i < 4; ++i)
    if (ip[i] != static_cast<uint8_t>(numeric >> (24 - 8 * i))) return false;
  return true;
}

bool VisitorMatchesQuery(const views::SearchQuery& q, const TVisitor& v) {
  // Once an address part count is set, the text is ignored, so the visitor's host and requests are
  // never scanned.
  if (q.addressParts >= 1) return AddressBegins(v.ip, q.address, q.addressParts);
  const std::string_view t = q.text;
  if (t.empty()) return false;
  if (ContainsLower(v.host, t)) return true;
  for (const TVisitorRequest& r : v.requests)
    if (ContainsLower(r.text, t)) return true;
  for (const TVisitorReferer& r : v.referers)
    if (ContainsLower(r.text, t) || ContainsLower(r.host, t)) return true;
  for (const TVisitorUserAgent& u : v.userAgents)
    if (ContainsLower(u.text, t) || ContainsLower(u.robot, t) || ContainsLower(u.system, t) ||
        ContainsLower(u.browser, t))
      return true;
  return false;
}

}  // namespace vondrel::logs
