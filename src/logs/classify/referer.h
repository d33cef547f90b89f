// Referer classification: which search engine a referer comes from and the
// search phrase it carries. Pure; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vondrel::logs {

struct TSBX {
  std::string phrase;  // windows-1251, lower case, trimmed; empty for no search engine
  std::string host;    // host without "www.", lower case; the referer when it has none
  int32_t engine = -1; // number in SearchEngines(), -1 for none
};

// Classifies one referer into out, reusing out's buffers (no allocation once
// they have grown). Never fails: an unknown host gives engine -1.
void RefererToSBX(std::string_view referer, TSBX& out);
TSBX RefererToSBX(std::string_view referer);

}  // namespace vondrel::logs
