// The fast grouper: each line is reached through a chain of the lines of its
// client, and where a visitor's window ends is found in a min/max tree of the
// line times, so a flush costs about its lines, not lines times visitors.
// Gives the same visitors as walking the buffer line by line.
#include <cmath>
#include <limits>
#include <string_view>

#include "logs/db/log_process_internal.h"
#include "logs/db/month_writer.h"
#include "logs/db/visitor_build.h"
#include "logs/db/visitor_pack.h"
#include "util/text_hash.h"

namespace vondrel::logs {
namespace {

size_t Pow2AtLeast(size_t n) {
  size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

using util::HashText;

uint32_t IpKey(const std::array<uint8_t, 4>& b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

uint64_t HashIp(uint32_t ip) {
  uint64_t h = ip * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}

// Index of the distinct texts of one list of the visitor being built:
// slot -> list index + 1. Reset costs the slots used, not the table.
class TextIndex {
 public:
  explicit TextIndex(size_t slots) : slots_(slots, 0), mask_(slots - 1) {}
  void Reset() {
    for (uint32_t u : used_) slots_[u] = 0;
    used_.clear();
  }
  // The 0-based index of text in the list, or the index it gets when added
  // (count) with added set.
  template <typename Text>
  size_t Find(std::string_view text, size_t count, Text textOf, bool& added) {
    size_t s = HashText(text) & mask_;
    while (uint16_t at = slots_[s]) {
      if (textOf(at - 1u) == text) {
        added = false;
        return at - 1u;
      }
      s = (s + 1) & mask_;
    }
    slots_[s] = static_cast<uint16_t>(count + 1);
    used_.push_back(static_cast<uint32_t>(s));
    added = true;
    return count;
  }

 private:
  std::vector<uint16_t> slots_;
  std::vector<uint32_t> used_;
  size_t mask_;
};

class FastGrouper : public VisitorGrouper {
 public:
  size_t Group(std::span<TLoad> lines, const FlushParams& params,
               std::string& packed) override;

 private:
  void BuildTree();
  int64_t FirstOutside(size_t from, double limit, double monthStart, double monthEnd) const;
  int64_t FirstOutsideAt(size_t node, size_t lo, size_t hi, size_t from, double limit,
                         double monthStart, double monthEnd) const;
  void BuildIpChains();
  void BuildHostChains();
  void Start(const TLoad& line, bool smartCounter);
  void Take(const TLoad& line);

  std::span<TLoad> lines_;
  size_t leaves_ = 0;
  std::vector<double> min_, max_;
  std::vector<int32_t> nextIp_, nextHost_, table_;
  bool hostChains_ = false;
  TextIndex referers_{512}, agents_{512}, requests_{1024};
  uint8_t lastReferer_ = 0, lastAgent_ = 0;  // numbers taken by the last hit, 0 none
  VisitorDraft v_;  // the visitor being built; its texts are the lines'
};

void FastGrouper::BuildTree() {
  const size_t n = lines_.size();
  leaves_ = Pow2AtLeast(n == 0 ? 1 : n);
  min_.assign(2 * leaves_, std::numeric_limits<double>::infinity());
  max_.assign(2 * leaves_, -std::numeric_limits<double>::infinity());
  for (size_t j = 0; j < n; ++j) min_[leaves_ + j] = max_[leaves_ + j] = lines_[j].time;
  for (size_t k = leaves_; k-- > 1;) {
    min_[k] = std::min(min_[2 * k], min_[2 * k + 1]);
    max_[k] = std::max(max_[2 * k], max_[2 * k + 1]);
  }
}

int64_t FastGrouper::FirstOutsideAt(size_t node, size_t lo, size_t hi, size_t from, double limit,
                                    double monthStart, double monthEnd) const {
  if (hi <= from) return -1;
  if (!(max_[node] > limit || max_[node] >= monthEnd || min_[node] < monthStart)) return -1;
  if (hi - lo == 1) return static_cast<int64_t>(lo);
  const size_t mid = (lo + hi) / 2;
  const int64_t left = FirstOutsideAt(2 * node, lo, mid, from, limit, monthStart, monthEnd);
  if (left >= 0) return left;
  return FirstOutsideAt(2 * node + 1, mid, hi, from, limit, monthStart, monthEnd);
}

// First line at or after from whose time is past the window or outside the month.
int64_t FastGrouper::FirstOutside(size_t from, double limit, double monthStart,
                                  double monthEnd) const {
  const int64_t at = FirstOutsideAt(1, 0, leaves_, from, limit, monthStart, monthEnd);
  return at < 0 || static_cast<size_t>(at) >= lines_.size() ? static_cast<int64_t>(lines_.size())
                                                            : at;
}

// Links each line with an address to the next line of the same address.
void FastGrouper::BuildIpChains() {
  const size_t n = lines_.size();
  nextIp_.assign(n, -1);
  const size_t size = Pow2AtLeast(2 * n + 2), mask = size - 1;
  table_.assign(size, -1);
  for (size_t j = 0; j < n; ++j) {
    const uint32_t ip = IpKey(lines_[j].clientIp);
    if (ip == 0) continue;
    size_t s = HashIp(ip) & mask;
    while (table_[s] >= 0 && IpKey(lines_[table_[s]].clientIp) != ip) s = (s + 1) & mask;
    if (table_[s] >= 0) nextIp_[table_[s]] = static_cast<int32_t>(j);
    table_[s] = static_cast<int32_t>(j);
  }
}

// Links every line to the next line of the same host text (visitors
// without an address match by host alone).
void FastGrouper::BuildHostChains() {
  const size_t n = lines_.size();
  nextHost_.assign(n, -1);
  const size_t size = Pow2AtLeast(2 * n + 2), mask = size - 1;
  table_.assign(size, -1);
  for (size_t j = 0; j < n; ++j) {
    const std::string_view host = lines_[j].clientHost;
    size_t s = HashText(host) & mask;
    while (table_[s] >= 0 && lines_[table_[s]].clientHost != host) s = (s + 1) & mask;
    if (table_[s] >= 0) nextHost_[table_[s]] = static_cast<int32_t>(j);
    table_[s] = static_cast<int32_t>(j);
  }
  hostChains_ = true;
}

void FastGrouper::Start(const TLoad& line, bool smartCounter) {
  v_.ip = line.clientIp;
  v_.host = line.clientHost;
  v_.firstTime = v_.lastTime = line.time;
  v_.counted = !smartCounter;
  v_.hits.clear();
  v_.requests.clear();
  v_.referers.clear();
  v_.userAgents.clear();
  referers_.Reset();
  agents_.Reset();
  requests_.Reset();
  lastReferer_ = lastAgent_ = 0;
}

void FastGrouper::Take(const TLoad& line) {
  VisitorDraft& v = v_;
  bool added = false;
  uint8_t referer = 0, agent = 0;
  // A visitor's hits mostly repeat the referer and agent of the hit before.
  if (!line.referer.empty()) {
    if (lastReferer_ == 0 || v.referers[lastReferer_ - 1] != line.referer) {
      const size_t k = referers_.Find(line.referer, v.referers.size(),
                                      [&](size_t i) { return v.referers[i]; }, added);
      if (added) v.referers.push_back(line.referer);
      lastReferer_ = static_cast<uint8_t>(k + 1);
    }
    referer = lastReferer_;
  }
  if (!line.userAgent.empty()) {
    if (lastAgent_ == 0 || v.userAgents[lastAgent_ - 1] != line.userAgent) {
      const size_t k = agents_.Find(line.userAgent, v.userAgents.size(),
                                    [&](size_t i) { return v.userAgents[i]; }, added);
      if (added) v.userAgents.push_back(line.userAgent);
      lastAgent_ = static_cast<uint8_t>(k + 1);
    }
    agent = lastAgent_;
  }
  const size_t k = requests_.Find(line.request, v.requests.size(),
                                  [&](size_t i) { return v.requests[i].text; }, added);
  if (added) {
    v.requests.push_back({line.request, static_cast<uint16_t>(line.status), line.size, line.time});
  } else {
    VisitorDraft::Request& r = v.requests[k];
    r.totalBytes += line.size;
    if (line.time > v.lastTime) v.lastTime = line.time;
  }
  v.hits.push_back(HitOf(line, v.firstTime, referer, agent, static_cast<uint16_t>(k + 1)));
}

size_t FastGrouper::Group(std::span<TLoad> lines, const FlushParams& params, std::string& packed) {
  lines_ = lines;
  hostChains_ = false;
  BuildTree();
  BuildIpChains();
  size_t built = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].consumed) continue;
    const double t = lines[i].time;
    if (params.moreToCome) {
      if (t > params.midnight) break;
      if (params.overflow && t > params.newest - kVisitorWindow) continue;
    }
    Start(lines[i], params.smartCounter);
    const double monthStart = MonthStart(t), monthEnd = NextMonthStart(t);
    const size_t stop = static_cast<size_t>(FirstOutside(i, t + kVisitorWindow, monthStart, monthEnd));
    const bool byHost = IpKey(v_.ip) == 0;
    if (byHost && !hostChains_) BuildHostChains();
    const std::vector<int32_t>& next = byHost ? nextHost_ : nextIp_;
    for (int64_t j = static_cast<int64_t>(i); j >= 0 && static_cast<size_t>(j) < stop; j = next[j]) {
      TLoad& line = lines[j];
      if (line.consumed) continue;
      line.consumed = true;
      Take(line);
      if (VisitorFull(v_)) break;
    }
    PackVisitor(v_, packed);
    if (++built == kFlushVisitorsMax) break;
  }
  return built;
}

}  // namespace

std::unique_ptr<VisitorGrouper> MakeFastGrouper() { return std::make_unique<FastGrouper>(); }

}  // namespace vondrel::logs
