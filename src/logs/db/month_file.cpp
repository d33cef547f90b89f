/*
 * Encodes and decodes the parts of a month file (visitor records, the statistics block of day
 * records, index entries and the trailer) into and out of byte strings, with no file access.
 * Writers append to a std::string, through Put or through a Filler given the exact size of the
 * record beforehand. Readers walk a Cursor over a string_view: once a read would pass the end, ok
 * latches false and every later read returns zero or empty, so a caller may check ok once after a
 * group of reads. Counts read from the bytes are bounded by the bytes left before anything is
 * allocated for them.
 */
#include "logs/db/month_file.h"

#include <cstdint>
#include <cstring>

#include "logs/db/byte_filler.h"
#include "util/dates.h"

namespace vondrel::logs {
namespace {

// Copies the value's bytes in host order, with no conversion.
template <typename T>
void Put(std::string& out, T value) {
  char b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));  // little-endian hosts only, as the files
  out.append(b, sizeof(T));
}

// Bytes of one hit in a visitor record.
constexpr size_t kHitBytes = 13;

// Bytes a text keeps in a file: at most what its 16-bit length says.
size_t StoredLength(std::string_view s) { return s.size() > 0xFFFF ? 0xFFFF : s.size(); }

// The month file's writer: texts carry a 16-bit length.
class Filler : public ByteFiller {
 public:
  using ByteFiller::ByteFiller;
  // A text longer than 65535 bytes is cut to its first 65535, so the length written always matches
  // the bytes that follow it.
  void PutString(std::string_view s) {
    const size_t n = StoredLength(s);
    Put<uint16_t>(static_cast<uint16_t>(n));
    PutBytes(s.data(), n);
  }
};

// Reads forward through bytes; every read checks the bytes left.
struct Cursor {
  // The bytes are not owned; views returned by GetString point into them.
  std::string_view bytes;
  size_t pos = 0;
  // Sticky: once false, no read moves pos again.
  bool ok = true;

  // The check is written as bytes left (size minus pos) so that pos plus the size can never
  // overflow; pos never passes size.
  template <typename T>
  T Get() {
    T value{};
    if (!ok || bytes.size() - pos < sizeof(T)) {
      ok = false;
      return value;
    }
    std::memcpy(&value, bytes.data() + pos, sizeof(T));
    pos += sizeof(T);
    return value;
  }
  // The returned view lives only as long as the buffer behind bytes, so callers copy it with
  // assign.
  std::string_view GetString() {
    const uint16_t n = Get<uint16_t>();
    if (!ok || bytes.size() - pos < n) {
      ok = false;
      return {};
    }
    std::string_view s = bytes.substr(pos, n);
    pos += n;
    return s;
  }
  // Moves past n bytes, or fails and latches ok false when fewer remain.
  bool Skip(size_t n) {
    if (!ok || bytes.size() - pos < n) return ok = false;
    pos += n;
    return true;
  }
};

// n may equal the size, which appends a default element; n beyond the size is out of range.
template <typename T>
T& Slot(std::vector<T>& v, size_t n) {
  if (n == v.size()) v.emplace_back();
  return v[n];
}

// The smallest stored list entry: two empty strings and 20 bytes of numbers.
constexpr size_t kMinListEntry = 2 + 2 + 8 + 4 + 4 + 2 + 2;

// The exact size is summed first for the Filler: 4 for the count, then per entry 24 bytes of
// length fields and numbers plus the two texts as stored.
void AppendDayList(std::string& out, const TDayData& list) {
  size_t bytes = 4;
  for (size_t i = 0; i < list.count(); ++i)
    bytes += kMinListEntry + StoredLength(list[i].key) + StoredLength(list[i].second);
  Filler f(out, bytes);
  // The count is stored as the highest index, so an empty list is written as -1.
  f.Put<int32_t>(static_cast<int32_t>(list.count()) - 1);
  for (size_t i = 0; i < list.count(); ++i) {
    const TDayData2& e = list[i];
    f.PutString(e.key);
    f.PutString(e.second);
    f.Put<int64_t>(e.amount);
    f.Put<int32_t>(e.count);
    f.Put<int32_t>(e.numericKey);
    f.Put<int16_t>(e.small);
    f.Put<int16_t>(e.small2);
  }
}

// byNumber is handed to AppendRaw for each entry; ReadStatistics passes true only for the country
// list.
bool ReadDayList(Cursor& c, TDayData& list, bool byNumber, bool keep) {
  const int32_t high = c.Get<int32_t>();
  // Minus one means an empty list; anything lower cannot be a count.
  if (!c.ok || high < -1) return c.ok = false;
  const uint64_t n = static_cast<uint64_t>(static_cast<int64_t>(high) + 1);
  // Every entry takes at least 24 bytes, so a count that cannot fit fails before the loop: with
  // 100 bytes left, at most 4 entries pass.
  if (n > (c.bytes.size() - c.pos) / kMinListEntry) return c.ok = false;
  for (uint64_t i = 0; i < n; ++i) {
    const std::string_view key = c.GetString();
    const std::string_view second = c.GetString();
    const int64_t amount = c.Get<int64_t>();
    const int32_t count = c.Get<int32_t>();
    const int32_t numericKey = c.Get<int32_t>();
    const int16_t small = c.Get<int16_t>();
    const int16_t small2 = c.Get<int16_t>();
    if (!c.ok) return false;
    // Without keep the fields are still read, so the cursor moves past the entry and the next list
    // starts at the right place.
    if (!keep) continue;
    TDayData2& e = list.AppendRaw(byNumber);
    e.key.assign(key);
    e.second.assign(second);
    e.amount = amount;
    e.count = count;
    e.numericKey = numericKey;
    e.small = small;
    e.small2 = small2;
  }
  return true;
}

// 24 hours of 12 bytes each, 288 bytes per array, with no count in front.
void AppendHours(std::string& out, const std::array<THourStat, 24>& hours) {
  for (const THourStat& h : hours) {
    Put<int64_t>(out, h.amount);
    Put<int32_t>(out, h.count);
  }
}

// Makes no checks of its own; the caller tests c.ok afterwards.
void ReadHours(Cursor& c, std::array<THourStat, 24>& hours) {
  for (THourStat& h : hours) {
    h.amount = c.Get<int64_t>();
    h.count = c.Get<int32_t>();
  }
}

}  // namespace

// The trailer is four 32-bit counts and a double, 24 bytes. For A = 1000, B = 5000 and N = 10 the
// file must be exactly 1000 + 5000 + 80 + 24 = 6104 bytes; the sum is taken in 64 bits so large
// fields cannot wrap.
bool ParseMonthTrailer(std::string_view last24, uint64_t fileSize, MonthTrailer& out) {
  if (fileSize <= kMonthTrailerSize || last24.size() != kMonthTrailerSize) return false;
  Cursor c{last24};
  out.visitorBytes = c.Get<uint32_t>();
  out.statisticsBytes = c.Get<uint32_t>();
  out.visitors = c.Get<uint32_t>();
  out.rows = c.Get<uint32_t>();
  out.month = c.Get<double>();
  // Counts are signed 32-bit wherever they are used.
  if (!c.ok || out.visitors == 0 || out.visitors > INT32_MAX || out.rows > INT32_MAX) return false;
  // The index holds one 8-byte entry per visitor, between the statistics and the trailer.
  const uint64_t expected = uint64_t{out.visitorBytes} + out.statisticsBytes +
                            kIndexEntrySize * uint64_t{out.visitors} + kMonthTrailerSize;
  // A month date that is no number or far outside the calendar cannot be
  // placed in a read interval or named; such a file is foreign.
  if (!(out.month > -700000 && out.month < 3000000)) return false;
  return expected == fileSize;
}

// Fields go out in the order ParseMonthTrailer reads them.
void AppendMonthTrailer(std::string& out, const MonthTrailer& t) {
  Put<uint32_t>(out, t.visitorBytes);
  Put<uint32_t>(out, t.statisticsBytes);
  Put<uint32_t>(out, t.visitors);
  Put<uint32_t>(out, t.rows);
  Put<double>(out, t.month);
}

// Besides saturating, a zero or negative size is stored as 0.
uint32_t StoredBytes(int64_t bytes) {
  return bytes <= 0 ? 0 : bytes >= int64_t{UINT32_MAX} ? UINT32_MAX : static_cast<uint32_t>(bytes);
}

// 8 bytes, which is kIndexEntrySize.
void AppendIndexEntry(std::string& out, uint32_t offset, int32_t firstRow) {
  Put<uint32_t>(out, offset);
  Put<int32_t>(out, firstRow);
}

// Only the year and month of the date count; every day of a month gives the same name.
std::string MonthFileName(double date) {
  const util::DateParts p = util::DecodeDateTime(date);
  return std::to_string(p.year) + "-" + util::MonthNameEn(p.month) + ".dat";
}

// A visitor with empty host and cookie and no lists or hits takes 25 bytes. Referer and user-agent
// counts are stored in one byte each, request and hit counts in two.
void AppendVisitorRecord(std::string& out, const TVisitor& v) {
  // ip, host and cookie lengths, firstTime, duration, the two list counts,
  // the request and hit counts; then per entry its length and its numbers.
  size_t bytes = 4 + 2 + 2 + 8 + 3 + 1 + 1 + 2 + 2 + StoredLength(v.host) + StoredLength(v.cookie) +
                 kHitBytes * v.hits.size();
  for (const TVisitorReferer& r : v.referers) bytes += 2 + StoredLength(r.text);
  for (const TVisitorUserAgent& u : v.userAgents) bytes += 2 + StoredLength(u.text);
  // Per request: the length field and the text, a 2-byte status and 4 bytes of StoredBytes total.
  for (const TVisitorRequest& r : v.requests) bytes += 2 + StoredLength(r.text) + 2 + 4;
  Filler f(out, bytes);
  // The address is stored as four raw bytes, with no length.
  f.PutBytes(v.ip.data(), 4);
  f.PutString(v.host);
  f.PutString(v.cookie);
  f.Put<double>(v.firstTime);
  f.Put<uint8_t>(v.durationHours);
  f.Put<uint8_t>(v.durationMinutes);
  f.Put<uint8_t>(v.durationSeconds);
  f.Put<uint8_t>(static_cast<uint8_t>(v.referers.size()));
  for (const TVisitorReferer& r : v.referers) f.PutString(r.text);
  f.Put<uint8_t>(static_cast<uint8_t>(v.userAgents.size()));
  for (const TVisitorUserAgent& u : v.userAgents) f.PutString(u.text);
  f.Put<uint16_t>(static_cast<uint16_t>(v.requests.size()));
  for (const TVisitorRequest& r : v.requests) {
    f.PutString(r.text);
    f.Put<uint16_t>(r.status);
    f.Put<uint32_t>(StoredBytes(r.totalBytes));
  }
  f.Put<uint16_t>(static_cast<uint16_t>(v.hits.size()));
  // Each hit writes 1+1+1+2+4+1+1+2 = 13 bytes, matching kHitBytes.
  for (const TVisitorHit& h : v.hits) {
    // h, m, s, status, size, referer, user agent, request.
    f.Put<uint8_t>(h.hours);
    f.Put<uint8_t>(h.minutes);
    f.Put<uint8_t>(h.seconds);
    f.Put<uint16_t>(h.status);
    f.Put<uint32_t>(StoredBytes(h.size));
    f.Put<uint8_t>(h.referer);
    f.Put<uint8_t>(h.userAgent);
    f.Put<uint16_t>(h.request);
  }
}

namespace {

// The fields before the lists, up to `part`; the cursor stays after them.
bool ReadHead(Cursor& c, bool hasHost, VisitorPart part, TVisitor& v) {
  for (uint8_t& b : v.ip) b = c.Get<uint8_t>();
  const bool hostToo = part != VisitorPart::kAddress || v.ip == std::array<uint8_t, 4>{};
  // Without hasHost there are no host bytes at all, and host is empty.
  v.host.assign(hasHost && hostToo ? c.GetString() : std::string_view{});
  if (part == VisitorPart::kAddress) return c.ok;
  v.cookie.assign(c.GetString());
  if (part == VisitorPart::kLinks) return c.ok;
  v.firstTime = c.Get<double>();
  v.durationHours = c.Get<uint8_t>();
  v.durationMinutes = c.Get<uint8_t>();
  v.durationSeconds = c.Get<uint8_t>();
  // The record holds no last time of its own, so lastTime starts equal to firstTime.
  v.lastTime = v.firstTime;
  return c.ok;
}

}  // namespace

bool ReadVisitorHead(std::string_view bytes, bool hasHost, VisitorPart part, TVisitor& v) {
  Cursor c{bytes};
  return ReadHead(c, hasHost, part, v);
}

// ReadHead's result is not tested here: a failure there stays in c.ok and is caught at the check
// after the referer count.
bool ReadVisitorRecord(std::string_view bytes, bool hasHost, TVisitor& v) {
  Cursor c{bytes};
  ReadHead(c, hasHost, VisitorPart::kTimes, v);
  v.counted = false;
  v.pages.clear();
  v.refererSites.clear();
  // One display row starting at row 0; the month's row numbering is not in the record.
  v.rowCount = 1;
  v.firstRow = 0;
  const uint8_t referers = c.Get<uint8_t>();
  if (!c.ok) return false;
  v.referers.resize(referers);
  for (TVisitorReferer& r : v.referers) r.text.assign(c.GetString());
  const uint8_t agents = c.Get<uint8_t>();
  if (!c.ok) return false;
  v.userAgents.resize(agents);
  for (TVisitorUserAgent& u : v.userAgents) u.text.assign(c.GetString());
  const uint16_t requests = c.Get<uint16_t>();
  // Each request needs at least 8 bytes (length field, status, total), so with 80 bytes left at
  // most 10 requests pass.
  if (!c.ok || requests > (bytes.size() - c.pos) / 8) return false;
  v.requests.resize(requests);
  for (TVisitorRequest& r : v.requests) {
    r.text.assign(c.GetString());
    r.status = c.Get<uint16_t>();
    r.totalBytes = c.Get<uint32_t>();
    r.firstTime = v.firstTime;
  }
  const uint16_t hits = c.Get<uint16_t>();
  // Same bound for hits at 13 bytes each.
  if (!c.ok || hits > (bytes.size() - c.pos) / kHitBytes) return false;
  v.hits.resize(hits);
  for (TVisitorHit& h : v.hits) {
    h.hours = c.Get<uint8_t>();
    h.minutes = c.Get<uint8_t>();
    h.seconds = c.Get<uint8_t>();
    h.status = c.Get<uint16_t>();
    h.size = c.Get<uint32_t>();
    h.referer = c.Get<uint8_t>();
    h.userAgent = c.Get<uint8_t>();
    h.request = c.Get<uint16_t>();
    // An index may equal its list's count but not exceed it.
    if (h.referer > referers || h.userAgent > agents || h.request > requests) return false;
  }
  return c.ok;
}

// A block shorter than 20 bytes gives a shorter head and so version 0.
int StatisticsVersion(std::string_view block) {
  const std::string_view head = block.substr(0, kStatisticsHeaderSize);
  if (head == kStatisticsHeader3) return 3;
  if (head == kStatisticsHeader2) return 2;
  return 0;
}

// The field order here is what ReadStatistics reads back.
void AppendDayRecord(std::string& out, const TDays& d) {
  Put<int64_t>(out, d.traffic);
  Put<int32_t>(out, d.visitors);
  AppendDayList(out, d.countries);
  AppendDayList(out, d.pages);
  AppendDayList(out, d.referers);
  AppendDayList(out, d.searches);
  AppendDayList(out, d.agents);
  AppendHours(out, d.visitorHours);
  AppendHours(out, d.pageHours);
}

// Always writes the version 3 header, then the days in array order.
void AppendStatistics(std::string& out, const TMonthDays& days) {
  out.append(kStatisticsHeader3);
  for (const TDays& d : days) AppendDayRecord(out, d);
}

// A version 0 block has no header and starts with day data at byte 0; the hour arrays are read for
// versions 2 and 3, and in version 0 they keep the values ResetDays gives them.
bool ReadStatistics(std::string_view block, TMonthDays& days, bool keepLists) {
  ResetDays(days);
  const int version = StatisticsVersion(block);
  Cursor c{block};
  if (version != 0) c.pos = kStatisticsHeaderSize;
  for (TDays& d : days) {
    d.traffic = c.Get<int64_t>();
    d.visitors = c.Get<int32_t>();
    if (!ReadDayList(c, d.countries, true, keepLists) ||
        !ReadDayList(c, d.pages, false, keepLists) ||
        !ReadDayList(c, d.referers, false, keepLists) ||
        !ReadDayList(c, d.searches, false, keepLists) ||
        !ReadDayList(c, d.agents, false, keepLists))
      return false;
    if (version != 0) {
      ReadHours(c, d.visitorHours);
      ReadHours(c, d.pageHours);
    }
    // Catches a failure in the traffic, visitor count or hour reads, which are not checked one by
    // one.
    if (!c.ok) return false;
  }
  return true;
}

}  // namespace vondrel::logs
