// The reference for the renderer's whole-process time: a minimal Qt
// program that writes a white 500 x 505 PNG, with the same offscreen
// application object as the renderer (or none, with --no-application).

#include <QApplication>
#include <QImage>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  std::unique_ptr<QApplication> App;
  if (argc < 3 || std::strcmp(argv[2], "--no-application") != 0) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int QtArgc = 1;
    App = std::make_unique<QApplication>(QtArgc, argv);
  }
  QImage White(500, 505, QImage::Format_BGR888);
  White.fill(Qt::white);
  return White.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
