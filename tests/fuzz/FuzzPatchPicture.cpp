// A patch file through to pixels, as opening it in the program does: read
// and check, fit the window, draw the picture in a style (the first byte
// chooses it and the net). Whatever the text, each step either succeeds or
// fails in its own way (the reader's error, an arithmetic fault), and a
// drawn raster holds only the picture's colours in the lineal styles.

#include "FloatError.h"
#include "Fit.h"
#include "FuzzCheck.h"
#include "NumberText.h"
#include "PatchFile.h"
#include "StartPicture.h"
#include "SurfacePicture.h"
#include "View3D.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0)
    return 0;
  const TPictureOptions Options{static_cast<TPictureStyle>(Data[0] % 3), (Data[0] & 4) == 0};
  const std::string_view Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
  TPatchSet Set;
  try {
    Set = ParsePatchText(Text, "f");
  } catch (const EPatchFileError&) {
    return 0;
  }
  static TView3D View;
  static const bool Ready = (SetUpPictureView(View), true);
  (void)Ready;
  try {
    const TFittedWindow Window = FitWindow(Set, 20, 30);
    StartPicture(View, {TextToReal(Window.X1), TextToReal(Window.X2), TextToReal(Window.Y1), 20, 30},
                 Set, Options);
  } catch (const EFloatError&) {
    return 0;
  }
  if (Options.Style != TPictureStyle::Shaded)
    for (int Y = 0; Y < View.CanvasHeight(); ++Y)
      for (int X = 0; X < View.CanvasWidth(); ++X) {
        const std::uint8_t* P = View.Bitmap.ScanLine(Y) + 3 * X;
        const TRgb8 C{P[2], P[1], P[0]};
        const auto Is = [&](TRgb8 Q) { return C.R == Q.R && C.G == Q.G && C.B == Q.B; };
        FUZZ_REQUIRE(Is({255, 255, 255}) || Is(NetRowColour) || Is(NetColumnColour) ||
                     Is(MeshColour) || Is(OutlineColour));
      }
  return 0;
}
