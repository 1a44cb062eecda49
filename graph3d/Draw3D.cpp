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
  // Write the first row pixel by pixel, then copy it to the others: the
  // same bytes as filling every pixel, a fraction of the work.
  std::uint8_t* First = Image->Bitmap.ScanLine(0);
  for (int X = 0; X < W; ++X)
    Image->Bitmap.SetPixel(X, 0, R, G, B);
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(W);
  for (int Y = 1; Y < H; ++Y)
    std::memcpy(Image->Bitmap.ScanLine(Y), First, RowBytes);
}
