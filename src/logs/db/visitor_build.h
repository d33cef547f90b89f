// Steps of building one visitor from parsed lines that do not depend on how
// the lines are found: the hit's time offset, the caps, the effects of its
// requests (cookie, counted), and finishing it. Any thread, one visitor per
// call.
#pragma once
#include <string_view>

#include "logs/classify/classify_visitor.h"
#include "logs/db/classify_cache.h"
#include "logs/parse/log_file.h"
#include "logs/db/visitor.h"

namespace vondrel::logs {

// A visitor groups the hits of a client within this many days.
inline constexpr double kVisitorWindow = 0.21;

// Gives up the rare long texts of a written visitor's entries, so that a
// visitor kept for its buffers does not keep them at their largest.
void TrimEntries(TVisitor& v);

// The cookie a request carries, empty when it is no "GET /Cookie_" request:
// without ".php" the text from its 13th character up to its last 9; with it
// the text between "?" and the next "=".
std::string_view CookieOfRequest(std::string_view request);

// Effects of the visitor's requests, in their order, once they are all
// collected: each one's extension and file type as Load2IP derives them;
// the last cookie request sets the cookie, and a page request counts a
// visitor not counted yet. Part of both ways of finishing, so that the
// grouping never reads a request past its first bytes.
void DeriveRequestTypes(TVisitor& v);

// The hit of line in a visitor that starts at firstTime, with the given
// 1-based numbers.
TVisitorHit HitOf(const TLoad& line, double firstTime, uint8_t referer, uint8_t userAgent,
                  uint16_t request);

// True when v (a TVisitor or a visitor being built) has reached a cap (255
// referers or user agents, 500 requests, 1000 hits) and takes no more lines.
template <typename Visitor>
bool VisitorFull(const Visitor& v) {
  return v.referers.size() >= kVisitorReferersMax || v.userAgents.size() >= kVisitorUserAgentsMax ||
         v.requests.size() >= kVisitorRequestsMax || v.hits.size() >= kVisitorHitsMax;
}

// After collecting: drops the closing quote of each user agent, applies the
// no-robot counter, sets the duration, runs Load2IP and sets firstRow to
// rowCount.
void FinishVisitor(TVisitor& v, bool noRobotCounter, const Load2IPOptions& options);

// FinishVisitor for what a month file takes from a visitor, with each
// distinct referer and user agent classified once (cache): the no-robot
// counter, the duration, per request its extension, file type and non-GET
// flag, per referer its engine, rowCount and firstRow, all as FinishVisitor
// sets them. The display lists (pages, referer sites), the referers' phrase
// and host and the user agents' names are left empty, the requests' page
// paths as they are (empty for visitors of the fast grouper): the month file
// holds none of them, the month writer takes a page path from its request,
// and Load2IP derives them where a visitor is shown.
void FinishVisitorForMonth(TVisitor& v, bool noRobotCounter, const Load2IPOptions& options,
                           ClassifyCache& cache);

}  // namespace vondrel::logs
