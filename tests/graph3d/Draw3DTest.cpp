#include "Graph3d_2005.h"

#include "ControlNet.h"
#include "FloatError.h"
#include "StartPicture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint)
      ++Paints;
    return false;
  }
};

class Draw3DTest : public ::testing::Test {
protected:
  Draw3DTest() {
    SetUpPictureView(View);
    View.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&View));
    View.Image->installEventFilter(&Counter);
  }
  TDraw3D View;
  TPaintCounter Counter;
};

TEST_F(Draw3DTest, TheImageShowsTheRasterInsideThePanelsBevel) {
  EXPECT_EQ(View.Image->size(), QSize(500, 505));
  EXPECT_EQ(View.Panel->size(), QSize(500, 505));
  EXPECT_EQ(View.Image->pos(), QPoint(1, 1));
  EXPECT_EQ(&View.Image->Bitmap, &View.Bitmap);
  EXPECT_EQ(&View.Image->Canvas, &View.Canvas);
}

TEST_F(Draw3DTest, ACompletePictureIsRepaintedAtOnceAndReported) {
  int PaintsWhenReported = 0;
  std::pair<double, double> Angles;
  View.OnPictureDone = [&](double Alfa, double Beta) {
    PaintsWhenReported = Counter.Paints;
    Angles = {Alfa, Beta};
  };
  StartPicture(View, {-300, 300, -200, 25, 30}, BuiltInPatchSet());
  // On screen before returning to the loop, and before it is reported.
  EXPECT_GE(PaintsWhenReported, 1);
  EXPECT_EQ(Angles, (std::pair{25.0, 30.0}));
  const QImage& Shown = View.Image->ScreenImage();
  for (const auto& [X, Y] : {std::pair{175, 150}, std::pair{0, 0}, std::pair{499, 504}}) {
    const std::uint8_t* P = View.Bitmap.ScanLine(Y) + 3 * X;
    EXPECT_EQ(Shown.pixel(X, Y), qRgb(P[2], P[1], P[0])) << X << "," << Y;
  }
}

TEST_F(Draw3DTest, AFaultedPictureIsNotRepaintedAtOnceButShowsWhatWasDrawn) {
  TPatchSet Net = BuiltInPatchSet();
  Net[0][3][3] = {1e12, 0, 0}; // beyond the pixel range in the last red row
  EXPECT_THROW(StartPicture(View, {}, Net), EFloatError);
  EXPECT_EQ(Counter.Paints, 0);
  // The three red rows drawn before the fault reach the screen later.
  const QImage& Shown = View.Image->ScreenImage();
  int Red = 0;
  for (int Y = 0; Y < 505; ++Y)
    for (int X = 0; X < 500; ++X)
      Red += Shown.pixel(X, Y) == qRgb(200, 0, 0);
  EXPECT_GT(Red, 0);
}

} // namespace
