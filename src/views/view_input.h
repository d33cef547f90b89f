// The toolkit-free input and host interfaces of a list surface. The Qt
// widget translates its events into ViewInput calls and implements ViewHost.
// Interface-thread only.
#pragma once

namespace vondrel::views {

enum class MouseButton { Left, Right, Middle };

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

enum class Key { Up, Down, PageUp, PageDown, Home, End, Delete, Enter, Escape, Other };

enum class CursorShape { Arrow, Hand, SplitHorizontal, SplitVertical };

// Events of a list surface in surface pixels.
class ViewInput {
 public:
  virtual ~ViewInput() = default;
  virtual void MouseDown(MouseButton button, Modifiers mods, int x, int y) = 0;
  virtual void MouseMove(Modifiers mods, int x, int y) = 0;
  virtual void MouseUp(MouseButton button, Modifiers mods, int x, int y) = 0;
  virtual void DoubleClick(MouseButton button, Modifiers mods, int x, int y) = 0;
  // notches > 0: the wheel turned towards the user (the list moves on).
  virtual void Wheel(int notches, int x, int y) = 0;
  // True when the view was rebuilt (the host repaints on Repaint anyway).
  virtual bool KeyDown(Key key, Modifiers mods) = 0;
  virtual void KeyUp(Key key, Modifiers mods) = 0;
};

// What the engine asks of the window that shows its surface.
class ViewHost {
 public:
  virtual ~ViewHost() = default;
  virtual void Repaint() = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  // The scroll bar states changed (ranges, positions, visibility).
  virtual void ScrollBarsChanged() {}
};

}  // namespace vondrel::views
