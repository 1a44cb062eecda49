#include "Fit.h"

#include "FloatError.h"
#include "NumberText.h"
#include "StartPicture.h"
#include "View3D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

TFittedWindow FitWindow(std::span<const TPatch> Patches, double Alfa, double Beta) {
  TView3D View;
  View.SetAxonometry(Alfa, Beta);
  double MinX = HUGE_VAL, MaxX = -HUGE_VAL, MinY = HUGE_VAL, MaxY = -HUGE_VAL;
  // A patch lies in the convex hull of its control points (for a rational
  // one too: its weights are positive), so their box holds the surface.
  for (const TPatch& Patch : Patches)
    for (const TPoint3D& P : Patch.Points) {
      const TPair Q = View.Project(P);
      MinX = std::min(MinX, Q.first);
      MaxX = std::max(MaxX, Q.first);
      MinY = std::min(MinY, Q.second);
      MaxY = std::max(MaxY, Q.second);
    }
  if (Patches.empty())
    MinX = MaxX = MinY = MaxY = 0;

  // Halves first, so that extremes near the double range do not overflow.
  const double CentreX = MinX / 2 + MaxX / 2;
  const double CentreY = MinY / 2 + MaxY / 2;
  double Width = CheckedResult(CheckedResult(MaxX - MinX) * 1.1);
  double Height = CheckedResult(CheckedResult(MaxY - MinY) * 1.1);
  constexpr double Aspect = static_cast<double>(PictureHeight) / PictureWidth;
  // At least ten steps of the sixth significant digit wide.
  const double Least = 1e-4 * std::max({1.0, std::fabs(CentreX), std::fabs(CentreY)});
  Width = std::max({Width, CheckedResult(Height / Aspect), Least});
  Height = CheckedResult(Width * Aspect);
  return {OutwardDecimal(CheckedResult(CentreX - Width / 2), false),
          OutwardDecimal(CheckedResult(CentreX + Width / 2), true),
          OutwardDecimal(CheckedResult(CentreY - Height / 2), false)};
}
