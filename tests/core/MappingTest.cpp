#include "FaultOf.h"
#include "FloatError.h"
#include "ViewFixture.h"

#include <cstring>

namespace {

TEST(View3D, FieldsStartAtZero) {
  TView3D View;
  for (double Field :
       {View.ScaleX, View.ScaleY, View.OffsetX, View.OffsetY, View.AxisX.first, View.AxisX.second,
        View.AxisY.first, View.AxisY.second, View.AxisZ.first, View.AxisZ.second, View.X1, View.X2,
        View.Y1, View.Y2, View.ParamU, View.StepU, View.ParamV, View.StepV})
    EXPECT_EQ(Field, 0.0);
  TPointArray Zero{};
  EXPECT_EQ(std::memcmp(View.Curve.data(), Zero.data(), sizeof Zero), 0);
}

TEST_F(ViewFixture, CanvasIsA24BitRasterOfTheRequestedSize) {
  EXPECT_EQ(View.CanvasWidth(), 500);
  EXPECT_EQ(View.CanvasHeight(), 505);
  EXPECT_EQ(View.Bitmap.Width(), 500);
  EXPECT_EQ(View.Bitmap.Height(), 505);
  EXPECT_EQ(View.Bitmap.BytesPerLine(), 1500);
  EXPECT_EQ(View.Bitmap.SizeInBytes(), 757500u);
}

TEST_F(ViewFixture, ClearCanvasWritesEveryPixelBlueGreenRed) {
  View.ClearCanvas(255, 255, 255);
  for (int Y = 0; Y < 505; ++Y) {
    const std::uint8_t* Row = View.Bitmap.ScanLine(Y);
    for (int K = 0; K < 1500; ++K)
      ASSERT_EQ(Row[K], 255) << "row " << Y << " byte " << K;
  }
  View.ClearCanvas(10, 20, 30);
  for (const auto& [Colour, Count] : Histogram(View)) {
    EXPECT_EQ(Colour, (TRgb{10, 20, 30}));
    EXPECT_EQ(Count, 500 * 505);
  }
  EXPECT_EQ(View.Bitmap.ScanLine(504)[1497], 30); // B, G, R in memory
}

TEST_F(ViewFixture, DefaultWindowMapsExactly) {
  View.SetWindow(-300, 300, -200, 406);
  EXPECT_EQ(View.ScaleX, 500.0 / 600.0);
  EXPECT_EQ(View.ScaleY, 505.0 / 606.0);
  EXPECT_DOUBLE_EQ(View.ScaleY, 5.0 / 6.0);
  EXPECT_EQ(View.OffsetX, 250.0);
  EXPECT_DOUBLE_EQ(View.OffsetY, 338.0 + 1.0 / 3.0);
  EXPECT_EQ(View.ScreenX(0), 250);
  EXPECT_EQ(View.ScreenY(0), 338);
  EXPECT_EQ(View.ScreenX(-300), 0);
  EXPECT_EQ(View.ScreenX(300), 500);
  EXPECT_EQ(View.ScreenY(406), 0);
  EXPECT_EQ(View.ScreenY(-200), 505); // the bottom edge is the row below the raster
}

TEST_F(ViewFixture, HalfwayBetweenPixelsGoesToTheEvenOne) {
  View.SetWindow(0, 500, 0, 505); // one pixel per unit
  EXPECT_EQ(View.ScreenX(10.5), 10);
  EXPECT_EQ(View.ScreenX(11.5), 12);
  EXPECT_EQ(View.ScreenY(0.5), 504); // 504.5
  EXPECT_EQ(View.ScreenY(1.5), 504); // 503.5
}

TEST(WindowTop, MakesWorldUnitsSquare) {
  EXPECT_EQ(WindowTop(-300, 300, -200, 500, 505), 406.0);
  EXPECT_EQ(WindowTop(-150, 300, -200, 500, 505), 254.5);
}

TEST_F(ViewFixture, FaultsOfTheMapping) {
  EXPECT_EQ(FaultOf([&] { View.SetWindow(5, 5, 0, 1); }), TFloatFault::DivisionByZero);
  EXPECT_EQ(View.ScaleX, 0.0); // nothing stored after the fault
  EXPECT_EQ(FaultOf([&] { View.SetWindow(0, 1, 3, 3); }), TFloatFault::DivisionByZero);
  EXPECT_EQ(View.ScaleX, 500.0); // what came before the fault stays
  EXPECT_EQ(FaultOf([&] { View.SetWindow(-1e308, 1e308, 0, 1); }), TFloatFault::Overflow);
  EXPECT_EQ(FaultOf([&] { View.SetWindow(-1e-310, 0, 0, 1); }), TFloatFault::Overflow);
  EXPECT_EQ(FaultOf([] { WindowTop(0, 1e308, 0, 500, 505); }), TFloatFault::Overflow);

  View.SetWindow(-300, 300, -200, 406);
  EXPECT_EQ(FaultOf([&] { View.ScreenX(3e9); }), TFloatFault::InvalidOperation);
  EXPECT_EQ(FaultOf([&] { View.ScreenY(-3e9); }), TFloatFault::InvalidOperation);
  EXPECT_EQ(FaultOf([&] { View.ScreenX(1e308); }), TFloatFault::InvalidOperation);
  View.SetWindow(0, 1, 0, 1);
  EXPECT_EQ(FaultOf([&] { View.ScreenX(1e307); }), TFloatFault::Overflow);
  EXPECT_EQ(FaultOf([&] { View.ScreenY(-1e307); }), TFloatFault::Overflow);
}

} // namespace
