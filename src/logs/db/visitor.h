// One visitor: one client's hits within a window of time, with its distinct
// requests, referers and user agents and the display lists derived from them
// (Load2IP, classify_visitor.h). Plain data; owned by one thread at a time.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vondrel::logs {

inline constexpr size_t kVisitorHitsMax = 1000;
inline constexpr size_t kVisitorRequestsMax = 500;
inline constexpr size_t kVisitorReferersMax = 255;
inline constexpr size_t kVisitorUserAgentsMax = 255;

struct TVisitorHit {
  uint8_t hours = 0, minutes = 0, seconds = 0;  // offset from firstTime
  uint8_t referer = 0;                          // 1-based, 0 none
  uint8_t userAgent = 0;                        // 1-based, 0 none
  uint16_t request = 0;                         // 1-based
  uint16_t status = 0;
  int64_t size = 0;  // bytes (the month file keeps at most 0xFFFFFFFF)
};

struct TVisitorRequest {
  std::string text;           // the request line
  uint16_t status = 0;        // of its first hit
  int64_t totalBytes = 0;     // sum of the sizes of its hits (stored at most 0xFFFFFFFF)
  double firstTime = 0;       // of its first hit
  // Derived by Load2IP.
  std::string extension;
  std::string pagePath;       // raw path, not decoded
  uint8_t fileType = 0;
  uint8_t notGet = 0;
};

struct TVisitorReferer {
  std::string text;
  // Derived by Load2IP.
  std::string phrase;
  std::string host;
  int32_t engine = -1;  // search engine number, -1 none
};

struct TVisitorUserAgent {
  std::string text;  // without the closing quote of the log line
  // Derived by Load2IP; empty when no row of the table matched.
  std::string robot;
  std::string system;
  std::string browser;
};

// Display list entries, derived by Load2IP.
struct TVisitorPage {
  std::string text;  // method prefix (other than GET) and decoded path
  std::string extension;
  uint8_t fileType = 0;
  uint8_t notGet = 0;
  uint16_t status = 0;
  int64_t totalBytes = 0;
};

struct TRefererSite {
  std::string phrase;
  std::string host;
  std::string referer;
  int32_t engine = -1;
};

struct TVisitor {
  std::array<uint8_t, 4> ip{};
  std::string host;
  std::string cookie;
  double firstTime = 0;
  double lastTime = 0;
  uint8_t durationHours = 0, durationMinutes = 0, durationSeconds = 0;
  bool counted = false;
  std::vector<TVisitorHit> hits;
  std::vector<TVisitorRequest> requests;
  std::vector<TVisitorReferer> referers;
  std::vector<TVisitorUserAgent> userAgents;
  // Derived by Load2IP.
  std::vector<TVisitorPage> pages;
  std::vector<TRefererSite> refererSites;
  int32_t rowCount = 1;
  int32_t firstRow = 0;
};

}  // namespace vondrel::logs
