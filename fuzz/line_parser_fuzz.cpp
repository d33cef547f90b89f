// Arbitrary bytes as an access log: the chunked parser must not crash and must
// give the same records as the byte-by-byte reference. The first byte picks
// the chunk size, so chunk borders fall everywhere, and whether line feeds
// become carriage returns (old Mac line ends, CRs at chunk ends).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logs/parse/line_parser.h"
#include "logs/parse/line_parser_fields.h"
#include "logs/parse/line_parser_reference.h"
#include "logs/parse/log_time.h"

namespace {

bool Same(const vondrel::logs::TLoad& a, const vondrel::logs::TLoad& b) {
  return a.time == b.time && a.clientIp == b.clientIp && a.clientHost == b.clientHost && a.request == b.request &&
         a.referer == b.referer && a.userAgent == b.userAgent && a.status == b.status && a.size == b.size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vondrel::logs;
  if (size == 0) return 0;
  const uint32_t chunk = data[0] < 128 ? 1 + data[0] % 32 : kLogChunkSize;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] & 0x40)
    for (char& c : text)
      if (c == '\n') c = '\r';
  const std::string_view bytes(text);
  StrToDate2L(bytes);

  uint64_t referenceBytes = 0;
  const auto expected = ParseLogReference(bytes, &referenceBytes);
  TLogFile file;
  file.chunkSize = chunk;
  file.OpenMemory(bytes);
  uint64_t processed = 0;
  size_t lines = 0;
  while (!file.atEnd && ReadLogLine(file, processed)) {
    if (lines >= expected.size() || !Same(file.current, expected[lines])) std::abort();
    if (file.current.clientHost.size() > kMaxToken || file.current.userAgent.size() > kMaxToken) std::abort();
    if (file.current.size < 0 || file.current.size > kMaxLogSize) std::abort();
    for (const std::string* t : {&file.current.clientHost, &file.current.request, &file.current.referer,
                                 &file.current.userAgent})
      if (t->find_first_of("\r\n") != std::string::npos) std::abort();
    ++lines;
  }
  if (!file.atEnd || lines != expected.size() || processed != referenceBytes || processed > bytes.size()) std::abort();
  return 0;
}
