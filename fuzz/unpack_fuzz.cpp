// Arbitrary bytes as a downloaded log, unpacked by zlib: no crash, and the
// result is either the file left alone, an unpacked file, or a failure that
// leaves no file behind.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "logs/parse/unpack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vondrel::logs;
  static const std::string folder = [] {
    std::string t = (std::filesystem::temp_directory_path() / "vondrel-unpack-fuzz-XXXXXX").string();
    return std::string(mkdtemp(t.data())) + "/";
  }();
  const std::string packed = folder + "log.gz";
  {
    std::ofstream out(packed, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const UnpackResult r = UnPackFile(packed, folder, UnpackOptions{});
  const bool unpacked = std::filesystem::exists(folder + "log");
  if ((r.result == kUnpacked) != unpacked) std::abort();
  if (r.result == kNotPacked && (size > 3 && data[0] == 0x1F && data[1] == 0x8B)) std::abort();
  std::filesystem::remove(folder + "log");
  return 0;
}
