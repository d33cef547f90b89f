// Day statistics of the open month: per day its traffic, counted visitors,
// five keyed lists (countries, pages, referers, searches, agents) and two hour
// tables. The lists keep their insertion order (that is the stored order) and
// are found through a hash index beside them. One thread at a time.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vondrel::logs {

struct TDayData2 {
  std::string key;
  std::string second;
  int32_t numericKey = 0;
  int16_t small = 0;
  int16_t small2 = 0;
  int64_t amount = 0;
  int32_t count = 0;
};

// A counted list of TDayData2, in the order the entries were added.
class TDayData {
 public:
  // Entries beyond count() are spare, kept for their string buffers.
  size_t count() const { return count_; }
  const TDayData2& operator[](size_t i) const { return items_[i]; }
  TDayData2& operator[](size_t i) { return items_[i]; }
  // Empties the list; keeps its buffers.
  void Clear();
  // Appends an entry as read from a file, without looking for its key.
  TDayData2& AppendRaw(bool byNumber);
  // Finds the entry by text key (byNumber false) or numeric key (true),
  // creating it with zero counters (and the given second text and small
  // field) when missing; returns its index.
  size_t Find(bool byNumber, std::string_view key, int32_t numericKey, std::string_view second,
              int16_t small) {
    return Find(byNumber, key, numericKey, second, small, KeyHash(byNumber, key, numericKey));
  }
  // Find with the key's KeyHash.
  size_t Find(bool byNumber, std::string_view key, int32_t numericKey, std::string_view second,
              int16_t small, uint64_t hash);
  static uint64_t KeyHash(bool byNumber, std::string_view key, int32_t numericKey);
  // Hints for a run of Finds on large lists, whose slots and entries are
  // seldom in the cache: the slot a key's search starts at (step 0), the
  // entry in that slot (step 1, after step 0) and that entry's key text
  // (step 2). Each step only asks memory for what the next one reads, so
  // that the misses of many keys overlap.
  void Prefetch(uint64_t hash, int step) const;

 private:
  void Rehash(size_t slots);
  std::vector<TDayData2> items_;
  std::vector<uint8_t> byNumber_;  // per entry: keyed by number
  std::vector<int32_t> slots_;     // entry index + 1, 0 empty
  size_t count_ = 0;
  bool indexed_ = true;            // false after AppendRaw until the next Find
};

// Adds amount and one to the count of the entry of the key, creating it
// first when missing (see TDayData::Find).
void AddDayData(TDayData& data, bool byNumber, std::string_view key, int32_t numericKey,
                std::string_view second, int16_t small, int64_t amount);
// AddDayData with the key's TDayData::KeyHash.
void AddDayData(TDayData& data, bool byNumber, std::string_view key, int32_t numericKey,
                std::string_view second, int16_t small, int64_t amount, uint64_t hash);

struct THourStat {
  int32_t count = 0;
  int64_t amount = 0;
};

struct TDays {
  int64_t traffic = 0;
  int32_t visitors = 0;
  TDayData countries, pages, referers, searches, agents;
  std::array<THourStat, 24> visitorHours{};
  std::array<THourStat, 24> pageHours{};
};

using TMonthDays = std::array<TDays, 31>;

// Empties the lists and zeroes the counters of all 31 days.
void ResetDays(TMonthDays& days);

}  // namespace vondrel::logs
