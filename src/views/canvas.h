// The Canvas port: what the view painter needs from a drawing surface.
// Colours are 0x00BBGGRR; texts are cp1251. The Qt list surface implements it
// on an off-screen image; RecordingCanvas (recording_canvas.h) records calls
// for tests. Interface-thread only.
#pragma once
#include <cstdint>
#include <string>

namespace vondrel::views {

enum class TextStyle : uint8_t { Normal = 0, Bold = 1 };

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void FillRect(int x, int y, int w, int h, int32_t colour) = 0;
  // (x, y) is the top-left corner of the text's line box (about 14 pixels high).
  virtual void DrawText(int x, int y, const std::string& text, int32_t colour, TextStyle style) = 0;
  virtual int TextWidth(const std::string& text, TextStyle style) = 0;
  // A 16 x 16 image of the small image list (icons.h).
  virtual void DrawIcon(int x, int y, int iconId) = 0;
};

// A one-pixel frame drawn with four fills.
inline void FrameRect(Canvas& c, int x, int y, int w, int h, int32_t colour) {
  c.FillRect(x, y, w, 1, colour);
  c.FillRect(x, y + h - 1, w, 1, colour);
  c.FillRect(x, y, 1, h, colour);
  c.FillRect(x + w - 1, y, 1, h, colour);
}

// 0x00BBGGRR from red, green, blue.
constexpr int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

}  // namespace vondrel::views
