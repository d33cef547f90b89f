/*
 * Draws the tool-bar icons in code, on 32×32 transparent pixmaps with antialiasing. ToolIcon picks
 * one drawing function by button name. NewSite and LogFiles first draw the page outline from Sheet
 * and then add their own mark. Names without a drawing get the transparent pixmap alone.
 */
#include "app/common/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vondrel::app {
namespace {

constexpr int kSize = 32;

// A sheet of paper with a folded corner, the base of the site and log pictures.
void Sheet(QPainter& p) {
  // The outline cuts the top-right corner from (20,3) to (26,9), and the two lines after it draw
  // the folded flap.
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(20, 3);
  page.lineTo(26, 9);
  page.lineTo(26, 29);
  page.lineTo(7, 29);
  page.closeSubpath();
  p.setPen(QPen(QColor(70, 70, 90), 1.5));
  p.setBrush(QColor(250, 250, 255));
  p.drawPath(page);
  p.drawLine(QPointF(20, 3), QPointF(20, 9));
  p.drawLine(QPointF(20, 9), QPointF(26, 9));
}

void NewSite(QPainter& p) {
  Sheet(p);
  p.setPen(QPen(QColor(30, 140, 60), 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(16.5, 13), QPointF(16.5, 25));
  p.drawLine(QPointF(10.5, 19), QPointF(22.5, 19));
}

void LogFiles(QPainter& p) {
  Sheet(p);
  p.setPen(QPen(QColor(60, 90, 170), 2));
  // Draws lines at y = 12, 16, 20 and 24. Where y%8 is nonzero (12 and 20) the line runs to x=23,
  // and at 16 and 24 it stops at 19, so long and short lines alternate.
  for (int y = 12; y <= 26; y += 4) p.drawLine(QPointF(10, y), QPointF(y % 8 ? 23 : 19, y));
}

void Process(QPainter& p) {
  p.setPen(QPen(QColor(200, 110, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  QRectF ring(6, 6, 20, 20);
  // Qt arc angles are in sixteenths of a degree. The two 150° arcs cover 30°–180° and 210°–360°,
  // leaving two 30° gaps where the triangles below sit as arrowheads.
  p.drawArc(ring, 30 * 16, 150 * 16);
  p.drawArc(ring, 210 * 16, 150 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 110, 20));
  p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(10, 13), QPointF(6, 19)}));
  p.drawPolygon(QPolygonF({QPointF(22, 19), QPointF(30, 19), QPointF(26, 13)}));
}

void Download(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 110, 200));
  // The shaft is 8 px wide from y=3 to 14, and the head widens to x 6..26 with its point at y=24.
  // The rectangle below draws a base line at y 26..29.
  p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(20, 3), QPointF(20, 14), QPointF(26, 14), QPointF(16, 24),
                           QPointF(6, 14), QPointF(12, 14)}));
  p.setBrush(QColor(70, 70, 90));
  p.drawRect(QRectF(5, 26, 22, 3));
}

void Money(QPainter& p) {
  p.setPen(QPen(QColor(150, 120, 10), 1.5));
  p.setBrush(QColor(245, 205, 60));
  p.drawEllipse(QRectF(4, 4, 24, 24));
  QFont f = p.font();
  f.setPixelSize(18);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(120, 90, 0));
  p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter, "$");
}

}  // namespace

QIcon ToolIcon(const std::string& name) {
  // An unknown name leaves draw null, and the icon stays transparent.
  void (*draw)(QPainter&) = nullptr;
  if (name == "ToolButton1") draw = NewSite;
  else if (name == "ToolButton2") draw = LogFiles;
  else if (name == "ToolButton7") draw = Process;
  else if (name == "ToolButton8") draw = Download;
  else if (name == "ToolButton16") draw = Money;
  QPixmap pix(kSize, kSize);
  pix.fill(Qt::transparent);
  if (draw) {
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
  }
  return QIcon(pix);
}

}  // namespace vondrel::app
