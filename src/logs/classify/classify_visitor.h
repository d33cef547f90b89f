// Load2IP: derives a visitor's classification and display lists from its
// requests, referers and user agents. Any thread, one visitor per call.
#pragma once
#include <cstdint>
#include <string_view>

#include "logs/db/visitor.h"

namespace vondrel::logs {

struct Load2IPOptions {
  std::string_view domain;         // the site's domain: its referers are not listed
  bool hideSmallPictures = false;  // the "hide small images" setting
  int64_t smallPictureBytes = 0;   // pictures below this total are not listed
};

// Rewrites every derived field of the visitor: per request its extension,
// page path, file type and non-GET flag; per referer its phrase and host; per
// user agent its robot, system and browser names; the pages and referer-site
// lists and rowCount. Reuses the buffers of the lists it rewrites.
void Load2IP(TVisitor& visitor, const Load2IPOptions& options);

// The raw page path of a request line: the text after the first "/" up to the
// next space, looking only at characters 2 .. length-3; a two-character path
// counts as empty.
std::string_view PagePathOfRequest(std::string_view request);

}  // namespace vondrel::logs
