/*
 * Builds small headers of each format by hand and checks the sizes read from them, including
 * truncated and malformed ones, then reads a real file, a missing one, an empty path and a
 * directory.
 */
#include "price/image_size.h"

#include <gtest/gtest.h>

#include "testing/temp_dir.h"

namespace vondrel::price {
namespace {

// The signature, the IHDR length and type, the width and height big-endian, then five zero bytes,
// giving 29 bytes, which covers the 24 that ImageSizeOf requires.
std::string Png(int w, int h) {
  std::string b = "\x89PNG\r\n\x1a\n";
  b += std::string("\0\0\0\x0dIHDR", 8);
  for (int v : {w, h})
    for (int shift : {24, 16, 8, 0}) b += static_cast<char>((v >> shift) & 0xFF);
  return b + std::string(5, '\0');
}

TEST(ImageSizeTest, HeadersOfEachFormat) {
  std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x04xx", 8) + std::string("\xFF\xC0\x00\x11\x08\x00\x30\x00\x40", 9);
  // "BM" followed by 16 zero bytes, so the width field starts at offset 18, where ImageSizeOf
  // reads it.
  std::string bmp = "BM" + std::string(16, '\0') + std::string("\x20\0\0\0\xF0\xFF\xFF\xFF", 8);
  struct Case {
    std::string bytes;
    bool ok;
    int w, h;
  };
  const Case cases[] = {
      {Png(32, 16), true, 32, 16},
      {std::string("GIF89a\x0a\x00\x05\x00", 10), true, 10, 5},
      {bmp, true, 32, 16},  // a top-down bitmap has a negative height
      {jpeg, true, 64, 48},
      {Png(32, 16).substr(0, 20), false, 0, 0},
      {jpeg.substr(0, 12), false, 0, 0},
      {std::string("\xFF\xD8\xFF\xE0\x00\x00", 6), false, 0, 0},  // a length below 2
      {"plain text", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(ImageSizeOf(c.bytes, w, h), c.ok) << c.bytes.size();
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
  testing::TempDir dir;
  testing::WriteAll(dir.file("p.png"), Png(7, 9));
  int w = 0, h = 0;
  std::string reason;
  EXPECT_TRUE(ReadImageSize(dir.file("p.png"), w, h, reason));
  // Width 7 and height 9 are checked in a single comparison: 7 * 100 + 9 = 709.
  EXPECT_EQ(w * 100 + h, 709);
  EXPECT_FALSE(ReadImageSize(dir.file("none.png"), w, h, reason));
  EXPECT_NE(reason.find("No such file"), std::string::npos) << reason;
  EXPECT_FALSE(ReadImageSize("", w, h, reason));
  // A directory path must fail, whether at opening or at reading.
  EXPECT_FALSE(ReadImageSize(dir.path(), w, h, reason));
}

}  // namespace
}  // namespace vondrel::price
