#include "logs/db/visitor_build.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "logs/classify/file_type.h"
#include "logs/classify/user_agent.h"
#include "logs/db/day_ms.h"
#include "util/format.h"

namespace vondrel::logs {
namespace {

constexpr std::string_view kCookiePrefix = "GET /Cookie_";

}  // namespace

namespace {

// Texts kept from visitor to visitor stay within this size: a rare long one
// would otherwise leave every buffer at its largest.
constexpr size_t kKeepTextBytes = 512;

void Trim(std::string& s) {
  if (s.capacity() > kKeepTextBytes) std::string().swap(s);
}
void Trim(TVisitorRequest& r) {
  Trim(r.text);
  Trim(r.extension);
  Trim(r.pagePath);
}
void Trim(TVisitorReferer& r) {
  Trim(r.text);
  Trim(r.phrase);
  Trim(r.host);
}
void Trim(TVisitorUserAgent& u) {
  Trim(u.text);
  Trim(u.robot);
  Trim(u.system);
  Trim(u.browser);
}

// TimeToHMS for the offsets of hits (under a day) without its calendar
// part: the same rounding to milliseconds.
util::HMS OffsetToHMS(double offset) {
  if (!(offset >= 0 && offset < 1)) return util::TimeToHMS(offset);
  const int64_t ms = DayFractionToMs(offset);
  if (ms >= 86400000) return util::TimeToHMS(offset);
  return util::HMS{static_cast<uint8_t>(ms / 3600000), static_cast<uint8_t>(ms / 60000 % 60),
                   static_cast<uint8_t>(ms / 1000 % 60)};
}

}  // namespace

void TrimEntries(TVisitor& v) {
  for (TVisitorRequest& r : v.requests) Trim(r);
  for (TVisitorReferer& r : v.referers) Trim(r);
  for (TVisitorUserAgent& u : v.userAgents) Trim(u);
}

std::string_view CookieOfRequest(std::string_view request) {
  if (!request.starts_with(kCookiePrefix)) return {};
  if (request.find(".php") == std::string_view::npos) {
    if (request.size() <= 12 + 9) return {};
    return request.substr(12, request.size() - 12 - 9);
  }
  const size_t q = request.find('?');
  if (q == std::string_view::npos) return {};
  const size_t e = request.find('=', q + 1);
  if (e == std::string_view::npos) return {};
  return request.substr(q + 1, e - q - 1);
}

void DeriveRequestTypes(TVisitor& v) {
  for (TVisitorRequest& r : v.requests) {
    const std::string_view request = r.text;
    const FileTypeResult ft = StrToFileType(request, false);
    r.extension.assign(ft.extension);
    r.fileType = ft.type;
    if (request.starts_with(kCookiePrefix)) v.cookie.assign(CookieOfRequest(request));
    if (!v.counted && (request.starts_with("GET / HTTP") || ft.type == kFileTypePage)) v.counted = true;
  }
}

TVisitorHit HitOf(const TLoad& line, double firstTime, uint8_t referer, uint8_t userAgent,
                  uint16_t request) {
  TVisitorHit h;
  // A line of the same client merged out of order may precede firstTime;
  // its offset is then 0.
  const double offset = line.time > firstTime ? line.time - firstTime : 0.0;
  const util::HMS hms = OffsetToHMS(offset);
  h.hours = hms.hour;
  h.minutes = hms.minute;
  h.seconds = hms.second;
  h.referer = referer;
  h.userAgent = userAgent;
  h.request = request;
  h.status = static_cast<uint16_t>(line.status);
  h.size = line.size;
  return h;
}

namespace {

// The steps both ways of finishing share: the requests' types, cookie and
// page count (DeriveRequestTypes), the user agents lose their closing
// quote, the no-robot counter (isRobot: whether an agent text is a
// robot's) and the duration.
template <typename IsRobot>
void FinishCounters(TVisitor& v, bool noRobotCounter, IsRobot isRobot) {
  DeriveRequestTypes(v);
  for (TVisitorUserAgent& u : v.userAgents)
    if (!u.text.empty()) u.text.pop_back();
  if (v.counted && noRobotCounter) {
    for (const TVisitorUserAgent& u : v.userAgents) {
      if (isRobot(u.text)) {
        v.counted = false;
        break;
      }
    }
  }
  const util::HMS d = util::TimeToHMS(v.lastTime - v.firstTime);
  v.durationHours = d.hour;
  v.durationMinutes = d.minute;
  v.durationSeconds = d.second;
}

}  // namespace

void FinishVisitor(TVisitor& v, bool noRobotCounter, const Load2IPOptions& options) {
  FinishCounters(v, noRobotCounter,
                 [](std::string_view agent) { return MatchesAnyRow(agent, UserAgentTable::kRobots); });
  Load2IP(v, options);
  v.firstRow = v.rowCount;
}

namespace {

// Per request the fields DerivePages of Load2IP sets (extension and file
// type are DeriveRequestTypes') but the page path; returns the number of pages
// Load2IP would list.
size_t DeriveRequests(TVisitor& v, const Load2IPOptions& options) {
  size_t pages = 0;
  for (TVisitorRequest& r : v.requests) {
    r.notGet = 0;
    const std::string_view text = r.text;
    if (text.starts_with(kCookiePrefix)) {
      r.extension.clear();
      r.fileType = kFileTypeOther;
      continue;
    }
    r.notGet = text.substr(0, text.find(' ')) == "GET" ? 0 : 1;
    if (PagePathOfRequest(text).empty()) continue;
    if (options.hideSmallPictures && r.fileType == kFileTypePicture &&
        r.totalBytes < options.smallPictureBytes)
      continue;
    ++pages;
  }
  return pages;
}

// Per referer its engine; returns the number of referer sites Load2IP would
// list: one per host of the non-search referers, one per phrase and engine of
// the search ones, none for the site's own domain.
size_t DeriveReferers(TVisitor& v, const Load2IPOptions& options, ClassifyCache& cache) {
  std::array<const ClassifyCache::Referer*, kVisitorReferersMax> sites;
  size_t count = 0;
  for (TVisitorReferer& r : v.referers) {
    const ClassifyCache::Referer& c = cache.OfReferer(r.text);
    r.engine = c.engine;
    r.phrase.clear();
    r.host.clear();
    if (c.host == options.domain) continue;
    bool listed = false;
    for (size_t i = 0; i < count && !listed; ++i)
      listed = c.engine < 0 ? sites[i]->engine < 0 && sites[i]->host == c.host
                            : sites[i]->engine == c.engine && sites[i]->phrase == c.phrase;
    if (!listed && count < sites.size()) sites[count++] = &c;
  }
  return count;
}

}  // namespace

void FinishVisitorForMonth(TVisitor& v, bool noRobotCounter, const Load2IPOptions& options,
                           ClassifyCache& cache) {
  cache.Limit();
  FinishCounters(v, noRobotCounter, [&](std::string_view agent) { return cache.IsRobot(agent); });
  for (TVisitorUserAgent& u : v.userAgents) {
    u.robot.clear();
    u.system.clear();
    u.browser.clear();
  }
  v.pages.clear();
  v.refererSites.clear();
  size_t rows = 1;
  rows = std::max(rows, DeriveRequests(v, options));
  rows = std::max(rows, DeriveReferers(v, options, cache));
  rows = std::max(rows, v.userAgents.size());
  v.rowCount = static_cast<int32_t>(rows);
  v.firstRow = v.rowCount;
}

}  // namespace vondrel::logs
