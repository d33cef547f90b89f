// The lookup behind the client links of visitors: for every address and
// every cookie of the clients in use, the first client (table order) that
// has it. Built once from the client table, then each visitor is linked by
// two hash look-ups instead of a walk over every client. Gives the same
// link as FindClient (visitor_links.h). Build on one thread; Find from any
// thread while nobody builds.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logs/db/visitor.h"
#include "logs/view/visitor_links.h"
#include "store/records.h"

namespace vondrel::logs {

class ClientIndex {
 public:
  // Replaces the lookup with one of `users`.
  void Build(const std::vector<store::TUsers>& users);
  // The first client in use whose addresses hold the visitor's address or
  // whose cookies hold its non-empty cookie; cookieMatch when the cookie
  // decided. No allocation.
  ClientLink Find(const TVisitor& v) const;
  bool empty() const { return byIp_.empty() && byCookie_.empty(); }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<int32_t, int32_t> byIp_;
  std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> byCookie_;
};

}  // namespace vondrel::logs
