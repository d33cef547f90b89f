/*
 * Indexes each day list with an open-addressed table of entry index + 1, using linear probing over
 * a power-of-two size. The table is kept at most half full, so every probe reaches an empty slot.
 * AppendRaw adds entries without indexing them and marks the table stale; the next Find rebuilds
 * it in entry order. Text keys and numeric keys share one table but never match each other.
 */
#include "logs/db/day_data.h"

#include <algorithm>
#include <string_view>

#include "util/saturate.h"
#include "util/text_hash.h"

namespace vondrel::logs {
namespace {

using util::HashText;

uint64_t HashNumber(int32_t n) {
  // The key is multiplied and then folded with its upper bits so that nearby numbers spread over
  // the low bits the slot mask uses.
  uint64_t h = static_cast<uint32_t>(n) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29) ^ 0x5555;
}

}  // namespace

void TDayData::Clear() {
  count_ = 0;
  byNumber_.clear();
  // Zeroing the slots with count_ at 0 leaves a consistent empty index, hence indexed_ true;
  // items_ keep their strings for reuse.
  std::fill(slots_.begin(), slots_.end(), 0);
  indexed_ = true;
}

TDayData2& TDayData::AppendRaw(bool byNumber) {
  // Spare entries past count_ are reused and their old strings cleared, which keeps their
  // capacity.
  if (count_ == items_.size()) items_.emplace_back();
  TDayData2& e = items_[count_++];
  e.key.clear();
  e.second.clear();
  e.numericKey = 0;
  e.small = e.small2 = 0;
  e.amount = 0;
  e.count = 0;
  byNumber_.push_back(byNumber ? 1 : 0);
  indexed_ = false;
  return e;
}

void TDayData::Rehash(size_t slots) {
  slots_.assign(slots, 0);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < count_; ++i) {
    const TDayData2& e = items_[i];
    size_t s = KeyHash(byNumber_[i], e.key, e.numericKey) & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<int32_t>(i + 1);
  }
  indexed_ = true;
}

uint64_t TDayData::KeyHash(bool byNumber, std::string_view key, int32_t numericKey) {
  return byNumber ? HashNumber(numericKey) : HashText(key);
}

void TDayData::Prefetch(uint64_t hash, int step) const {
  if (slots_.empty()) return;
  const int32_t* slot = &slots_[hash & (slots_.size() - 1)];
  if (step == 0) {
    __builtin_prefetch(slot);
    return;
  }
  // A slot only ever holds an entry below count_ (or 0), indexed or not.
  const size_t at = static_cast<size_t>(*slot);
  // A slot filled before Clear or before newer AppendRaw calls may be stale; the bound check keeps
  // step 1 from reading past the live entries.
  if (at == 0 || at > count_) return;
  const TDayData2& e = items_[at - 1];
  __builtin_prefetch(step == 1 ? static_cast<const void*>(&e) : static_cast<const void*>(e.key.data()));
}

size_t TDayData::Find(bool byNumber, std::string_view key, int32_t numericKey,
                      std::string_view second, int16_t small, uint64_t hash) {
  // Growth keeps slots at least 2 * (count_ + 1): with 31 entries 64 slots suffice, and with 32
  // entries 66 are needed, so the table goes to 128.
  if (slots_.size() < 2 * (count_ + 1)) {
    // Entries read from a file can outgrow a single doubling.
    size_t slots = slots_.size() < 64 ? 64 : slots_.size() * 2;
    while (slots < 2 * (count_ + 1)) slots *= 2;
    Rehash(slots);
  } else if (!indexed_) {
    Rehash(slots_.size());
  }
  // A list read from a file may hold the same key twice; the first one wins,
  // as a front-to-back search would find it. Rehash keeps entries in order,
  // so the first of equal keys sits first on its probe path.
  const size_t mask = slots_.size() - 1;
  size_t s = hash & mask;
  while (int32_t at = slots_[s]) {
    const size_t i = static_cast<size_t>(at - 1);
    const TDayData2& e = items_[i];
    if (byNumber ? (byNumber_[i] && e.numericKey == numericKey) : (!byNumber_[i] && e.key == key))
      return i;
    s = (s + 1) & mask;
  }
  TDayData2& e = AppendRaw(byNumber);
  e.key.assign(key);
  e.second.assign(second);
  e.numericKey = numericKey;
  e.small = small;
  // The probe stopped at an empty slot, which the new entry takes; count_ already counts it, so it
  // stores index + 1.
  slots_[s] = static_cast<int32_t>(count_);
  indexed_ = true;
  return count_ - 1;
}

void AddDayData(TDayData& data, bool byNumber, std::string_view key, int32_t numericKey,
                std::string_view second, int16_t small, int64_t amount) {
  AddDayData(data, byNumber, key, numericKey, second, small, amount,
             TDayData::KeyHash(byNumber, key, numericKey));
}

void AddDayData(TDayData& data, bool byNumber, std::string_view key, int32_t numericKey,
                std::string_view second, int16_t small, int64_t amount, uint64_t hash) {
  TDayData2& e = data[data.Find(byNumber, key, numericKey, second, small, hash)];
  // The amount holds at the int64 limits instead of wrapping; only the first addition of a key
  // sets its second text and small field.
  e.amount = util::AddSaturated(e.amount, amount);
  e.count += 1;
}

void ResetDays(TMonthDays& days) {
  for (TDays& d : days) {
    d.traffic = 0;
    d.visitors = 0;
    // Clear keeps each list's buffers for the next month.
    d.countries.Clear();
    d.pages.Clear();
    d.referers.Clear();
    d.searches.Clear();
    d.agents.Clear();
    d.visitorHours.fill({});
    d.pageHours.fill({});
  }
}

}  // namespace vondrel::logs
