#pragma once
// The picture Start draws for the given inputs, made in a view window of its
// own (the control net as it was is restored afterwards).

#include "ControlNet.h"
#include "Graph3d_2005.h"
#include "SurfacePicture.h"

#include <QImage>

inline QImage StartPicture(double Horizontal, double Vertical, double X1 = -300, double X2 = 300,
                           double Y1 = -200) {
  const TControlNet Saved = ControlPoints;
  TDraw3D View;
  View.SetCanvasSize(500, 505);
  View.Image->Canvas.Pen.Width = 2;
  View.X1 = X1;
  View.X2 = X2;
  View.Y1 = Y1;
  LoadControlPoints();
  View.ClearCanvas(255, 255, 255);
  DrawSurface(View, Horizontal, Vertical);
  ControlPoints = Saved;
  return View.Image->Bitmap.Image().copy();
}
