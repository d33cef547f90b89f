/*
 * Implements the visitor cache. LoadIP finds a visitor's slot or takes the next slot of the ring,
 * and ReadInto reads the record. ReadInto locates the record through the month file's index,
 * either the one held by LoadIndex or one or two entries read directly. It may read only a head of
 * the record, sets the row range, and for link depths looks up the client and note. VisitorOfRow
 * maps a global row to a visitor through the held index. Clear drops all slots and the held index,
 * so it must follow any change to the sources.
 */
#include "logs/view/visitor_cache.h"

#include <algorithm>
#include <cstring>

#include "logs/db/month_file.h"
#include "logs/parse/read_at.h"
#include "logs/view/visitor_links.h"

namespace vondrel::logs {
namespace {

// Enough for the fields before the lists of nearly every record.
constexpr uint32_t kHeadBytes = 512;

// The lowest flag set wins because the checks run in ascending order: 4|8 gives 4, and 0 gives 16,
// the full depth.
int DepthOf(int flags) {
  if (flags & kLoadAddress) return kLoadAddress;
  if (flags & kLoadLinks) return kLoadLinks;
  if (flags & kLoadTimes) return kLoadTimes;
  return 16;
}

VisitorPart PartOf(int depth) {
  if (depth == kLoadAddress) return VisitorPart::kAddress;
  if (depth == kLoadLinks) return VisitorPart::kLinks;
  return VisitorPart::kTimes;
}

}  // namespace

void VisitorCache::SetSources(const Sources& sources) {
  sources_ = sources;
  // Set after the copy, from sources_' own domain.
  sources_.options.domain = sources_.domain;
  Clear();
}

void VisitorCache::Clear() {
  // A slot counts as empty once its number is -1; its visitor data is left until the slot is
  // reused.
  for (CachedVisitor& s : slots_) s.number = -1;
  clientsBuilt_ = false;
  indexFile_ = -1;
  indexPath_.clear();
}

bool VisitorCache::LoadIP(int32_t number, int flags) {
  if (!started || !sources_.db || number < 0) return false;
  const int depth = DepthOf(flags);
  for (int i = 0; i < kVisitorSlots; ++i) {
    CachedVisitor& s = slots_[i];
    if (s.number != number) continue;
    // A cached slot read less deeply is read again at the deeper depth. A failed re-read empties
    // it and leaves current_ unchanged.
    if (s.depth < depth && !ReadInto(s, number, depth)) return false;
    current_ = i;
    return true;
  }
  // On a miss the ring slot at next_ is replaced, and next_ advances even when the read fails.
  const int slot = next_;
  next_ = (next_ + 1) % kVisitorSlots;
  if (!ReadInto(slots_[slot], number, depth)) return false;
  current_ = slot;
  return true;
}

bool VisitorCache::ReadInto(CachedVisitor& slot, int32_t number, int depth) {
  // Marked empty first, so a failed read leaves no slot claiming this number.
  slot.number = -1;
  const LogDatabase& db = *sources_.db;
  const int f = FindLogData(db, number, true);
  if (f < 0) return false;
  const TLogData& d = db.logData[f];
  const int32_t local = number - d.firstVisitor;
  if (!d.fd.valid() || local < 0 || local >= d.visitors) return false;

  uint32_t offset = 0, end = d.visitorBytes;
  int32_t row = 0, nextRow = d.rows;
  // A held index counts only for the same file position and path; otherwise one entry, or two when
  // a next visitor exists, is read from the file.
  if (f == indexFile_ && indexPath_ == d.path) {
    offset = offsets_[local];
    row = rows_[local];
    if (local + 1 < d.visitors) {
      end = offsets_[local + 1];
      nextRow = rows_[local + 1];
    }
  } else {
    char entry[2 * kIndexEntrySize];
    const bool hasNext = local + 1 < d.visitors;
    // Index entries follow the visitor area and statistics, each holding a 4-byte record offset
    // and then a 4-byte first row; the next entry gives the end and next row.
    const int64_t at = int64_t{d.visitorBytes} + d.statisticsBytes + int64_t{local} * kIndexEntrySize;
    if (!ReadAt(d.fd.get(), entry, hasNext ? 2 * kIndexEntrySize : kIndexEntrySize, at)) return false;
    std::memcpy(&offset, entry, 4);
    std::memcpy(&row, entry + 4, 4);
    if (hasNext) {
      std::memcpy(&end, entry + kIndexEntrySize, 4);
      std::memcpy(&nextRow, entry + kIndexEntrySize + 4, 4);
    }
  }
  if (offset >= d.visitorBytes) return false;
  // An end out of range falls back to the end of the area; the last visitor keeps visitorBytes and
  // d.rows as its end and next row.
  if (end <= offset || end > d.visitorBytes) end = d.visitorBytes;

  // Only version 3 records hold a host text.
  const bool hasHost = d.version == 3;
  TVisitor& v = slot.v;
  uint32_t size = end - offset;
  bool ok = false;
  // For a partial read only the first 512 bytes are tried; if the head does not parse from them,
  // the whole record is read below.
  if (depth < kFull && size > kHeadBytes) {
    buffer_.resize(kHeadBytes);
    ok = ReadAt(d.fd.get(), buffer_.data(), kHeadBytes, offset) &&
         ReadVisitorHead(buffer_, hasHost, PartOf(depth), v);
  }
  if (!ok) {
    buffer_.resize(size);
    if (!ReadAt(d.fd.get(), buffer_.data(), size, offset)) return false;
    ok = depth < kFull ? ReadVisitorHead(buffer_, hasHost, PartOf(depth), v)
                       : ReadVisitorRecord(buffer_, hasHost, v);
    if (!ok) return false;
  }
  ++reads_;
  // A damaged index must not place a visitor outside its file's rows.
  const bool rowOk = row >= 0 && row < d.rows;
  // A row outside the file is clamped: with 10 rows, row 15 becomes 9 and the visitor gets 1 row.
  if (!rowOk) row = std::clamp(row, 0, std::max(d.rows - 1, 0));
  v.firstRow = row;
  slot.firstRow = int64_t{d.firstRow} + row;
  slot.rows = rowOk && nextRow > row && nextRow <= d.rows ? nextRow - row : 1;
  slot.client = -1;
  slot.cookieMatch = false;
  slot.note = -1;
  if (depth >= kLoadLinks) {
    if (sources_.users) {
      // The client lookup is built once, on the first link read after a Clear.
      if (!clientsBuilt_) {
        clients_.Build(*sources_.users);
        clientsBuilt_ = true;
      }
      const ClientLink link = clients_.Find(v);
      slot.client = link.client;
      slot.cookieMatch = link.cookieMatch;
    }
    if (sources_.notes) slot.note = FindNote(*sources_.notes, v);
  }
  // Only full reads derive the display lists.
  if (depth == kFull) Load2IP(v, sources_.options);
  slot.depth = depth;
  slot.number = number;
  return true;
}

bool VisitorCache::LoadIndex(int file) {
  const TLogData& d = sources_.db->logData[file];
  if (file == indexFile_ && indexPath_ == d.path) return true;
  // Reset before reading, so a failed read leaves no index held.
  indexFile_ = -1;
  const size_t n = static_cast<size_t>(std::max(d.visitors, 0));
  std::string bytes(n * kIndexEntrySize, '\0');
  if (!ReadAt(d.fd.get(), bytes.data(), bytes.size(), int64_t{d.visitorBytes} + d.statisticsBytes)) return false;
  offsets_.resize(n);
  rows_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    std::memcpy(&offsets_[i], bytes.data() + i * kIndexEntrySize, 4);
    std::memcpy(&rows_[i], bytes.data() + i * kIndexEntrySize + 4, 4);
  }
  indexFile_ = file;
  indexPath_ = d.path;
  return true;
}

int32_t VisitorCache::VisitorOfRow(int64_t row) {
  if (!started || !sources_.db) return -1;
  const int f = FindLogData(*sources_.db, row, false);
  if (f < 0 || !LoadIndex(f)) return -1;
  const TLogData& d = sources_.db->logData[f];
  const int64_t local = row - d.firstRow;
  // The last visitor whose first row is at or before the row.
  const auto it = std::upper_bound(rows_.begin(), rows_.end(), local);
  if (it == rows_.begin()) return -1;
  return d.firstVisitor + static_cast<int32_t>(it - rows_.begin() - 1);
}

}  // namespace vondrel::logs
