#include "View3D.h"

#include "PatchGrid.h"
#include "SolidPicture.h"

#include <cstring>

TView3D::TView3D() = default;
TView3D::~TView3D() = default;

TPatchGrid& TView3D::Grid() {
  if (!PatchGrid)
    PatchGrid = std::make_unique<TPatchGrid>();
  return *PatchGrid;
}

TSolidPicture& TView3D::Solid() {
  if (!SolidWork)
    SolidWork = std::make_unique<TSolidPicture>();
  return *SolidWork;
}

void TView3D::SetCanvasSize(int W, int H) {
  RasterChanged();
  Bitmap.Reset(W, H);
}

void TView3D::ClearCanvas(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  const int W = Bitmap.Width();
  const int H = Bitmap.Height();
  if (W <= 0 || H <= 0)
    return;
  RasterChanged();
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(W);
  std::uint8_t* First = Bitmap.ScanLine(0);
  // A grey (white above all) is one byte repeated, and the rows lie back
  // to back: a single fill of the whole raster.
  if (R == G && G == B) {
    std::memset(First, R, Bitmap.SizeInBytes());
    return;
  }
  // Otherwise write the first row pixel by pixel and copy it to the others.
  for (int X = 0; X < W; ++X)
    Bitmap.SetPixel(X, 0, R, G, B);
  for (int Y = 1; Y < H; ++Y)
    std::memcpy(Bitmap.ScanLine(Y), First, RowBytes);
}
