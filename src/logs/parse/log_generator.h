// A deterministic generator of realistic combined-format access logs for the
// benchmarks and the demo data: many clients, visits of a page with its pictures, styles and
// scripts, search-engine referers with percent-encoded Cyrillic phrases,
// robots, and a sprinkling of odd lines (common log format, garbage, blank
// lines, CR LF, IPv6 and host-name clients, escaped quotes, tokens over 4 KiB).
// The same seed and style always give the same bytes. Not thread-safe; one
// per thread.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::logs {

// What the generated site and its visitors look like.
struct LogStyle {
  // The host of the site's own pages, in the referers of its internal clicks.
  std::string siteHost = "www.example-soft.ru";
  // The demo's look: whole search phrases (Russian and English), clients from
  // the networks of a handful of countries, robots from their operators'
  // networks, well-known referring sites, and regulars who come back.
  // Off (the benchmarks' logs): random words and addresses.
  bool demo = false;
};

class LogGenerator {
 public:
  // Lines start at `start` (a day count) and move on by 0..maxGapSeconds
  // seconds each.
  explicit LogGenerator(uint64_t seed = 1, double start = DefaultStart(), uint32_t maxGapSeconds = 3,
                        LogStyle style = {});
  // Appends one line, with its line end, to out.
  void AppendLine(std::string& out);
  // The time of the last line written (a day count).
  double time() const { return start_ + static_cast<double>(second_) / 86400.0; }
  // 1 March 2015.
  static double DefaultStart();

 private:
  uint64_t Next();
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
  void AppendTime(std::string& out);
  void AppendClient(std::string& out);
  void AppendRequest(std::string& out);
  void AppendReferer(std::string& out);
  void AppendSearchPhrase(std::string& out);
  void AppendDemoClient(std::string& out);
  void StartVisit();

  uint64_t state_;
  LogStyle style_;
  double start_;
  uint32_t gapChoices_;
  int64_t second_ = 0;  // seconds since the log's first line
  // The current visit: its client, agent, landing referer and hits left.
  uint32_t client_ = 0, agent_ = 0, hitsLeft_ = 0, page_ = 0;
  int refererKind_ = 0;
  bool firstHit_ = false;
  uint64_t refererSeed_ = 0;
};

// A generated log of at least `bytes` bytes.
std::string GenerateLog(uint64_t bytes, uint64_t seed = 1);

// Writes a generated log of at least `bytes` bytes to path unless a file of
// at least that size is already there. Returns false when it cannot be written.
bool EnsureGeneratedLog(const std::string& path, uint64_t bytes, uint64_t seed = 1);

// Writes a generated log of `lines` lines spread over about `days` days from
// DefaultStart() (the gap between lines is chosen to fit). Returns false when
// it cannot be written.
bool WriteGeneratedLog(const std::string& path, uint64_t lines, double days, uint64_t seed = 1);

}  // namespace vondrel::logs
