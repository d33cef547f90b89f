#include "logs/db/visitor_pack.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vondrel::logs {
namespace {

struct Head {
  double firstTime, lastTime;
  int32_t rowCount, firstRow;
  uint32_t hits, requests, referers, userAgents;
  std::array<uint8_t, 4> ip;
  uint8_t counted, durationHours, durationMinutes, durationSeconds;
};

struct RequestHead {
  double firstTime;
  int64_t totalBytes;
  uint16_t status;
  uint8_t fileType, notGet;
};

struct RefererHead {
  int32_t engine;
};

static_assert(std::is_trivially_copyable_v<TVisitorHit>);

template <typename T>
void Put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutText(std::string& out, std::string_view text) {
  Put(out, static_cast<uint32_t>(text.size()));
  out.append(text);
}

// The packed bytes are ours, written by PackVisitor in this process, so
// their lengths are taken as they stand.
class Reader {
 public:
  Reader(std::string_view packed, size_t at) : p_(packed.data() + at), begin_(packed.data()) {}
  template <typename T>
  void Get(T& value) {
    std::memcpy(&value, p_, sizeof value);
    p_ += sizeof value;
  }
  void GetText(std::string& text) {
    uint32_t size;
    Get(size);
    text.assign(p_, size);
    p_ += size;
  }
  size_t offset() const { return static_cast<size_t>(p_ - begin_); }
  const char* at() const { return p_; }
  void Skip(size_t bytes) { p_ += bytes; }

 private:
  const char* p_;
  const char* begin_;
};

// Sets list to n entries; the entries it gives up wait in pool, and those it
// takes come from there first.
void PutHits(std::string& out, const std::vector<TVisitorHit>& hits) {
  out.append(reinterpret_cast<const char*>(hits.data()), hits.size() * sizeof(TVisitorHit));
}

template <typename T>
void Resize(std::vector<T>& list, size_t n, std::vector<T>& pool) {
  for (; list.size() > n; list.pop_back()) pool.push_back(std::move(list.back()));
  for (; list.size() < n && !pool.empty(); pool.pop_back()) list.push_back(std::move(pool.back()));
  list.resize(n);
}

}  // namespace

void PackVisitor(const TVisitor& v, std::string& out) {
  Head h{v.firstTime,
         v.lastTime,
         v.rowCount,
         v.firstRow,
         static_cast<uint32_t>(v.hits.size()),
         static_cast<uint32_t>(v.requests.size()),
         static_cast<uint32_t>(v.referers.size()),
         static_cast<uint32_t>(v.userAgents.size()),
         v.ip,
         v.counted,
         v.durationHours,
         v.durationMinutes,
         v.durationSeconds};
  Put(out, h);
  PutText(out, v.host);
  PutText(out, v.cookie);
  PutHits(out, v.hits);
  for (const TVisitorRequest& r : v.requests) {
    Put(out, RequestHead{r.firstTime, r.totalBytes, r.status, r.fileType, r.notGet});
    PutText(out, r.text);
    PutText(out, r.extension);
    PutText(out, r.pagePath);
  }
  for (const TVisitorReferer& r : v.referers) {
    Put(out, RefererHead{r.engine});
    PutText(out, r.text);
    PutText(out, r.phrase);
    PutText(out, r.host);
  }
  for (const TVisitorUserAgent& u : v.userAgents) {
    PutText(out, u.text);
    PutText(out, u.robot);
    PutText(out, u.system);
    PutText(out, u.browser);
  }
}

void PackVisitor(const VisitorDraft& d, std::string& out) {
  static const TVisitor fresh;  // the fields the draft leaves as StartVisitor does
  Head h{d.firstTime,
         d.lastTime,
         fresh.rowCount,
         fresh.firstRow,
         static_cast<uint32_t>(d.hits.size()),
         static_cast<uint32_t>(d.requests.size()),
         static_cast<uint32_t>(d.referers.size()),
         static_cast<uint32_t>(d.userAgents.size()),
         d.ip,
         d.counted,
         0,
         0,
         0};
  Put(out, h);
  PutText(out, d.host);
  PutText(out, {});  // cookie
  PutHits(out, d.hits);
  for (const VisitorDraft::Request& r : d.requests) {
    Put(out, RequestHead{r.firstTime, r.totalBytes, r.status, 0, 0});
    PutText(out, r.text);
    PutText(out, {});  // extension
    PutText(out, {});  // page path
  }
  for (std::string_view r : d.referers) {
    Put(out, RefererHead{-1});
    PutText(out, r);
    PutText(out, {});  // phrase
    PutText(out, {});  // host
  }
  for (std::string_view u : d.userAgents) {
    PutText(out, u);
    for (int k = 0; k < 3; ++k) PutText(out, {});  // robot, system, browser
  }
}

TVisitor& VisitorUnpacker::Next(std::string_view packed, size_t& at) {
  TVisitor& v = v_;
  Reader in(packed, at);
  Head h;
  in.Get(h);
  v.firstTime = h.firstTime;
  v.lastTime = h.lastTime;
  v.rowCount = h.rowCount;
  v.firstRow = h.firstRow;
  v.ip = h.ip;
  v.counted = h.counted != 0;
  v.durationHours = h.durationHours;
  v.durationMinutes = h.durationMinutes;
  v.durationSeconds = h.durationSeconds;
  in.GetText(v.host);
  in.GetText(v.cookie);
  v.hits.resize(h.hits);
  std::memcpy(v.hits.data(), in.at(), h.hits * sizeof(TVisitorHit));
  in.Skip(h.hits * sizeof(TVisitorHit));
  Resize(v.requests, h.requests, requests_);
  for (TVisitorRequest& r : v.requests) {
    RequestHead rh;
    in.Get(rh);
    r.firstTime = rh.firstTime;
    r.totalBytes = rh.totalBytes;
    r.status = rh.status;
    r.fileType = rh.fileType;
    r.notGet = rh.notGet;
    in.GetText(r.text);
    in.GetText(r.extension);
    in.GetText(r.pagePath);
  }
  Resize(v.referers, h.referers, referers_);
  for (TVisitorReferer& r : v.referers) {
    RefererHead rh;
    in.Get(rh);
    r.engine = rh.engine;
    in.GetText(r.text);
    in.GetText(r.phrase);
    in.GetText(r.host);
  }
  Resize(v.userAgents, h.userAgents, userAgents_);
  for (TVisitorUserAgent& u : v.userAgents) {
    in.GetText(u.text);
    in.GetText(u.robot);
    in.GetText(u.system);
    in.GetText(u.browser);
  }
  v.pages.clear();
  v.refererSites.clear();
  at = in.offset();
  return v;
}

}  // namespace vondrel::logs
