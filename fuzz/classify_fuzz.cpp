// Classification over arbitrary bytes: link decoding, referer classification,
// the user-agent automaton (checked against a linear scan) and Load2IP over a
// visitor whose texts are the input's lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logs/classify/classify_visitor.h"
#include "logs/classify/file_type.h"
#include "logs/classify/referer.h"
#include "logs/classify/str_code_link.h"
#include "logs/classify/user_agent.h"
#include "logs/classify/user_agent_extra.h"

using namespace vondrel::logs;

namespace {

// The first built-in row that occurs; the first second-table row that occurs
// when none does, or when it lists the built-in winner under "over:".
int ReferenceRow(std::string_view ua, UserAgentTable table) {
  int builtIn = -1;
  const auto& rows = UserAgentRows(table).rows;
  for (size_t r = 0; r < rows.size() && builtIn < 0; ++r) {
    if (ua.find(rows[r].key) != std::string_view::npos) builtIn = static_cast<int>(r);
  }
  const auto& extra = ExtraUserAgentRows().rows[static_cast<int>(table)];
  for (size_t r = 0; r < extra.size(); ++r) {
    if (ua.find(extra[r].key) == std::string_view::npos) continue;
    const auto& over = extra[r].over;
    if (builtIn < 0 || std::find(over.begin(), over.end(), builtIn) != over.end())
      return kExtraRowBase + static_cast<int>(r);
    break;
  }
  return builtIn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);

  std::string decoded;
  StrCodeLink(in, decoded);
  if (decoded.size() > in.size()) std::abort();

  TSBX sbx;
  RefererToSBX(in, sbx);
  if (sbx.engine < -1 || sbx.engine >= static_cast<int32_t>(SearchEngines().size())) std::abort();

  const UserAgentMatch m = MatchUserAgent(in);
  for (auto t : {UserAgentTable::kRobots, UserAgentTable::kSystems, UserAgentTable::kBrowsers}) {
    if (m[t] != ReferenceRow(in, t)) std::abort();
    if (MatchesAnyRow(in, t) != (m[t] >= 0)) std::abort();
  }
  StrToFileType(in, false);

  // Lines of the input as requests, referers and user agents in turn.
  TVisitor v;
  size_t kind = 0;
  for (size_t start = 0; start <= in.size();) {
    size_t end = in.find('\n', start);
    if (end == std::string_view::npos) end = in.size();
    const std::string line(in.substr(start, end - start));
    switch (kind++ % 3) {
      case 0: v.requests.emplace_back().text = line; v.requests.back().totalBytes = size; break;
      case 1: v.referers.emplace_back().text = line; break;
      default: v.userAgents.emplace_back().text = line; break;
    }
    start = end + 1;
  }
  Load2IP(v, {.domain = "example.com", .hideSmallPictures = (size & 1) != 0, .smallPictureBytes = 64});
  if (v.rowCount < 1) std::abort();
  return 0;
}
