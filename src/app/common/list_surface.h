// The list surface: one QWidget on which a ViewEngine paints its page. It
// implements the Canvas port with QPainter on an off-screen QImage of its
// own size, shows that image at once, and hands mouse, wheel and key events
// to a toolkit-free ViewInput (by default the engine itself).
// Interface thread only.
#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include "views/canvas.h"
#include "views/view_engine.h"
#include "views/view_input.h"

class QPainter;

namespace vondrel::app {

class ListSurface : public QWidget, public views::Canvas, public views::ViewHost {
  Q_OBJECT

 public:
  explicit ListSurface(QWidget* parent = nullptr);

  // Paints `engine`'s page, sends it the events, measures its text widths.
  // The engine must outlive the surface or be set to nullptr first.
  void SetEngine(views::ViewEngine* engine);
  // Another receiver of the events (null: the engine).
  void SetInput(views::ViewInput* input) { input_ = input; }

  // Paints the page into the off-screen image now and returns it.
  const QImage& Render();

  // Canvas
  void FillRect(int x, int y, int w, int h, int32_t colour) override;
  void DrawText(int x, int y, const std::string& text, int32_t colour, views::TextStyle style) override;
  int TextWidth(const std::string& text, views::TextStyle style) override;
  void DrawIcon(int x, int y, int iconId) override;

  // ViewHost
  void Repaint() override;
  void SetCursorShape(views::CursorShape shape) override;
  void ScrollBarsChanged() override { emit scrollBarsChanged(); }

  static QColor ToColour(int32_t bgr);
  // Qt's key codes and modifiers as the engine's.
  static views::Key ToViewKey(int qtKey);
  static views::Modifiers ToViewModifiers(Qt::KeyboardModifiers m);

 signals:
  void scrollBarsChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  views::ViewInput* Input() const;
  const QFont& Font(views::TextStyle style) const { return style == views::TextStyle::Bold ? bold_ : normal_; }

  views::ViewEngine* engine_ = nullptr;
  views::ViewInput* input_ = nullptr;
  QImage image_;
  QPainter* painter_ = nullptr;  // set while Render runs
  QFont normal_, bold_;
  QFontMetrics normalMetrics_, boldMetrics_;
  int wheelRest_ = 0;  // wheel angle not yet a whole notch
  bool dirty_ = true;
};

}  // namespace vondrel::app
