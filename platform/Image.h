#pragma once
// The image control: shows its raster one to one and offers a canvas on it.

#include "Canvas.h"
#include "Forms.h"
#include "Raster.h"

#include <QWidget>

class TImage : public QWidget {
public:
  explicit TImage(QWidget* Parent);

  TAlign Align = TAlign::None;
  TBitmap Bitmap;
  TCanvas Canvas{Bitmap};

  // Paints the control at once, not at the next turn of the loop.
  void Repaint() { repaint(); }

protected:
  void paintEvent(QPaintEvent* Event) override;
};
