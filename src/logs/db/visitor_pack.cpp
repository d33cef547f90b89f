/*
 * Turns a TVisitor or a VisitorDraft into one run of bytes and reads it back into a reused
 * TVisitor. One PutVisitor template per source type walks the fields in a fixed order: head, host,
 * cookie, hits, then each request, referer and user agent. Each PutVisitor runs twice, first with
 * Count to add up the size and then with Write to copy. VisitorUnpacker::Next reads that same
 * order through Reader, so a field added or moved must change PutHead, PutRequest, both PutVisitor
 * overloads and Next together.
 */
#include "logs/db/visitor_pack.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "logs/db/byte_filler.h"

namespace vondrel::logs {
namespace {

// Hits travel as raw bytes through one memcpy each way, which needs a trivially copyable type.
static_assert(std::is_trivially_copyable_v<TVisitorHit>);

// Each way of packing is written once, for two writers: Count adds up the
// bytes, so that Write finds them in place and copies without growing.
class Count {
 public:
  template <typename T>
  void Put(const T&) { bytes += sizeof(T); }
  // A text is its length as a uint32_t followed by its bytes, with no terminator; "h.example"
  // takes 4 + 9 = 13 bytes, and an empty text takes 4.
  void PutText(std::string_view text) { bytes += sizeof(uint32_t) + text.size(); }
  // Must count exactly what Write::PutHits copies, or the size handed to Write is wrong.
  void PutHits(const std::vector<TVisitorHit>& hits) { bytes += hits.size() * sizeof(TVisitorHit); }
  size_t bytes = 0;
};

class Write : public ByteFiller {
 public:
  using ByteFiller::ByteFiller;
  void PutText(std::string_view text) {
    Put(static_cast<uint32_t>(text.size()));
    PutBytes(text.data(), text.size());
  }
  void PutHits(const std::vector<TVisitorHit>& hits) {
    PutBytes(hits.data(), hits.size() * sizeof(TVisitorHit));
  }
};

// The head is two doubles, two int32 values, four uint32 counts, four address bytes and four
// single bytes: 8 + 8 + 4 + 4 + 16 + 4 + 4 = 48 bytes.
template <typename Out>
void PutHead(Out& out, double firstTime, double lastTime, int32_t rowCount, int32_t firstRow,
             size_t hits, size_t requests, size_t referers, size_t userAgents,
             const std::array<uint8_t, 4>& ip, bool counted, uint8_t durationHours,
             uint8_t durationMinutes, uint8_t durationSeconds) {
  out.Put(firstTime);
  out.Put(lastTime);
  out.Put(rowCount);
  out.Put(firstRow);
  // The list sizes come before the lists so that Next can size each list before reading its
  // entries.
  for (size_t n : {hits, requests, referers, userAgents}) out.Put(static_cast<uint32_t>(n));
  out.Put(ip);
  // counted becomes 0 or 1 here; Next reads any non-zero byte back as true.
  for (uint8_t b : {uint8_t{counted}, durationHours, durationMinutes, durationSeconds}) out.Put(b);
}

template <typename Out>
void PutRequest(Out& out, double firstTime, int64_t totalBytes, uint16_t status, uint8_t fileType,
                uint8_t notGet) {
  // This order must match the five reads at the top of Next's request loop.
  out.Put(firstTime);
  out.Put(totalBytes);
  out.Put(status);
  out.Put(fileType);
  out.Put(notGet);
}

template <typename Out>
void PutVisitor(Out& out, const TVisitor& v) {
  PutHead(out, v.firstTime, v.lastTime, v.rowCount, v.firstRow, v.hits.size(), v.requests.size(),
          v.referers.size(), v.userAgents.size(), v.ip, v.counted, v.durationHours,
          v.durationMinutes, v.durationSeconds);
  out.PutText(v.host);
  out.PutText(v.cookie);
  out.PutHits(v.hits);
  for (const TVisitorRequest& r : v.requests) {
    PutRequest(out, r.firstTime, r.totalBytes, r.status, r.fileType, r.notGet);
    out.PutText(r.text);
    out.PutText(r.extension);
    out.PutText(r.pagePath);
  }
  for (const TVisitorReferer& r : v.referers) {
    out.Put(r.engine);
    out.PutText(r.text);
    out.PutText(r.phrase);
    out.PutText(r.host);
  }
  for (const TVisitorUserAgent& u : v.userAgents) {
    out.PutText(u.text);
    out.PutText(u.robot);
    out.PutText(u.system);
    out.PutText(u.browser);
  }
}

// The draft's visitor has the other fields as a new visitor has them, and
// its entries the derived ones as a new entry has them.
template <typename Out>
void PutVisitor(Out& out, const VisitorDraft& d) {
  // Default-constructed statics supply the values a new visitor and new entries have, so a draft
  // reads back as a new TVisitor with only the draft's own fields set; the durations are written
  // as zeros.
  static const TVisitor fresh;
  static const TVisitorRequest request;
  static const TVisitorReferer referer;
  PutHead(out, d.firstTime, d.lastTime, fresh.rowCount, fresh.firstRow, d.hits.size(),
          d.requests.size(), d.referers.size(), d.userAgents.size(), d.ip, d.counted, 0, 0, 0);
  out.PutText(d.host);
  out.PutText({});  // cookie
  out.PutHits(d.hits);
  for (const VisitorDraft::Request& r : d.requests) {
    PutRequest(out, r.firstTime, r.totalBytes, r.status, request.fileType, request.notGet);
    out.PutText(r.text);
    out.PutText({});  // extension
    out.PutText({});  // page path
  }
  for (std::string_view r : d.referers) {
    out.Put(referer.engine);
    out.PutText(r);
    out.PutText({});  // phrase
    out.PutText({});  // host
  }
  for (std::string_view u : d.userAgents) {
    out.PutText(u);
    // The three empty texts stand for robot, system and browser, keeping the user agent's layout
    // the same as in the TVisitor overload.
    for (int k = 0; k < 3; ++k) out.PutText({});  // robot, system, browser
  }
}

template <typename V>
void Pack(const V& v, std::string& out) {
  // Both passes share one PutVisitor, so the counted size always equals the bytes written.
  Count count;
  PutVisitor(count, v);
  Write write(out, count.bytes);
  PutVisitor(write, v);
}

// The packed bytes are ours, written by PackVisitor in this process, so
// their lengths are taken as they stand.
class Reader {
 public:
  // begin_ is the start of the whole batch, not of this visitor, so offset() gives an absolute
  // position to store back in `at`.
  Reader(std::string_view packed, size_t at) : p_(packed.data() + at), begin_(packed.data()) {}
  template <typename T>
  void Get(T& value) {
    // memcpy instead of a pointer cast, since a packed field can sit at any byte offset and need
    // not be aligned.
    std::memcpy(&value, p_, sizeof value);
    p_ += sizeof value;
  }
  template <typename T>
  T Get() {
    T value;
    Get(value);
    return value;
  }
  void GetText(std::string& text) {
    const uint32_t size = Get<uint32_t>();
    // assign reuses the string's buffer when its capacity is large enough, so later visitors
    // allocate nothing.
    text.assign(p_, size);
    p_ += size;
  }
  void GetHits(std::vector<TVisitorHit>& hits, size_t n) {
    hits.resize(n);
    // Passing hits.data() of an empty vector to memcpy could pass a null pointer, which memcpy
    // does not allow even for zero bytes.
    if (n > 0) std::memcpy(hits.data(), p_, n * sizeof(TVisitorHit));
    p_ += n * sizeof(TVisitorHit);
  }
  size_t offset() const { return static_cast<size_t>(p_ - begin_); }

 private:
  const char* p_;
  const char* begin_;
};

// Sets list to n entries; the entries it gives up wait in pool, and those it
// takes come from there first.
template <typename T>
void Resize(std::vector<T>& list, size_t n, std::vector<T>& pool) {
  // For example, a list of 5 entries cut to 2 sends 3 to the pool; a later call for 4 moves 2 back
  // from the pool, and those entries keep their string buffers.
  for (; list.size() > n; list.pop_back()) pool.push_back(std::move(list.back()));
  for (; list.size() < n && !pool.empty(); pool.pop_back()) list.push_back(std::move(pool.back()));
  // Creates default entries only when the pool ran out before the list reached n.
  list.resize(n);
}

}  // namespace

void PackVisitor(const TVisitor& v, std::string& out) { Pack(v, out); }
void PackVisitor(const VisitorDraft& d, std::string& out) { Pack(d, out); }

// Every packed field is overwritten here, so nothing of the visitor read before remains except the
// display lists, which are cleared at the end.
TVisitor& VisitorUnpacker::Next(std::string_view packed, size_t& at) {
  TVisitor& v = v_;
  Reader in(packed, at);
  in.Get(v.firstTime);
  in.Get(v.lastTime);
  in.Get(v.rowCount);
  in.Get(v.firstRow);
  const uint32_t hits = in.Get<uint32_t>(), requests = in.Get<uint32_t>(),
                 referers = in.Get<uint32_t>(), userAgents = in.Get<uint32_t>();
  in.Get(v.ip);
  v.counted = in.Get<uint8_t>() != 0;
  in.Get(v.durationHours);
  in.Get(v.durationMinutes);
  in.Get(v.durationSeconds);
  in.GetText(v.host);
  in.GetText(v.cookie);
  in.GetHits(v.hits, hits);
  // Sizing each list before its loop lets the loop fill existing entries, whose strings reuse
  // their earlier buffers.
  Resize(v.requests, requests, requests_);
  for (TVisitorRequest& r : v.requests) {
    in.Get(r.firstTime);
    in.Get(r.totalBytes);
    in.Get(r.status);
    in.Get(r.fileType);
    in.Get(r.notGet);
    in.GetText(r.text);
    in.GetText(r.extension);
    in.GetText(r.pagePath);
  }
  Resize(v.referers, referers, referers_);
  for (TVisitorReferer& r : v.referers) {
    in.Get(r.engine);
    in.GetText(r.text);
    in.GetText(r.phrase);
    in.GetText(r.host);
  }
  Resize(v.userAgents, userAgents, userAgents_);
  for (TVisitorUserAgent& u : v.userAgents) {
    in.GetText(u.text);
    in.GetText(u.robot);
    in.GetText(u.system);
    in.GetText(u.browser);
  }
  // The display lists are not packed, and a caller may have filled them for the visitor before, so
  // they are emptied here.
  v.pages.clear();
  v.refererSites.clear();
  // Leaves `at` at the next visitor's first byte, so calls in a row walk the batch in order.
  at = in.offset();
  return v;
}

}  // namespace vondrel::logs
