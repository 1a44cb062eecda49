#include "FaultOf.h"
#include "FloatError.h"
#include "ViewFixture.h"

#include <cmath>
#include <numbers>

namespace {

// The orthographic projection the construction must reproduce.
void ExpectIdentity(const TView3D& View, double Alfa, double Beta, double Tolerance) {
  const double A = Alfa * std::numbers::pi / 180, B = Beta * std::numbers::pi / 180;
  EXPECT_NEAR(View.AxisX.first, -std::sin(A), Tolerance);
  EXPECT_NEAR(View.AxisX.second, -std::cos(A) * std::sin(B), Tolerance);
  EXPECT_NEAR(View.AxisY.first, std::cos(A), Tolerance);
  EXPECT_NEAR(View.AxisY.second, -std::sin(A) * std::sin(B), Tolerance);
  EXPECT_NEAR(View.AxisZ.first, 0.0, Tolerance);
  EXPECT_NEAR(View.AxisZ.second, std::cos(B), Tolerance);
}

TEST_F(ViewFixture, AxonometryEqualsTheOrthographicProjection) {
  for (double Alfa = 0.25; Alfa < 360; Alfa += 1.75) {
    for (double Beta = 0.5; Beta < 90; Beta += 4.5) {
      SCOPED_TRACE(testing::Message() << "Alfa " << Alfa << " Beta " << Beta);
      View.SetAxonometry(Alfa, Beta);
      ExpectIdentity(View, Alfa, Beta, 1e-12);
    }
  }
  for (double Alfa : {1.0, 20.0, 45.0, 89.0, 90.0, 91.0, 135.0, 180.0, 181.0, 269.0, 270.0, 271.0,
                      300.0, 359.0}) {
    for (double Beta : {1.0, 30.0, 60.0, 89.0}) {
      SCOPED_TRACE(testing::Message() << "Alfa " << Alfa << " Beta " << Beta);
      View.SetAxonometry(Alfa, Beta);
      ExpectIdentity(View, Alfa, Beta, 1e-12);
    }
  }
}

struct TExample {
  double Alfa, Beta;
  TPair X, Y, Z;
};

TEST_F(ViewFixture, AxonometryExamples) {
  const TExample Examples[] = {
      {20, 30, {-0.342020, -0.469846}, {0.939693, -0.171010}, {0, 0.866025}},
      {45, 45, {-0.707107, -0.5}, {0.707107, -0.5}, {0, 0.707107}},
      {180, 30, {0, 0.5}, {-1, 0}, {0, 0.866025}},
      {300, 30, {0.866025, -0.25}, {0.5, 0.433013}, {0, 0.866025}},
  };
  for (const TExample& E : Examples) {
    SCOPED_TRACE(testing::Message() << "Alfa " << E.Alfa << " Beta " << E.Beta);
    View.SetAxonometry(E.Alfa, E.Beta);
    EXPECT_NEAR(View.AxisX.first, E.X.first, 1e-6);
    EXPECT_NEAR(View.AxisX.second, E.X.second, 1e-6);
    EXPECT_NEAR(View.AxisY.first, E.Y.first, 1e-6);
    EXPECT_NEAR(View.AxisY.second, E.Y.second, 1e-6);
    EXPECT_NEAR(View.AxisZ.first, E.Z.first, 1e-6);
    EXPECT_NEAR(View.AxisZ.second, E.Z.second, 1e-6);
  }
}

TEST_F(ViewFixture, TwoHundredIsTwentyWithBothAxesNegated) {
  View.SetAxonometry(20, 30);
  const TPair X = View.AxisX, Y = View.AxisY, Z = View.AxisZ;
  View.SetAxonometry(200, 30);
  EXPECT_NEAR(View.AxisX.first, -X.first, 1e-12);
  EXPECT_NEAR(View.AxisX.second, -X.second, 1e-12);
  EXPECT_NEAR(View.AxisY.first, -Y.first, 1e-12);
  EXPECT_NEAR(View.AxisY.second, -Y.second, 1e-12);
  EXPECT_EQ(View.AxisZ, Z);
}

TEST_F(ViewFixture, ProjectUsesTheAxisImages) {
  for (double Alfa : {20.0, 135.0, 300.0}) {
    View.SetAxonometry(Alfa, 30);
    EXPECT_EQ(View.Project({0, 0, 0}), (TPair{0, 0}));
    EXPECT_EQ(View.Project({0, 0, 1}), View.AxisZ);
    const TPair Q = View.Project({2, -3, 5});
    EXPECT_DOUBLE_EQ(Q.first, 2 * View.AxisX.first - 3 * View.AxisY.first);
    EXPECT_DOUBLE_EQ(Q.second,
                     2 * View.AxisX.second - 3 * View.AxisY.second + 5 * View.AxisZ.second);
  }
}

TEST_F(ViewFixture, ZeroAnglesDivideByZero) {
  for (const auto& Angles : {std::pair{0.0, 30.0}, {20.0, 0.0}, {0.0, 0.0}})
    EXPECT_EQ(FaultOf([&] { View.SetAxonometry(Angles.first, Angles.second); }),
              TFloatFault::DivisionByZero)
        << Angles.first << ", " << Angles.second;
}

} // namespace
