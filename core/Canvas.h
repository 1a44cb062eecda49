#pragma once
// A canvas with a pen that draws straight lines onto a raster: move-to and
// line-to, clipped to the raster, never antialiased or blended.

#include "Raster.h"

struct TPen {
  // R + 256 G + 65536 B
  int Color = 0;
  int Width = 1;
};

class TCanvas {
public:
  explicit TCanvas(TBitmap& Target) : Bitmap(Target) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen Pen;

  void MoveTo(int X, int Y) { PenX = X, PenY = Y; }
  // Draws from the pen position to (X, Y), both ends included, and leaves
  // the pen at (X, Y).
  void LineTo(int X, int Y);

private:
  TBitmap& Bitmap;
  int PenX = 0, PenY = 0;
};
