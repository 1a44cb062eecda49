#include "Image.h"

#include <QPaintEvent>
#include <QPainter>

TImage::TImage(QWidget* Parent) : QWidget(Parent) {
  // The raster covers the control; nothing behind it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Canvas.OnChange = [this] { update(); };
}

void TImage::paintEvent(QPaintEvent* Event) {
  QPainter Painter(this);
  const QImage& Raster = Bitmap.Image();
  if (Raster.isNull()) {
    Painter.fillRect(Event->rect(), palette().window());
    return;
  }
  // One to one: no scaling, no smoothing.
  Painter.drawImage(Event->rect().topLeft(), Raster, Event->rect());
  const QRegion Beyond = QRegion(Event->rect()).subtracted(QRect(QPoint(0, 0), Raster.size()));
  for (const QRect& Part : Beyond)
    Painter.fillRect(Part, Qt::white);
}
