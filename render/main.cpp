// quillmesh-render: draws the picture without a display and writes it to a
// file, through the same view-window operations as the program's Start.

#include "RenderOptions.h"

#include "ControlNet.h"
#include "FloatError.h"
#include "Graph3d_2005.h"
#include "SurfacePicture.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Qt's own diagnostics (a missing runtime directory, say) are no concern of
// a renderer's user; standard error carries only our messages.
void QuietQt(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Type == QtCriticalMsg || Type == QtFatalMsg)
    std::fprintf(stderr, "quillmesh-render: %s\n", Message.toLocal8Bit().constData());
}

bool WritePpm(const QImage& Raster, const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::WriteOnly))
    return false;
  const QByteArray Header = QByteArray("P6\n") + QByteArray::number(Raster.width()) + ' ' +
                            QByteArray::number(Raster.height()) + "\n255\n";
  if (File.write(Header) != Header.size())
    return false;
  QByteArray Row(3 * Raster.width(), Qt::Uninitialized);
  for (int Y = 0; Y < Raster.height(); ++Y) {
    const uchar* Bgr = Raster.constScanLine(Y);
    for (int X = 0; X < Raster.width(); ++X) {
      Row[3 * X] = static_cast<char>(Bgr[3 * X + 2]);
      Row[3 * X + 1] = static_cast<char>(Bgr[3 * X + 1]);
      Row[3 * X + 2] = static_cast<char>(Bgr[3 * X]);
    }
    if (File.write(Row) != Row.size())
      return false;
  }
  return File.flush();
}

bool Write(const QImage& Raster, const TRenderOptions& Options) {
  const QString Path = QString::fromStdString(Options.Output);
  switch (Options.Format) {
  case TImageFormat::Ppm: return WritePpm(Raster, Path);
  case TImageFormat::Bmp: return Raster.save(Path, "BMP");
  case TImageFormat::Png: return Raster.save(Path, "PNG");
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  std::string Error;
  const auto Options = ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), Error);
  if (!Options) {
    std::fprintf(stderr, "quillmesh-render: %s (try --help)\n", Error.c_str());
    return 2;
  }
  if (Options->Help) {
    std::fputs(RenderUsage, stdout);
    return 0;
  }

  // The view window is a widget, which needs an application object; the
  // offscreen platform gives one without a display, and no window is shown.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQt);
  int QtArgc = 1;
  QApplication App(QtArgc, argv);

  TDraw3D View;
  View.SetCanvasSize(500, 505);
  View.Image->Canvas.Pen.Width = 2;
  // As Start does: the window edges into the view, the net, a white raster,
  // the picture.
  View.X1 = Options->X1;
  View.X2 = Options->X2;
  View.Y1 = Options->Y1;
  LoadControlPoints();
  try {
    View.ClearCanvas(255, 255, 255);
    DrawSurface(View, Options->Alfa, Options->Beta);
  } catch (const EFloatError& Fault) {
    std::fprintf(stderr, "%s.\n", Fault.what());
    return 1;
  }
  if (!Write(View.Image->Bitmap.Image(), *Options)) {
    std::fprintf(stderr, "quillmesh-render: cannot write '%s'\n", Options->Output.c_str());
    return 1;
  }
  return 0;
}
