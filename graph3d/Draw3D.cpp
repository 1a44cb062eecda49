#include "Graph3d_2005.h"

#include <cstring>

TDraw3D* Draw3D = nullptr;

TDraw3D::TDraw3D() {
  SetPosition(311, 91);
  SetOuterSize(508, 527);
  SetCaption(QStringLiteral("3-D View Window "));
  QPalette White = palette();
  White.setColor(QPalette::Window, Qt::white);
  setPalette(White);
  setAutoFillBackground(true);

  Panel = new TPanel(this);
  Panel->setGeometry(0, 0, 500, 500);
  Panel->Align = TAlign::Client;
  Image = new TImage(Panel);
  Image->setGeometry(1, 1, 498, 498);
  Image->Align = TAlign::Client;
  AlignChildren(this, 0);
}

void TDraw3D::SetCanvasSize(int W, int H) {
  Panel->Align = TAlign::None;
  Panel->resize(W, H);
  // The image keeps its place inside the panel's bevel.
  Image->Align = TAlign::None;
  Image->Bitmap.Reset(W, H);
  Image->resize(W, H);
  Image->setVisible(true);
}

void TDraw3D::ClearCanvas(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  const int W = Image->width();
  const int H = Image->height();
  if (W <= 0 || H <= 0)
    return;
  TBitmap& Raster = Image->Bitmap;
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(W);
  std::uint8_t* First = Raster.ScanLine(0);
  // A grey (white above all) is one byte repeated; where the rows lie back
  // to back that is a single fill of the whole raster.
  if (R == G && G == B && Raster.BytesPerLine() == static_cast<int>(RowBytes) &&
      W <= Raster.Width() && H <= Raster.Height()) {
    std::memset(First, R, RowBytes * static_cast<std::size_t>(H));
    return;
  }
  // Otherwise write the first row pixel by pixel and copy it to the others.
  for (int X = 0; X < W; ++X)
    Raster.SetPixel(X, 0, R, G, B);
  for (int Y = 1; Y < H; ++Y)
    std::memcpy(Raster.ScanLine(Y), First, RowBytes);
}
