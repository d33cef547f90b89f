/*
 * Memoizes the referer classification and the robot test per distinct text. Each new entry adds
 * its text sizes plus a fixed overhead to bytes_, and Limit compares that total with the bound to
 * drop everything at once.
 */
#include "logs/db/classify_cache.h"

#include "logs/classify/referer.h"
#include "logs/classify/user_agent.h"

namespace vondrel::logs {
namespace {

// Rough heap cost of an entry beside its texts.
constexpr size_t kEntryOverhead = 64;

}  // namespace

const ClassifyCache::Referer& ClassifyCache::OfReferer(std::string_view referer) {
  if (auto it = referers_.find(referer); it != referers_.end()) return it->second;
  // A thread_local scratch value keeps its string buffers between misses instead of allocating new
  // ones each time.
  thread_local TSBX sbx;
  RefererToSBX(referer, sbx);
  // unordered_map nodes do not move when the map grows, so the returned reference survives later
  // insertions until Limit clears the map.
  Referer& r = referers_[std::string(referer)];
  r.phrase = sbx.phrase;
  r.host = sbx.host;
  r.engine = sbx.engine;
  bytes_ += referer.size() + r.phrase.size() + r.host.size() + kEntryOverhead;
  return r;
}

bool ClassifyCache::IsRobot(std::string_view userAgent) {
  if (auto it = robots_.find(userAgent); it != robots_.end()) return it->second;
  const bool robot = MatchesAnyRow(userAgent, UserAgentTable::kRobots);
  robots_.emplace(std::string(userAgent), robot);
  bytes_ += userAgent.size() + kEntryOverhead;
  return robot;
}

void ClassifyCache::Limit() {
  if (bytes_ <= kClassifyCacheBytes) return;
  referers_.clear();
  robots_.clear();
  bytes_ = 0;
}

}  // namespace vondrel::logs
