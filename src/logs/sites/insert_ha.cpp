#include "logs/sites/insert_ha.h"

namespace vondrel::logs {

namespace {

// The value of `key` (without its percent signs), or null to keep it.
const std::string* KeyValue(std::string_view key, const store::TDownloads* profile,
                            const store::TAccounts* site, std::string& scratch) {
  if (profile) {
    if (key == "host") return &profile->host;
    if (key == "userId") return &profile->user;
  }
  if (site) {
    if (key == "domain") return &site->name;
    if (key == "domainName") {
      const size_t dot = site->name.rfind('.');
      scratch = dot == std::string::npos ? site->name : site->name.substr(0, dot);
      return &scratch;
    }
    if (key == "insert1") return &site->insert1;
    if (key == "insert2") return &site->insert2;
  }
  return nullptr;
}

}  // namespace

std::string InsertHA(std::string_view text, const store::TDownloads* profile,
                     const store::TAccounts* site) {
  std::string out;
  out.reserve(text.size());
  std::string scratch;
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('%', i);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) break;
    const std::string* value = KeyValue(text.substr(open + 1, close - open - 1), profile, site, scratch);
    if (value) {
      out.append(text.substr(i, open - i));
      out += *value;
      i = close + 1;
    } else {
      // Not a key: keep the first percent sign and look again from the second,
      // which may open a key of its own.
      out.append(text.substr(i, close - i));
      i = close;
    }
  }
  out.append(text.substr(i));
  return out;
}

}  // namespace vondrel::logs
