// The width and height of a picture from its file header (PNG, GIF, BMP,
// JPEG), read without decoding it. Reads at most the first megabyte and
// trusts no length in it. Any thread.
#pragma once
#include <string>
#include <string_view>

namespace vondrel::price {

// True with the size; false with the reason (no path, missing or unreadable
// file, a format it does not know).
bool ReadImageSize(const std::string& path, int& width, int& height, std::string& reason);
// The same over bytes already read.
bool ImageSizeOf(std::string_view bytes, int& width, int& height);

}  // namespace vondrel::price
