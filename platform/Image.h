#pragma once
// The image control: shows a core raster one to one, and offers the
// canvas that draws on it.
//
// The raster is 24-bit B, G, R; the screen wants 32-bit pixels. The
// control keeps a screen-format copy, converted in one pass when the raster
// has changed since the last paint, so that a paint is a plain copy.

#include "Canvas.h"
#include "Forms.h"
#include "Raster.h"

#include <QImage>
#include <QWidget>

class TImage : public QWidget {
public:
  TImage(QWidget* Parent, TBitmap& Shown, TCanvas& Pen);

  TAlign Align = TAlign::None;
  TBitmap& Bitmap;
  TCanvas& Canvas;

  // Paints the control at once, not at the next turn of the loop.
  void Repaint() { repaint(); }
  // The raster has changed (or is about to): refresh the screen copy
  // before the next paint, and schedule one.
  void Invalidate() {
    if (!Stale) {
      Stale = true;
      update();
    }
  }
  // The raster as shown, in the screen's format; empty before the raster
  // has a size.
  const QImage& ScreenImage();

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  QImage Screen;
  bool Stale = true;
};

// Converts Width x Height pixels of 24-bit B, G, R (rows back to back) to
// 32-bit 0xFFRRGGBB words. Exposed for its test.
void BgrToScreen(const std::uint8_t* Bgr, std::uint32_t* Out, std::size_t Pixels);
