// What processing needs to know of each distinct referer and user agent,
// classified once per run instead of once per visitor: a log repeats a few
// thousand referers and agents over millions of visitors. The cache keeps at
// most kClassifyCacheBytes of texts and starts empty again beyond that, so a
// log of ever new texts costs memory no more than a bounded amount. One
// thread (the one that finishes visitors).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "util/text_hash.h"

namespace vondrel::logs {

inline constexpr size_t kClassifyCacheBytes = 4u << 20;

class ClassifyCache {
 public:
  // RefererToSBX's result for one referer text.
  struct Referer {
    std::string phrase;
    std::string host;
    int32_t engine = -1;
  };

  // The classification of referer. The reference stays valid until the next
  // Limit().
  const Referer& OfReferer(std::string_view referer);
  // True when any robot key occurs in the user agent (without its closing quote).
  bool IsRobot(std::string_view userAgent);
  // Empties the cache when its texts have passed kClassifyCacheBytes. Called
  // between visitors, never while references from OfReferer are held.
  void Limit();

  size_t bytes() const { return bytes_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return util::HashText(s); }
  };
  template <typename T>
  using Map = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

  Map<Referer> referers_;
  Map<bool> robots_;
  size_t bytes_ = 0;
};

}  // namespace vondrel::logs
