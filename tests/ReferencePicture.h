#pragma once
// The picture Start draws for the given inputs, made in a core view of its
// own, as an image to compare with what the program shows or writes.

#include "ControlNet.h"
#include "StartPicture.h"
#include "View3D.h"

#include <QImage>

#include <algorithm>

// A copy of a core raster as an image.
inline QImage ToQImage(const TBitmap& Raster) {
  QImage Picture(Raster.Width(), Raster.Height(), QImage::Format_BGR888);
  for (int Y = 0; Y < Raster.Height(); ++Y)
    std::copy_n(Raster.ScanLine(Y), Raster.BytesPerLine(), Picture.scanLine(Y));
  return Picture;
}

inline QImage ReferencePicture(const TPatchSet& Patches, double Horizontal, double Vertical,
                               double X1, double X2, double Y1,
                               const TPictureOptions& Options = {}) {
  TView3D View;
  SetUpPictureView(View);
  StartPicture(View, {X1, X2, Y1, Horizontal, Vertical}, Patches, Options);
  return ToQImage(View.Bitmap);
}

inline QImage ReferencePicture(double Horizontal, double Vertical, double X1 = -300,
                               double X2 = 300, double Y1 = -200) {
  return ReferencePicture(BuiltInPatchSet(), Horizontal, Vertical, X1, X2, Y1);
}
