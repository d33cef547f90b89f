#include "logs/classify/user_agent.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "logs/classify/user_agent_extra.h"

namespace vondrel::logs {
namespace {

constexpr uint8_t kNoRow = 0xFF;

// The automaton reports six tables: the built-in robots, systems and
// browsers (slots 0..2), then the rows of the second table (slots 3..5).
constexpr int kSlots = 2 * kUserAgentTableCount;
// Padded to eight bytes: the scan takes the minimum of all eight at once.
using SlotRows = std::array<uint8_t, 8>;

std::span<const TSB> BuiltInRows(int t) { return UserAgentRows(static_cast<UserAgentTable>(t)).rows; }

// Keys of slot s in row order.
std::vector<std::string_view> SlotKeys(int s) {
  std::vector<std::string_view> keys;
  if (s < kUserAgentTableCount) {
    for (const TSB& r : BuiltInRows(s)) keys.push_back(r.key);
  } else {
    for (const ExtraUserAgentRow& r : ExtraUserAgentRows().rows[s - kUserAgentTableCount]) keys.push_back(r.key);
  }
  return keys;
}

SlotRows NoRows() {
  SlotRows r;
  r.fill(kNoRow);
  return r;
}

// Aho-Corasick over the keys of all six tables as a dense DFA on byte
// classes. States that report a key are numbered last, so "does this state
// report" is one comparison; transitions hold the target's offset (id *
// classes) to save a multiply per byte.
struct Automaton {
  std::array<uint8_t, 256> byteClass{};
  uint32_t classes = 1;
  uint32_t firstOutputOffset = 0;
  std::vector<uint32_t> next;
  // Per reporting state: lowest row of each slot among the keys ending here.
  std::vector<SlotRows> rows;

  Automaton() { Build(); }

  void Build() {
    std::vector<std::string_view> keys[kSlots];
    for (int t = 0; t < kSlots; ++t) keys[t] = SlotKeys(t);
    for (int t = 0; t < kSlots; ++t) {
      for (std::string_view key : keys[t]) {
        for (unsigned char c : key) {
          if (byteClass[c] == 0) byteClass[c] = static_cast<uint8_t>(classes++);
        }
      }
    }
    // Trie.
    std::vector<int32_t> go(classes, -1);
    std::vector<SlotRows> out(1, NoRows());
    for (int t = 0; t < kSlots; ++t) {
      for (size_t r = 0; r < keys[t].size(); ++r) {
        size_t s = 0;
        for (unsigned char c : keys[t][r]) {
          int32_t& child = go[s * classes + byteClass[c]];
          if (child < 0) {
            child = static_cast<int32_t>(out.size());
            out.push_back(NoRows());
            go.resize(go.size() + classes, -1);
          }
          s = static_cast<size_t>(go[s * classes + byteClass[c]]);
        }
        out[s][t] = std::min<uint8_t>(out[s][t], static_cast<uint8_t>(r));
      }
    }
    // Failure links in breadth-first order turn the trie into a DFA and fold
    // the outputs of each state's proper suffixes into it.
    const size_t states = out.size();
    std::vector<int32_t> fail(states, 0);
    std::vector<size_t> order;
    order.reserve(states);
    std::deque<size_t> queue;
    for (uint32_t c = 0; c < classes; ++c) {
      int32_t& v = go[c];
      if (v < 0) {
        v = 0;
      } else {
        fail[v] = 0;
        queue.push_back(static_cast<size_t>(v));
      }
    }
    order.push_back(0);
    while (!queue.empty()) {
      size_t u = queue.front();
      queue.pop_front();
      order.push_back(u);
      for (int t = 0; t < kSlots; ++t) out[u][t] = std::min(out[u][t], out[fail[u]][t]);
      for (uint32_t c = 0; c < classes; ++c) {
        int32_t& v = go[u * classes + c];
        int32_t viaFail = go[static_cast<size_t>(fail[u]) * classes + c];
        if (v < 0) {
          v = viaFail;
        } else {
          fail[v] = viaFail;
          queue.push_back(static_cast<size_t>(v));
        }
      }
    }
    // Renumber: silent states first (root stays 0), reporting states last.
    auto reports = [&](size_t s) { return out[s] != NoRows(); };
    std::vector<uint32_t> id(states);
    uint32_t nextId = 0;
    for (size_t s : order) if (!reports(s)) id[s] = nextId++;
    firstOutputOffset = nextId * classes;
    for (size_t s : order) {
      if (reports(s)) {
        id[s] = nextId++;
        rows.push_back(out[s]);
      }
    }
    next.assign(states * classes, 0);
    for (size_t s = 0; s < states; ++s) {
      for (uint32_t c = 0; c < classes; ++c) {
        next[id[s] * classes + c] = id[static_cast<size_t>(go[s * classes + c])] * classes;
      }
    }
  }

  const SlotRows& RowsAt(uint32_t offset) const {
    return rows[(offset - firstOutputOffset) / classes];
  }
};

const Automaton& TheAutomaton() {
  static const Automaton automaton;
  return automaton;
}

// The winner of table t: the built-in row, unless the first second-table row
// that occurs lists it under "over:"; without a built-in row, that second-
// table row.
int Winner(const SlotRows& best, int t) {
  const uint8_t builtIn = best[t];
  const uint8_t extra = best[t + kUserAgentTableCount];
  if (extra == kNoRow) return builtIn == kNoRow ? -1 : builtIn;
  if (builtIn == kNoRow) return kExtraRowBase + extra;
  const std::vector<int>& over = ExtraUserAgentRows().rows[t][extra].over;
  return std::find(over.begin(), over.end(), builtIn) != over.end() ? kExtraRowBase + extra : builtIn;
}

}  // namespace

UserAgentMatch MatchUserAgent(std::string_view userAgent) {
  const Automaton& a = TheAutomaton();
  const uint32_t* next = a.next.data();
  const uint8_t* cls = a.byteClass.data();
  const uint32_t firstOut = a.firstOutputOffset;
  SlotRows best = NoRows();
  uint32_t s = 0;
  for (unsigned char c : userAgent) {
    s = next[s + cls[c]];
    if (s >= firstOut) {
      const SlotRows& r = a.RowsAt(s);
      for (size_t t = 0; t < best.size(); ++t) best[t] = std::min(best[t], r[t]);
    }
  }
  UserAgentMatch m;
  for (int t = 0; t < kUserAgentTableCount; ++t) m.row[t] = Winner(best, t);
  return m;
}

int MatchUserAgentRow(std::string_view userAgent, UserAgentTable table) {
  return MatchUserAgent(userAgent)[table];
}

bool MatchesAnyRow(std::string_view userAgent, UserAgentTable table) {
  const Automaton& a = TheAutomaton();
  const int t = static_cast<int>(table);
  uint32_t s = 0;
  for (unsigned char c : userAgent) {
    s = a.next[s + a.byteClass[c]];
    if (s >= a.firstOutputOffset) {
      const SlotRows& r = a.RowsAt(s);
      if (r[t] != kNoRow || r[t + kUserAgentTableCount] != kNoRow) return true;
    }
  }
  return false;
}

std::string_view UserAgentName(UserAgentTable table, int row) {
  if (row >= kExtraRowBase) {
    const auto& extra = ExtraUserAgentRows().rows[static_cast<int>(table)];
    const auto i = static_cast<size_t>(row - kExtraRowBase);
    return i < extra.size() ? std::string_view(extra[i].name) : std::string_view();
  }
  const auto& rows = UserAgentRows(table).rows;
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return {};
  return rows[static_cast<size_t>(row)].name;
}

}  // namespace vondrel::logs
