#include "Graph3d_2005.h"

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
  Image = new TImage(Panel, Bitmap, Canvas);
  Image->setGeometry(1, 1, 498, 498);
  Image->Align = TAlign::Client;
  AlignChildren(this, 0);
}

void TDraw3D::SetCanvasSize(int W, int H) {
  Panel->Align = TAlign::None;
  Panel->resize(W, H);
  // The image keeps its place inside the panel's bevel.
  Image->Align = TAlign::None;
  TView3D::SetCanvasSize(W, H);
  Image->resize(W, H);
  Image->setVisible(true);
}

void TDraw3D::PictureDone(double Alfa, double Beta) {
  Image->Repaint();
  if (OnPictureDone)
    OnPictureDone(Alfa, Beta);
}
