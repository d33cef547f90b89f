// HtmlToText over arbitrary bytes in every charset: it must end, stay in
// bounds and never write more than a few bytes per input byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mail/html_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view html(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string text = vondrel::mail::HtmlToText(html, data[0] % 4);
  if (text.size() > 4 * html.size() + 4) std::abort();
  return 0;
}
