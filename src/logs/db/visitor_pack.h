// A built visitor as one run of bytes, for handing visitors from the thread
// that groups them to the thread that writes them. Each side keeps its own
// visitors and their buffers in its own core's cache; only this run of bytes,
// written and read in sequence, goes across. In-process only: never stored.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "logs/db/visitor.h"

namespace vondrel::logs {

// Appends v to out: every field but the display lists (pages, referer
// sites), which Load2IP derives.
void PackVisitor(const TVisitor& v, std::string& out);

// A visitor as the grouping builds it, its texts viewed in the log lines it
// comes from. Packed, it reads back as a new TVisitor with these fields.
struct VisitorDraft {
  struct Request {
    std::string_view text;
    uint16_t status = 0;
    int64_t totalBytes = 0;
    double firstTime = 0;
  };
  std::array<uint8_t, 4> ip{};
  std::string_view host;
  double firstTime = 0;
  double lastTime = 0;
  bool counted = false;
  std::vector<TVisitorHit> hits;
  std::vector<Request> requests;
  std::vector<std::string_view> referers;
  std::vector<std::string_view> userAgents;
};

// Appends d to out as PackVisitor appends the visitor it stands for.
void PackVisitor(const VisitorDraft& d, std::string& out);

// Reads packed visitors in order into a visitor of its own. That visitor,
// and the list entries it gives up to a smaller one, keep their buffers from
// visitor to visitor, so that reading allocates nothing once they have grown.
class VisitorUnpacker {
 public:
  // The visitor PackVisitor wrote at offset `at` of packed, with empty
  // display lists; at moves past it. Valid until the next call.
  TVisitor& Next(std::string_view packed, size_t& at);

 private:
  TVisitor v_;
  std::vector<TVisitorRequest> requests_;
  std::vector<TVisitorReferer> referers_;
  std::vector<TVisitorUserAgent> userAgents_;
};

}  // namespace vondrel::logs
