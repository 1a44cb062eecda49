#include "Bezier.h"
#include "ControlNet.h"

#include <gtest/gtest.h>

namespace {

class BezierTest : public ::testing::Test {
protected:
  BezierTest() { LoadControlPoints(ControlPoints); }

  TControlNet ControlPoints{};

  void ExpectPoint(double U, double V, TPoint3D Expected) {
    TPoint3D P;
    SurfacePoint(ControlPoints, P, U, V);
    EXPECT_EQ(P.x, Expected.x) << U << ", " << V;
    EXPECT_EQ(P.y, Expected.y) << U << ", " << V;
    EXPECT_EQ(P.z, Expected.z) << U << ", " << V;
  }
};

TEST_F(BezierTest, TheNetIsTheBuiltInOne) {
  EXPECT_EQ(ControlPoints[0][1].z, 300);
  EXPECT_EQ(ControlPoints[1][3].z, 165);
  EXPECT_EQ(ControlPoints[2][2].x, 40); // the third column stands at 40
  EXPECT_EQ(ControlPoints[3][0].y, 150);
  for (int K = 0; K < 5; ++K) { // row 4 and column 4 stay zero
    EXPECT_EQ(ControlPoints[4][K].x, 0);
    EXPECT_EQ(ControlPoints[K][4].z, 0);
  }
}

TEST_F(BezierTest, CornersAndCentre) {
  ExpectPoint(0, 0, {-150, -150, 150});
  ExpectPoint(0, 1, {150, -150, 10});
  ExpectPoint(1, 0, {-150, 150, -100});
  ExpectPoint(1, 1, {150, 150, -100});
  ExpectPoint(0.5, 0.5, {-3.75, 7.5, 120.546875});
}

TEST_F(BezierTest, BasisSumsToOne) {
  for (double T = 0; T <= 1.0; T += 1.0 / 64) {
    double Sum = 0;
    for (int K = 0; K < 4; ++K)
      Sum += Bernstein(K, T);
    EXPECT_NEAR(Sum, 1.0, 1e-15) << T;
  }
  EXPECT_EQ(Bernstein(1, 0.5), 0.375);
  EXPECT_EQ(Bernstein(3, 0.5), 0.125);
}

TEST(Bezier, ZeroNetGivesTheOrigin) {
  const TControlNet Zero{};
  TPoint3D P{1, 2, 3};
  SurfacePoint(Zero, P, 0.3, 0.7);
  EXPECT_EQ(P.x, 0);
  EXPECT_EQ(P.y, 0);
  EXPECT_EQ(P.z, 0);
}

} // namespace
