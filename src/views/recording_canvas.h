// A Canvas that records every call, for tests of the painting rules. Text
// widths come from a fixed width per character (bold one pixel wider).
#pragma once
#include <string>
#include <vector>

#include "views/canvas.h"

namespace vondrel::views {

class RecordingCanvas : public Canvas {
 public:
  enum class Op { Fill, Text, Icon };
  struct Call {
    Op op;
    int x, y, w, h;
    int32_t colour;  // fill or text colour; icon number for Icon
    std::string text;
    TextStyle style;
  };

  explicit RecordingCanvas(int charWidth = 7) : charWidth_(charWidth) {}

  void FillRect(int x, int y, int w, int h, int32_t colour) override {
    calls.push_back({Op::Fill, x, y, w, h, colour, {}, TextStyle::Normal});
  }
  void DrawText(int x, int y, const std::string& text, int32_t colour, TextStyle style) override {
    calls.push_back({Op::Text, x, y, TextWidth(text, style), 14, colour, text, style});
  }
  int TextWidth(const std::string& text, TextStyle style) override {
    return static_cast<int>(text.size()) * (charWidth_ + (style == TextStyle::Bold ? 1 : 0));
  }
  void DrawIcon(int x, int y, int iconId) override {
    calls.push_back({Op::Icon, x, y, 16, 16, iconId, {}, TextStyle::Normal});
  }

  // The last fill that covers pixel (x, y), or nullptr.
  const Call* FillAt(int x, int y) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->op == Op::Fill && x >= it->x && x < it->x + it->w && y >= it->y && y < it->y + it->h) return &*it;
    return nullptr;
  }
  // The first text call with exactly this text, or nullptr.
  const Call* TextCall(const std::string& text) const {
    for (const Call& c : calls)
      if (c.op == Op::Text && c.text == text) return &c;
    return nullptr;
  }

  std::vector<Call> calls;

 private:
  int charWidth_;
};

}  // namespace vondrel::views
