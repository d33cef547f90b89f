// The visitor cache of the log views: 256 visitor slots in a ring, each
// holding one visitor read from its month file with its client and note
// links. LoadIP makes a visitor current, reading only as much of its record
// as the flags ask for. The log database, the client and note tables are
// the caller's and must not change while the cache reads them; Clear()
// after they did. One thread at a time.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "logs/classify/classify_visitor.h"
#include "logs/db/log_data.h"
#include "logs/db/visitor.h"
#include "logs/view/client_index.h"
#include "store/records.h"

namespace vondrel::logs {

// LoadIP's early stops.
enum LoadIPFlags : int {
  kLoadAddress = 1,  // the address (and the host text when it is 0.0.0.0)
  kLoadLinks = 4,    // up to the client and note links
  kLoadTimes = 8,    // up to first time and duration, without the lists
};

constexpr int kVisitorSlots = 256;

struct CachedVisitor {
  int32_t number = -1;    // global visitor number, -1 empty
  int64_t firstRow = 0;   // global first row
  int32_t rows = 1;       // display rows by the month file's index
  int32_t client = -1;
  bool cookieMatch = false;
  int32_t note = -1;
  int depth = 0;          // how much was read: 1, 4, 8 or kFull
  TVisitor v;
};

class VisitorCache {
 public:
  struct Sources {
    const LogDatabase* db = nullptr;
    const std::vector<store::TUsers>* users = nullptr;  // may be null: no clients
    const std::vector<store::TNote>* notes = nullptr;   // may be null: no notes
    Load2IPOptions options;
    std::string domain;  // keeps options.domain's text alive
  };

  VisitorCache() = default;
  VisitorCache(const VisitorCache&) = delete;
  VisitorCache& operator=(const VisitorCache&) = delete;

  // New tables; empties the cache.
  void SetSources(const Sources& sources);
  // Set once the first re-read of the log databases has started; until
  // then LoadIP answers false.
  bool started = false;

  // Makes visitor `number` current. Flags stop the read early (the lowest
  // flag set wins); 0 reads everything and derives the display lists.
  // False when no month file holds the number or its record is damaged.
  bool LoadIP(int32_t number, int flags = 0);
  const CachedVisitor& current() const { return slots_[current_]; }

  // Every slot empty and the client lookup made again from the client
  // table when next needed (the links must be made again).
  void Clear();

  // The visitor whose rows hold global row `row`, -1 when none. Reads the
  // index of the month file once and keeps it until another file is needed.
  int32_t VisitorOfRow(int64_t row);

  // Visitor records read from the month files so far.
  int64_t reads() const { return reads_; }

 private:
  static constexpr int kFull = 16;
  bool ReadInto(CachedVisitor& slot, int32_t number, int depth);
  bool LoadIndex(int file);

  Sources sources_;
  ClientIndex clients_;
  bool clientsBuilt_ = false;  // clients_ holds the current client table
  std::array<CachedVisitor, kVisitorSlots> slots_;
  int current_ = 0;
  int next_ = 0;
  std::string buffer_;  // one record's bytes, reused
  // The index of one month file: record offsets and first rows.
  int indexFile_ = -1;
  std::string indexPath_;
  std::vector<uint32_t> offsets_;
  std::vector<int32_t> rows_;
  int64_t reads_ = 0;
};

}  // namespace vondrel::logs
