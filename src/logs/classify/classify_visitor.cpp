/*
 * Fills a visitor's derived fields in three passes: requests give the pages list, referers give
 * the referer-sites list, and user agents get robot, system and browser names. Each list is
 * rewritten through Slot so earlier string buffers are reused, then trimmed to the count written.
 * rowCount is the longest of the three lists and at least 1. Scratch buffers are thread_local, so
 * calls on different threads share none.
 */
#include "logs/classify/classify_visitor.h"

#include <algorithm>

#include "logs/classify/file_type.h"
#include "logs/classify/referer.h"
#include "logs/classify/str_code_link.h"
#include "logs/classify/user_agent.h"

namespace vondrel::logs {
namespace {

constexpr std::string_view kCookiePrefix = "GET /Cookie_";

// The element at index n of v, appended when v is shorter; existing elements
// keep their string buffers.
template <typename T>
T& Slot(std::vector<T>& v, size_t n) {
  // Callers pass counts rising from 0 by one, so `n` is never more than one past the end.
  if (n == v.size()) v.emplace_back();
  return v[n];
}

void DerivePages(TVisitor& visitor, const Load2IPOptions& options) {
  size_t count = 0;
  for (TVisitorRequest& r : visitor.requests) {
    // Cleared first so a cookie request keeps nothing from an earlier call.
    r.extension.clear();
    r.pagePath.clear();
    r.fileType = kFileTypeOther;
    r.notGet = 0;
    if (r.text.starts_with(kCookiePrefix)) continue;
    const FileTypeResult ft = StrToFileType(r.text, false);
    r.extension.assign(ft.extension);
    r.fileType = ft.type;
    r.pagePath.assign(PagePathOfRequest(r.text));
    const std::string_view text = r.text;
    const std::string_view method = text.substr(0, text.find(' '));
    // The method is the text before the first space: "POST /form.php HTTP/1.1" gives notGet 1.
    r.notGet = method == "GET" ? 0 : 1;
    if (r.pagePath.empty()) continue;
    // Pictures are hidden only when the option is set: with a limit of 40000, 39999 bytes is
    // hidden and 40000 is listed.
    if (options.hideSmallPictures && r.fileType == kFileTypePicture &&
        static_cast<int64_t>(r.totalBytes) < options.smallPictureBytes) {
      continue;
    }
    TVisitorPage& page = Slot(visitor.pages, count++);
    page.text.clear();
    // Non-GET pages carry their method, so "POST /form.php" is listed as "POST form.php".
    if (r.notGet) {
      page.text.append(method);
      page.text.push_back(' ');
    }
    thread_local std::string decoded;
    StrCodeLink(r.pagePath, decoded);
    page.text.append(decoded);
    page.extension = r.extension;
    page.fileType = r.fileType;
    page.notGet = r.notGet;
    page.status = r.status;
    page.totalBytes = r.totalBytes;
  }
  visitor.pages.resize(count);
}

void DeriveRefererSites(TVisitor& visitor, const Load2IPOptions& options) {
  size_t count = 0;
  thread_local TSBX sbx;
  for (TVisitorReferer& r : visitor.referers) {
    RefererToSBX(r.text, sbx);
    r.phrase = sbx.phrase;
    r.host = sbx.host;
    r.engine = sbx.engine;
    // The visitor's own domain is not listed, though its phrase and host are still stored on the
    // referer.
    if (r.host == options.domain) continue;
    bool listed = false;
    // Plain sites are listed once per host, and search referers once per engine and phrase. Thus
    // "cat" from two Google hosts is listed once, while the same phrase from another engine gets
    // its own row.
    for (size_t i = 0; i < count && !listed; ++i) {
      const TRefererSite& s = visitor.refererSites[i];
      listed = sbx.engine < 0 ? s.engine < 0 && s.host == r.host
                              : s.engine == sbx.engine && s.phrase == r.phrase;
    }
    if (listed) continue;
    TRefererSite& site = Slot(visitor.refererSites, count++);
    site.phrase = r.phrase;
    site.host = r.host;
    site.referer = r.text;
    site.engine = sbx.engine;
  }
  visitor.refererSites.resize(count);
}

void DeriveUserAgents(TVisitor& visitor) {
  for (TVisitorUserAgent& ua : visitor.userAgents) {
    const UserAgentMatch m = MatchUserAgent(ua.text);
    ua.robot.assign(UserAgentName(UserAgentTable::kRobots, m[UserAgentTable::kRobots]));
    ua.system.assign(UserAgentName(UserAgentTable::kSystems, m[UserAgentTable::kSystems]));
    ua.browser.assign(UserAgentName(UserAgentTable::kBrowsers, m[UserAgentTable::kBrowsers]));
  }
}

}  // namespace

std::string_view PagePathOfRequest(std::string_view request) {
  // A request shorter than 5 characters has no path.
  if (request.size() < 5) return {};
  // The window drops the first character and the last three. For "GET /index.html HTTP/1.1" it is
  // "ET /index.html HTTP/", giving "index.html".
  const std::string_view window = request.substr(1, request.size() - 4);
  const size_t slash = window.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view path = window.substr(slash + 1);
  path = path.substr(0, path.find(' '));
  // "GET /ab HTTP/1.1" yields "ab", and a two-character path counts as empty.
  return path.size() == 2 ? std::string_view() : path;
}

void Load2IP(TVisitor& visitor, const Load2IPOptions& options) {
  DerivePages(visitor, options);
  DeriveRefererSites(visitor, options);
  DeriveUserAgents(visitor);
  // Starting at 1 gives an empty visitor one row.
  size_t rows = 1;
  rows = std::max(rows, visitor.pages.size());
  rows = std::max(rows, visitor.refererSites.size());
  rows = std::max(rows, visitor.userAgents.size());
  visitor.rowCount = static_cast<int32_t>(rows);
}

}  // namespace vondrel::logs
