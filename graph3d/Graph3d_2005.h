#pragma once
// The 3-D view window: a form that shows the raster of its view. The
// drawing state and operations (window, axonometry, lines) are the core's
// view; this form adds the panel and image that show it.

#include "Forms.h"
#include "Image.h"
#include "View3D.h"

#include <functional>

class TDraw3D : public TForm, public TView3D {
public:
  TDraw3D();

  TPanel* Panel = nullptr;
  TImage* Image = nullptr;

  // Sizes the raster and the image control that shows it.
  void SetCanvasSize(int W, int H) override;

  // Repaints at once, then tells OnPictureDone.
  void PictureDone(double Alfa, double Beta) override;
  // Called with each complete picture's angles, once it is on screen.
  std::function<void(double Alfa, double Beta)> OnPictureDone;

protected:
  void RasterChanged() override { Image->Invalidate(); }
};

// The one view window.
extern TDraw3D* Draw3D;
