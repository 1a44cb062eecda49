#include "SurfacePicture.h"

#include "PatchGrid.h"
#include "SolidPicture.h"
#include "View3D.h"

namespace {

// One family of iso-parametric curves of one patch: of constant u (u the
// outer parameter) or of constant v. The parameters advance by repeated
// addition (see TParameterRun); each loop runs 21 times. They are stored in
// the view before each curve is drawn, where a fault may stop the picture,
// as the loops that computed them would have left them.
template <bool Cubic, bool Evaluate, class TLine>
void EachCurve(TView3D& View, const TPatchGrid& Grid, std::size_t Patch, bool ConstantU,
               TLine& Line) {
  double& OuterField = ConstantU ? View.ParamU : View.ParamV;
  double& InnerField = ConstantU ? View.ParamV : View.ParamU;
  const TParameterRun& Outer = ConstantU ? Grid.U() : Grid.V();
  const TParameterRun& Inner = ConstantU ? Grid.V() : Grid.U();
  TPoint3D* const Curve = View.Curve.data();
  const std::size_t N = Inner.Count;

  for (std::size_t A = 0; A < Outer.Count; ++A) {
    // Two points at a time; an odd last point is evaluated twice.
    for (std::size_t B = 0; Evaluate && B < N; B += 2) {
      const std::size_t C = B + 1 < N ? B + 1 : B;
      const auto Points = [&Grid](std::size_t A1, std::size_t B1, std::size_t A2, std::size_t B2,
                                  TPoint3D& P, TPoint3D& Q) {
        if constexpr (Cubic)
          Grid.CubicPoints(A1, B1, A2, B2, P, Q);
        else
          Grid.GeneralPoints(A1, B1, A2, B2, P, Q);
      };
      if (ConstantU)
        Points(A, B, A, C, Curve[B], Curve[C]);
      else
        Points(B, A, C, A, Curve[B], Curve[C]);
    }
    OuterField = Outer.Values[A];
    InnerField = Inner.End;
    const TGridLine OnMesh{Patch, ConstantU, static_cast<int>(A)};
    Line(View.Curve, static_cast<std::uint16_t>(N), MeshColour, false, &OnMesh);
    OuterField = A + 1 < Outer.Count ? Outer.Values[A + 1] : Outer.End;
  }
}

template <class TLine> void EachNetLine(TView3D& View, const TPatch& Patch, TLine& Line) {
  const int Rows = Patch.Rows(), Columns = Patch.Columns();
  for (int I = 0; I < Rows; ++I) {
    for (int J = 0; J < Columns; ++J)
      View.Curve[J] = Patch.At(I, J);
    Line(View.Curve, static_cast<std::uint16_t>(Columns), NetRowColour, true, nullptr);
  }
  for (int J = 0; J < Columns; ++J) {
    for (int I = 0; I < Rows; ++I)
      View.Curve[I] = Patch.At(I, J);
    Line(View.Curve, static_cast<std::uint16_t>(Rows), NetColumnColour, true, nullptr);
  }
}

} // namespace

// The picture's lines in drawing order, each handed to Line(Points, Count,
// Colour, Pen, OnMesh) as soon as it is made (Pen: drawn with the canvas
// pen; OnMesh: where a curve runs on the surface's grid). Without
// Evaluate a curve's points are left out: a solid picture takes them from
// its mesh, which holds the same points, evaluated (and any fault raised)
// before the first line.
template <bool Evaluate, class TLine>
void EachPictureLine(TView3D& View, std::span<const TPatch> Patches, bool Net, TLine&& Line) {
  if (Net)
    for (const TPatch& Patch : Patches)
      EachNetLine(View, Patch, Line);
  TPatchGrid& Grid = View.Grid();
  for (std::size_t Patch = 0; Patch < Patches.size(); ++Patch) {
    View.StepU = CurveStep;
    View.StepV = CurveStep;
    Grid.Prepare(Patches[Patch], View.StepU, View.StepV);
    if (Grid.IsCubic()) {
      EachCurve<true, Evaluate>(View, Grid, Patch, true, Line);
      EachCurve<true, Evaluate>(View, Grid, Patch, false, Line);
    } else {
      EachCurve<false, Evaluate>(View, Grid, Patch, true, Line);
      EachCurve<false, Evaluate>(View, Grid, Patch, false, Line);
    }
  }
}

// A fault anywhere abandons the picture where it happens: what was drawn
// stays in the raster and the picture is not reported done.
void DrawSurface(TView3D& View, std::span<const TPatch> Patches, double Alfa, double Beta,
                 const TPictureOptions& Options) {
  View.Y2 = WindowTop(View.X1, View.X2, View.Y1, View.CanvasWidth(), View.CanvasHeight());
  View.SetWindow(View.X1, View.X2, View.Y1, View.Y2);
  View.SetAxonometry(Alfa, Beta);

  if (Options.Style == TPictureStyle::Wire) {
    View.ReleaseSolid();
    // Every line whole, drawn as it is made.
    EachPictureLine<true>(View, Patches, Options.Net,
                          [&View](const TPointArray& Points, std::uint16_t Count, TRgb8 Colour,
                                  bool Pen, const TGridLine*) {
                            if (Pen)
                              View.CanvasPolyLine3D(Points, Count, Colour.R, Colour.G, Colour.B);
                            else
                              View.PolyLine3D(Points, Count, Colour.R, Colour.G, Colour.B);
                          });
  } else {
    // The mesh of the whole surface first, then each line's visible parts,
    // then the outline.
    TSolidPicture& Solid = View.Solid(Patches.size());
    Solid.Begin(View, Patches, Options.Style == TPictureStyle::Shaded);
    // The lit surface is coloured last, where no line lies over it, also
    // when a fault stops the picture.
    try {
      try {
        EachPictureLine<false>(
            View, Patches, Options.Net,
            [&](const TPointArray& Points, std::uint16_t Count, TRgb8 Colour, bool Pen,
                const TGridLine* OnMesh) { Solid.Line(View, Points, Count, Colour, Pen, OnMesh); });
      } catch (...) {
        Solid.Finish(View);
        throw;
      }
      Solid.Outline(View);
      Solid.Finish(View);
    } catch (...) {
      Solid.Light(View);
      throw;
    }
    Solid.Light(View);
  }

  View.PictureDone(Alfa, Beta);
}
