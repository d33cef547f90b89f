// Steps of building one visitor from parsed lines that do not depend on how
// the lines are found: starting it, the effects of a new request (cookie,
// counted), the hit's time offset, and finishing it. Any thread, one visitor
// per call.
#pragma once
#include <string_view>

#include "logs/classify/classify_visitor.h"
#include "logs/db/classify_cache.h"
#include "logs/parse/log_file.h"
#include "logs/db/visitor.h"

namespace vondrel::logs {

// A visitor groups the hits of a client within this many days.
inline constexpr double kVisitorWindow = 0.21;

// List entries of earlier visitors, kept for their string buffers so that
// building visitors allocates nothing once they have grown. A visitor's list
// is given back whole (not entry by entry); entries are taken from the last
// list given back, and a list taken empty is kept for its room.
template <typename T>
struct SpareList {
  std::vector<std::vector<T>> full;   // lists given back, each with entries
  std::vector<std::vector<T>> empty;  // lists taken empty
  size_t entries = 0;                 // in full
};

struct VisitorSpares {
  SpareList<TVisitorRequest> requests;
  SpareList<TVisitorReferer> referers;
  SpareList<TVisitorUserAgent> userAgents;
};

// Resets v to a visitor that starts with line's client and time; counted
// starts false with the smart counter, true otherwise. The entries of its
// lists go to spares when given, as they are (see TrimEntries). The derived
// lists are left for Load2IP.
void StartVisitor(TVisitor& v, const TLoad& line, bool smartCounter,
                  VisitorSpares* spares = nullptr);

// Gives up the rare long texts of a written visitor's entries, so that the
// spares StartVisitor keeps of them stay small. Done by the thread that used
// the visitor last, while its entries are still in that core's cache.
void TrimEntries(TVisitor& v);

// Appends an entry to list, taken from spare when it has one (its fields
// hold an earlier visitor's values). Defined for the three list entries.
template <typename T>
T& AddEntry(std::vector<T>& list, SpareList<T>& spare);

// True when the line belongs to the visitor's client: the same ip when the
// visitor has one, else the same host text.
inline bool SameClient(const TVisitor& v, const TLoad& line) {
  const bool noIp = v.ip[0] == 0 && v.ip[1] == 0 && v.ip[2] == 0 && v.ip[3] == 0;
  return noIp ? line.clientHost == v.host : line.clientIp == v.ip;
}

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

// Appends the hit of line to v with the given 1-based numbers.
void AppendHit(TVisitor& v, const TLoad& line, uint8_t referer, uint8_t userAgent,
               uint16_t request);

// True when v has reached a cap (255 referers or user agents, 500 requests,
// 1000 hits) and takes no more lines.
inline bool VisitorFull(const TVisitor& v) {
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
