// A uniform view of one block-framed kind's table, so that the block file
// algorithms work on any record type. TableOf<R> adapts a std::vector<R>
// that the caller owns (and that must outlive the adapter). No locking of
// its own: BlockStore uses it under the kind's lock.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "store/codec.h"
#include "store/record_codec.h"

namespace vondrel::store {

class RecordTable {
 public:
  virtual ~RecordTable() = default;
  virtual int32_t Size() const = 0;
  // Replaces the table by n free records (inUse 0, filePosition -1).
  virtual void Reset(int32_t n) = 0;
  // Makes record i a free record.
  virtual void Clear(int32_t i) = 0;
  virtual uint8_t InUse(int32_t i) const = 0;
  virtual int32_t FilePosition(int32_t i) const = 0;
  virtual void SetFilePosition(int32_t i, int32_t pos) = 0;
  // Appends record i's fields.
  virtual void Encode(int32_t i, Writer& w) const = 0;
  // Replaces record i by the decoded fields; false when they were damaged.
  virtual bool Decode(int32_t i, Reader& r) = 0;
};

template <class R>
class TableOf final : public RecordTable {
 public:
  explicit TableOf(std::vector<R>& v) : v_(v) {}
  int32_t Size() const override { return static_cast<int32_t>(v_.size()); }
  void Reset(int32_t n) override { v_.assign(static_cast<size_t>(n), R{}); }
  void Clear(int32_t i) override { v_[i] = R{}; }
  uint8_t InUse(int32_t i) const override { return v_[i].inUse; }
  int32_t FilePosition(int32_t i) const override { return v_[i].filePosition; }
  void SetFilePosition(int32_t i, int32_t pos) override { v_[i].filePosition = pos; }
  void Encode(int32_t i, Writer& w) const override { EncodeRecord(v_[i], w); }
  bool Decode(int32_t i, Reader& r) override { return DecodeRecord(r, v_[i]); }

 private:
  std::vector<R>& v_;
};

template <class R>
std::unique_ptr<RecordTable> MakeTable(std::vector<R>& v) {
  return std::make_unique<TableOf<R>>(v);
}

// The slot rule of every create operation: the first record whose inUse is
// 0, or a new one at the end; it is filled from tmpl with inUse 1. Returns
// its index; the caller then saves it.
template <class R>
int32_t AllocateSlot(std::vector<R>& table, const R& tmpl) {
  size_t i = 0;
  while (i < table.size() && table[i].inUse != 0) ++i;
  if (i == table.size()) table.emplace_back();
  const int32_t keep = table[i].filePosition;
  table[i] = tmpl;
  table[i].inUse = 1;
  table[i].filePosition = keep;  // the old block is killed by the next save
  return static_cast<int32_t>(i);
}

}  // namespace vondrel::store
