// Feeds arbitrary bytes to the header and transfer decoders and the charset
// re-coding, and checks the properties that hold for every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/charsets.h"
#include "util/codec_words.h"
#include "util/codecs.h"

using namespace vondrel::util;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// Standard padded base64, used below to check that StrCodeB decodes it back to the input.
std::string EncodeBase64(std::string_view s) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  // Whole 3-byte groups, each becoming four characters. A tail of one or two bytes is padded with
  // "==" or "=" below.
  for (; i + 2 < s.size(); i += 3) {
    uint32_t v = uint8_t(s[i]) << 16 | uint8_t(s[i + 1]) << 8 | uint8_t(s[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kAlphabet[(v >> k) & 63];
  }
  if (i + 1 == s.size()) {
    uint32_t v = uint8_t(s[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == s.size()) {
    uint32_t v = uint8_t(s[i]) << 16 | uint8_t(s[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // First byte picks the re-coding pair (including out-of-range indexes).
  const int from = static_cast<int>(data[0] % 6) - 1;
  // Both indexes range from -1 to 4: a first byte of 20 gives from = 1 and to = 2.
  const int to = static_cast<int>((data[0] / 6) % 6) - 1;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  int charset = -1;
  std::string words = DecodeWords(text, true, charset);
  Check(charset >= 0 && charset < kCharsetCount);
  int rawCharset = -1;
  std::string raw = DecodeWords(text, false, rawCharset);
  // Decoding with and without re-coding must detect the same charset, and re-coding the raw result
  // from it to 0 must equal the re-coded one.
  Check(rawCharset == charset);
  Check(StrCode(raw, charset, 0) == words);
  Check(words.size() <= text.size());

  std::string q = StrCodeQ(text);
  Check(q.size() <= text.size());
  std::string b = StrCodeB(text);
  // Base64 yields at most 3 bytes per 4 characters; the 3 allow for a partial tail.
  Check(b.size() <= text.size() / 4 * 3 + 3);
  Check(StrCodeB(EncodeBase64(text)) == text);

  std::string recoded = StrCode(text, from, to);
  // Equal or out-of-range pairs must leave the text as it is.
  if (from == to || from < 0 || from > 2 || to < 0 || to > 2) Check(recoded == text);
  // From 0 or 1 to 2 and back must restore the text.
  if ((from == 0 || from == 1) && to == 2) Check(StrCode(recoded, 2, from) == text);
  // Between 0 and 1 the length must not change.
  if ((from == 0 || from == 1) && (to == 0 || to == 1)) Check(recoded.size() == text.size());

  (void)GetCode(text);
  (void)CodeChar128(text);
  return 0;
}
