#include "View3D.h"

#include "FloatError.h"

#include <cmath>
#include <limits>
#include <numbers>

// The axis images come from the trace triangle of the picture plane, the
// descriptive-geometry construction: the plane n.p = 1 meets the axes at
// X, Y and Z; the angles of that triangle seen from n (the foot of the
// perpendicular from the origin) give the directions of the axis images,
// and the angles at the trace points give their foreshortening.

namespace {

// Q - P: the vector from P to Q.
TPoint3D Difference(const TPoint3D& P, const TPoint3D& Q) {
  return {CheckedResult(Q.x - P.x), CheckedResult(Q.y - P.y), CheckedResult(Q.z - P.z)};
}

double Dot(const TPoint3D& P, const TPoint3D& Q) {
  return CheckedResult(CheckedResult(CheckedResult(P.x * Q.x) + CheckedResult(P.y * Q.y)) +
                       CheckedResult(P.z * Q.z));
}

double Length(const TPoint3D& P) { return CheckedSqrt(Dot(P, P)); }

double Cosine(const TPoint3D& P, const TPoint3D& Q) {
  return CheckedDivide(CheckedDivide(Dot(P, Q), Length(P)), Length(Q));
}

// sqrt(1 - c^2) for a cosine c. Where the true value is 0 (two axis images
// collinear: reduced angle exactly 90) rounding leaves the argument a few
// units of rounding either side of zero. Below zero would be a fault, above
// it the square root would blow that noise up to about 1e-8; both are zero.
double Sine(double C) {
  double Argument = 1.0 - C * C;
  if (std::fabs(Argument) <= 8 * std::numeric_limits<double>::epsilon())
    Argument = 0.0;
  return CheckedSqrt(Argument);
}

double Radians(double Degrees) {
  return CheckedResult(CheckedResult(Degrees * std::numbers::pi) * (1.0 / 180.0));
}

} // namespace

void TView3D::SetAxonometry(double Alfa, double Beta) {
  // 1. Bring the horizontal angle into the first quadrant (at most twice).
  double A = Alfa;
  if (A > 90)
    A = A - 90;
  if (A > 90)
    A = A - 90;

  // 2.-3. The unit viewing direction.
  const double Az = Radians(A);
  const double El = Radians(Beta);
  const TPoint3D N{std::cos(Az) * std::cos(El), std::sin(Az) * std::cos(El), std::sin(El)};

  // 4. The trace points and the origin.
  const TPoint3D X{CheckedDivide(1, N.x), 0, 0};
  const TPoint3D Y{0, CheckedDivide(1, N.y), 0};
  const TPoint3D Z{0, 0, CheckedDivide(1, N.z)};
  const TPoint3D O{0, 0, 0};

  // 5. The angles between the axis images, and the foreshortening ratios.
  const double Cxz = Cosine(Difference(N, X), Difference(N, Z));
  const double Cyz = Cosine(Difference(N, Y), Difference(N, Z));
  const double Cx = Cosine(Difference(X, O), Difference(X, N));
  const double Cy = Cosine(Difference(Y, O), Difference(Y, N));

  // 6. The z axis is vertical, x to its left, y to its right.
  AxisX = {-Cx * Sine(Cxz), Cx * Cxz};
  AxisY = {Cy * Sine(Cyz), Cy * Cyz};
  AxisZ = {0, std::cos(El)};

  // 7. Quarter turns for horizontal angles beyond the first quadrant.
  if (Alfa >= 270) {
    AxisX.first = -AxisX.first;
    AxisY.second = -AxisY.second;
  } else if (Alfa > 90) {
    double R = Alfa;
    do {
      R = R - 90;
      const TPair OldX = AxisX;
      AxisX = {-AxisY.first, -AxisY.second};
      AxisY = OldX;
    } while (R > 90);
  }
}

TPair TView3D::Project(const TPoint3D& P) const {
  return {CheckedResult(AxisX.first * P.x + AxisY.first * P.y + AxisZ.first * P.z),
          CheckedResult(AxisX.second * P.x + AxisY.second * P.y + AxisZ.second * P.z)};
}
