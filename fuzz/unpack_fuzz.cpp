// Downloaded logs unpacked by zlib. The first byte picks the mode:
// - arbitrary bytes as the archive: no crash, and the result is the file
//   left alone, an unpacked or damaged-and-used file, or a failure that
//   leaves no file behind;
// - the rest gzip-compressed (one or two members), then cut or corrupted
//   at a place the next bytes choose: the unpacked file is the whole text,
//   or a prefix of it (cut between members; damaged: ending at a line
//   end), or nothing.
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "logs/parse/unpack.h"

namespace {

std::string Gzip(const std::string& text) {
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
  std::string out(deflateBound(&z, text.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vondrel::logs;
  static const std::string folder = [] {
    std::string t = (std::filesystem::temp_directory_path() / "vondrel-unpack-fuzz-XXXXXX").string();
    return std::string(mkdtemp(t.data())) + "/";
  }();
  if (size == 0) return 0;
  const std::string packed = folder + "log.gz";
  const std::string out = folder + UnpackedName(packed);
  const uint8_t mode = data[0];
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string text;
  if (mode & 1) {
    if (bytes.size() < 4) return 0;
    const size_t cutFrom = (static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
    const uint8_t flip = static_cast<uint8_t>(bytes[2]);
    text = bytes.substr(3);
    const size_t half = text.size() / 2;
    bytes = (mode & 2) ? Gzip(text.substr(0, half)) + Gzip(text.substr(half)) : Gzip(text);
    const size_t at = cutFrom % (bytes.size() + 1);
    if (mode & 4) {
      if (at < bytes.size() && flip != 0) bytes[at] = static_cast<char>(bytes[at] ^ flip);
    } else {
      bytes.resize(at);
    }
  }
  {
    std::ofstream file(packed, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  UnpackOptions options;
  options.maxBytes = 64 << 20;
  options.reserveBytes = 0;
  const UnpackResult r = UnPackFile(packed, folder, options);
  const bool unpacked = std::filesystem::exists(out);
  if ((r.result == kUnpacked || r.result == kUnpackDamaged) != unpacked) std::abort();
  if (unpacked && r.outPath != out) std::abort();
  if (r.result == kNotPacked && (bytes.size() > 3 && bytes[0] == '\x1f' && bytes[1] == '\x8b')) std::abort();
  if (mode & 1) {
    const std::string got = unpacked ? ReadFile(out) : std::string();
    // A cut between two members leaves a whole archive of the first one.
    if (r.result == kUnpacked && !(mode & 4) && text.compare(0, got.size(), got) != 0) std::abort();
    if (r.result == kUnpackDamaged) {
      if (got.empty() || (got.back() != '\n' && got.back() != '\r')) std::abort();
      if (!(mode & 4) && text.compare(0, got.size(), got) != 0) std::abort();
    }
  }
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename().string().rfind(".unpack-", 0) == 0) std::abort();
  std::filesystem::remove(out);
  return 0;
}
