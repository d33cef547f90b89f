// Arbitrary bytes as Data.dat and as the other whole files (the first byte
// picks the kind). Decoding must not crash, and what was decoded must encode
// to bytes that decode back to the same content.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/kinds.h"
#include "store/whole_file.h"

using namespace vondrel::store;

namespace {

struct Tables {
  std::vector<TRefererEntry> referers;
  std::vector<TNote> notes;
  ProgramData data;
  std::vector<TLines> lines;
  std::vector<TMoneys> moneys;
  TPriceBook prices;
  WholeTables view() {
    return WholeTables{&referers, &notes, &data, &lines, &moneys, &prices};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int kind = kKindReferer + data[0] % 6;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  Tables first;
  DecodeWholeFile(kind, bytes, first.view());
  std::string once, twice;
  if (!EncodeWholeFile(kind, first.view(), once)) std::abort();
  Tables second;
  if (!DecodeWholeFile(kind, once, second.view())) std::abort();
  if (!EncodeWholeFile(kind, second.view(), twice) || once != twice) std::abort();
  return 0;
}
