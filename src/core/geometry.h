// Plain rectangles and sizes in pixels, shared by the layout rules.
#pragma once

namespace vondrel::core {

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

}  // namespace vondrel::core
