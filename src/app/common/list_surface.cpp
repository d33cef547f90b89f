/*
 * Paints a ViewEngine's page through the Canvas calls into a cached off-screen image, and turns Qt
 * input into the engine's events. SetEngine makes the surface the engine's host and measures its
 * text metrics. Repaint only marks the image dirty and schedules an update; paintEvent renders
 * again only when the image is dirty or the widget's size has changed. The Canvas calls draw only
 * while Render has set the painter; at any other time they do nothing. Mouse, wheel and key events
 * go to the input set by SetInput, or else to the engine.
 */
#include "app/common/list_surface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include "app/common/qt_text.h"
#include "money/money_producer.h"
#include "views/icons.h"

namespace vondrel::app {
namespace {

QFont ListFont(bool bold) {
  // Both list fonts are 12 pixels high, regular or bold, so the text's height does not depend on
  // the screen's DPI.
  QFont f = QFont();
  f.setPixelSize(12);
  f.setBold(bold);
  return f;
}

views::Modifiers ToModifiers(Qt::KeyboardModifiers m) {
  views::Modifiers r;
  r.shift = m & Qt::ShiftModifier;
  r.ctrl = m & Qt::ControlModifier;
  r.alt = m & Qt::AltModifier;
  return r;
}

views::MouseButton ToButton(Qt::MouseButton b) {
  if (b == Qt::RightButton) return views::MouseButton::Right;
  if (b == Qt::MiddleButton) return views::MouseButton::Middle;
  // Any other button, including extra side buttons, is reported as the left button.
  return views::MouseButton::Left;
}

views::Key ToKey(int key) {
  switch (key) {
    case Qt::Key_Up: return views::Key::Up;
    case Qt::Key_Down: return views::Key::Down;
    case Qt::Key_PageUp: return views::Key::PageUp;
    case Qt::Key_PageDown: return views::Key::PageDown;
    case Qt::Key_Home: return views::Key::Home;
    case Qt::Key_End: return views::Key::End;
    case Qt::Key_Delete: return views::Key::Delete;
    case Qt::Key_Return:
    case Qt::Key_Enter: return views::Key::Enter;
    case Qt::Key_Escape: return views::Key::Escape;
    // Letters and all other keys arrive as Other; the engine gets no character text from here.
    default: return views::Key::Other;
  }
}

}  // namespace

views::Key ListSurface::ToViewKey(int qtKey) { return ToKey(qtKey); }
views::Modifiers ListSurface::ToViewModifiers(Qt::KeyboardModifiers m) { return ToModifiers(m); }

ListSurface::ListSurface(QWidget* parent)
    : QWidget(parent),
      normal_(ListFont(false)),
      bold_(ListFont(true)),
      normalMetrics_(normal_),
      boldMetrics_(bold_) {
  setObjectName("ListSurface");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

void ListSurface::SetEngine(views::ViewEngine* engine) {
  // The previous engine is detached first so it no longer calls back into this surface.
  if (engine_) engine_->SetHost(nullptr);
  engine_ = engine;
  if (!engine_) return;
  engine_->SetHost(this);
  engine_->metrics.Measure(*this);
  Repaint();
}

// A receiver set by SetInput takes precedence; with none set, events go to the engine, and with
// neither set, Input returns null and the events are dropped.
views::ViewInput* ListSurface::Input() const { return input_ ? input_ : engine_; }

// Colours are packed with red in the low byte: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives
// blue.
QColor ListSurface::ToColour(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

const QImage& ListSurface::Render() {
  // The size is kept at least 1 by 1 so a widget of zero size still has a valid image; the image
  // is made again only when its size changes.
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (image_.size() != size) image_ = QImage(size, QImage::Format_RGB32);
  QPainter p(&image_);
  // Each render starts from white, so without an engine the surface shows a blank white page.
  p.fillRect(image_.rect(), Qt::white);
  if (engine_) {
    painter_ = &p;
    engine_->PaintView(*this);
    painter_ = nullptr;
  }
  dirty_ = false;
  return image_;
}

void ListSurface::FillRect(int x, int y, int w, int h, int32_t colour) {
  // Outside Render the painter is null and nothing is drawn; rectangles with no width or height
  // are skipped.
  if (painter_ && w > 0 && h > 0) painter_->fillRect(x, y, w, h, ToColour(colour));
}

void ListSurface::DrawText(int x, int y, const std::string& text, int32_t colour, views::TextStyle style) {
  if (!painter_ || text.empty()) return;
  painter_->setFont(Font(style));
  painter_->setPen(ToColour(colour));
  const QFontMetrics& fm = style == views::TextStyle::Bold ? boldMetrics_ : normalMetrics_;
  // The engine's y is the top of the text line while Qt draws at the baseline, so the font's
  // ascent is added.
  painter_->drawText(x, y + fm.ascent(), ToQt(text));
}

int ListSurface::TextWidth(const std::string& text, views::TextStyle style) {
  const QFontMetrics& fm = style == views::TextStyle::Bold ? boldMetrics_ : normalMetrics_;
  return fm.horizontalAdvance(ToQt(text));
}

void ListSurface::DrawIcon(int x, int y, int iconId) {
  // A negative icon id draws nothing.
  if (!painter_ || iconId < 0) return;
  QPainter& p = *painter_;
  // The painter's state is saved so the antialiasing, pen and brush set for an icon do not carry
  // over into later text and fills.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const int s = views::kIconSize;
  if (iconId == views::kIconSortAscending || iconId == views::kIconSortDescending) {
    QPainterPath tri;
    const bool up = iconId == views::kIconSortAscending;
    // The ascending arrow points up, with its base at y + 11 and its tip at y + 5; the descending
    // arrow is the same shape flipped.
    tri.moveTo(x + 3, y + (up ? 11 : 5));
    tri.lineTo(x + 13, y + (up ? 11 : 5));
    tri.lineTo(x + 8, y + (up ? 5 : 11));
    tri.closeSubpath();
    p.fillPath(tri, QColor(90, 90, 110));
  } else if (iconId == views::kIconChecked || iconId == views::kIconUnchecked) {
    p.setPen(QColor(110, 110, 130));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(x + 2.5, y + 2.5, 11, 11));
    if (iconId == views::kIconChecked) {
      p.setPen(QPen(QColor(20, 120, 20), 2));
      p.drawPolyline(QPolygonF({QPointF(x + 4.5, y + 8), QPointF(x + 7, y + 11), QPointF(x + 12, y + 5)}));
    }
  } else if (iconId == views::kIconLockClosed || iconId == views::kIconLockOpen) {
    const bool closed = iconId == views::kIconLockClosed;
    p.setPen(QPen(QColor(90, 90, 110), 1.5));
    p.setBrush(Qt::NoBrush);
    // The shackle: closed into the body, or lifted to the left.
    p.drawArc(QRectF(x + (closed ? 5 : 2), y + 2, 6, 8), 0, 180 * 16);
    if (closed) p.drawLine(QPointF(x + 11, y + 6), QPointF(x + 11, y + 8));
    p.setPen(Qt::NoPen);
    p.setBrush(closed ? QColor(200, 150, 40) : QColor(170, 170, 170));
    p.drawRect(QRectF(x + 3.5, y + 8, 9, 6));
  } else {
    // Images of the producers' own numbers: a tinted disc, stable per number;
    // the money types' icons (39 + type) in the colours of their amounts.
    const int type = iconId - money::kMoneyIconBase;
    // If the offset from the money icon base is a money type, the disc takes that type's amount
    // colour; any other id gets a hue from (id * 47) % 360, so id 5 gives hue 235, the same on
    // every paint.
    p.setBrush(type >= money::kIncome && type <= money::kGoodsPurchase ? ToColour(money::MoneyTypeColour(type))
                                                                         : QColor::fromHsv((iconId * 47) % 360, 110, 215));
    p.drawEllipse(QRectF(x + 2.5, y + 2.5, s - 5, s - 5));
  }
  p.restore();
}

void ListSurface::Repaint() {
  dirty_ = true;
  update();
}

void ListSurface::SetCursorShape(views::CursorShape shape) {
  switch (shape) {
    case views::CursorShape::Hand: setCursor(Qt::PointingHandCursor); break;
    case views::CursorShape::SplitHorizontal: setCursor(Qt::SplitHCursor); break;
    case views::CursorShape::SplitVertical: setCursor(Qt::SplitVCursor); break;
    default: unsetCursor(); break;
  }
}

void ListSurface::paintEvent(QPaintEvent*) {
  // Rendering happens lazily here, so several Repaint calls before one paint cost only one render.
  if (dirty_ || image_.size() != size()) Render();
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void ListSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The engine learns the new size before the repaint, so the next render lays out the page to fit
  // it.
  if (engine_) engine_->Resize(width(), height());
  Repaint();
}

void ListSurface::mousePressEvent(QMouseEvent* e) {
  // Taking focus on a press makes the following key events come to this surface.
  setFocus(Qt::MouseFocusReason);
  if (auto* in = Input())
    in->MouseDown(ToButton(e->button()), ToModifiers(e->modifiers()), e->position().toPoint().x(),
                  e->position().toPoint().y());
}

void ListSurface::mouseMoveEvent(QMouseEvent* e) {
  if (auto* in = Input()) in->MouseMove(ToModifiers(e->modifiers()), e->position().toPoint().x(), e->position().toPoint().y());
}

void ListSurface::mouseReleaseEvent(QMouseEvent* e) {
  if (auto* in = Input())
    in->MouseUp(ToButton(e->button()), ToModifiers(e->modifiers()), e->position().toPoint().x(),
                e->position().toPoint().y());
}

void ListSurface::mouseDoubleClickEvent(QMouseEvent* e) {
  if (auto* in = Input())
    in->DoubleClick(ToButton(e->button()), ToModifiers(e->modifiers()), e->position().toPoint().x(),
                    e->position().toPoint().y());
}

void ListSurface::wheelEvent(QWheelEvent* e) {
  // Qt gives 120 per notch, positive away from the user.
  wheelRest_ -= e->angleDelta().y();
  // Integer division truncates toward zero, so a leftover of either sign keeps its sign until it
  // makes up a whole notch.
  const int notches = wheelRest_ / 120;
  wheelRest_ -= notches * 120;
  if (notches != 0)
    if (auto* in = Input()) in->Wheel(notches, e->position().toPoint().x(), e->position().toPoint().y());
  e->accept();
}

void ListSurface::keyPressEvent(QKeyEvent* e) {
  auto* in = Input();
  // With no receiver, the key goes to Qt's default handling, which passes it on to the parent
  // widget.
  if (!in) return QWidget::keyPressEvent(e);
  in->KeyDown(ToKey(e->key()), ToModifiers(e->modifiers()));
}

void ListSurface::keyReleaseEvent(QKeyEvent* e) {
  if (auto* in = Input()) in->KeyUp(ToKey(e->key()), ToModifiers(e->modifiers()));
}

}  // namespace vondrel::app
