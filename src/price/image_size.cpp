/*
 * Reads the first megabyte of a picture file and takes its width and height from the header
 * without decoding it. The format is recognised by its leading signature: PNG, GIF and BMP sizes
 * sit at fixed offsets, while for JPEG the segments are walked until the first frame header. Small
 * helpers assemble big- or little-endian integers from the bytes, and every read is preceded by a
 * size check.
 */
#include "price/image_size.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vondrel::price {
namespace {

// A JPEG whose frame header lies past this cap is reported as unreadable.
constexpr size_t kReadAtMost = 1u << 20;

// Each char is cast through uint8_t so that bytes of 0x80 and above are not sign-extended; callers
// must guarantee that at + 1 is within the view.
uint32_t Be16(std::string_view b, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 8) | static_cast<uint8_t>(b[at + 1]);
}
uint32_t Le16(std::string_view b, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8) | static_cast<uint8_t>(b[at]);
}
// Example: the bytes 00 00 01 00 give (0 << 16) | 256 = 256.
uint32_t Be32(std::string_view b, size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }
uint32_t Le32(std::string_view b, size_t at) { return (Le16(b, at + 2) << 16) | Le16(b, at); }

bool Jpeg(std::string_view b, int& width, int& height) {
  // Starts just past the two-byte start-of-image marker that ImageSizeOf has already checked.
  size_t at = 2;
  // Each iteration needs the marker plus its two-byte length.
  while (at + 4 <= b.size()) {
    // Every segment has to begin with 0xFF; anything else, such as entropy-coded data, ends the
    // search as a failure.
    if (static_cast<uint8_t>(b[at]) != 0xFF) return false;
    const auto marker = static_cast<uint8_t>(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // Start-of-image, restart and TEM markers stand alone, with no length field, so only the two
    // marker bytes are skipped.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    const uint32_t length = Be16(b, at + 2);
    // The length counts its own two bytes, so a value below 2 can only come from a broken header.
    if (length < 2) return false;
    // The start-of-frame markers C0 to CF, without C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic conditioning).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // After the marker come the length (2 bytes), the precision (1), then the height at +5 and
      // the width at +7, so nine bytes must be present.
      if (at + 9 > b.size()) return false;
      height = static_cast<int>(Be16(b, at + 5));
      width = static_cast<int>(Be16(b, at + 7));
      return width > 0 && height > 0;
    }
    // Skips the marker and the whole segment; the length is at least 2, so the position always
    // advances.
    at += 2 + length;
  }
  return false;
}

}  // namespace

bool ImageSizeOf(std::string_view b, int& width, int& height) {
  // The 8-byte signature, then the chunk length, then "IHDR" at 12; the width and height follow
  // big-endian at 16 and 20.
  if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1a\n" && b.substr(12, 4) == "IHDR") {
    const uint32_t w = Be32(b, 16), h = Be32(b, 20);
    // Values above INT32_MAX would not fit the int outputs.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }
  // The GIF logical screen size: 16-bit little-endian at 6 and 8.
  if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    width = static_cast<int>(Le16(b, 6));
    height = static_cast<int>(Le16(b, 8));
    return width > 0 && height > 0;
  }
  // The BMP info header holds a signed 32-bit width at 18 and height at 22.
  if (b.size() >= 26 && b.substr(0, 2) == "BM") {
    const auto w = static_cast<int32_t>(Le32(b, 18));
    const auto h = static_cast<int32_t>(Le32(b, 22));
    // A negative height marks a top-down bitmap; INT32_MIN is rejected because negating it would
    // overflow.
    if (w <= 0 || h == 0 || h == INT32_MIN) return false;
    width = w;
    height = h < 0 ? -h : h;
    return true;
  }
  if (b.size() >= 4 && static_cast<uint8_t>(b[0]) == 0xFF && static_cast<uint8_t>(b[1]) == 0xD8)
    return Jpeg(b, width, height);
  return false;
}

bool ReadImageSize(const std::string& path, int& width, int& height, std::string& reason) {
  if (path.empty()) {
    reason = "no picture is set";
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // The errno text of the failed open, for example "No such file or directory" for a path that
    // does not exist.
    reason = path + ": " + std::strerror(errno);
    return false;
  }
  // The buffer is sized to the cap and then cut to what was read; read errors and short files are
  // not told apart, only the bytes obtained are examined.
  std::string bytes(kReadAtMost, '\0');
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  bytes.resize(n);
  // A directory or an empty file yields no bytes and ends here with the format reason.
  if (!ImageSizeOf(bytes, width, height)) {
    reason = path + ": not a picture this program can read (PNG, GIF, BMP, JPEG)";
    return false;
  }
  return true;
}

}  // namespace vondrel::price
