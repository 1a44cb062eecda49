#include "Canvas.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

__extension__ using Wide = __int128; // products of two 33-bit spans

// Ceiling of A / B for B > 0.
std::int64_t CeilDiv(Wide A, Wide B) {
  return static_cast<std::int64_t>(A >= 0 ? (A + B - 1) / B : -((-A) / B));
}

} // namespace

// The wide line is the midpoint line between the two ends (the left end
// first, so the pixel set does not depend on the order of the ends), each of
// its pixels widened across the major axis to the pen width: offsets
// -(Width/2) ... Width - 1 - Width/2. The ends may lie anywhere in the 32-bit
// plane; only the steps that can touch the raster are taken, starting from
// the midpoint state computed in closed form.
void TCanvas::LineTo(int X, int Y) {
  std::int64_t X1 = PenX, Y1 = PenY, X2 = X, Y2 = Y;
  PenX = X, PenY = Y;
  if (X2 < X1)
    std::swap(X1, X2), std::swap(Y1, Y2);

  const std::int64_t Dx = X2 - X1;
  const std::int64_t Dy = Y2 - Y1;
  const std::int64_t M = Dy < 0 ? -Dy : Dy;
  const std::int64_t S = Dy < 0 ? -1 : 1;
  const int Width = std::max(1, Pen.Width);
  const int Low = -(Width / 2);
  const int High = Low + Width - 1;
  const std::int64_t W = Bitmap.Width();
  const std::int64_t H = Bitmap.Height();
  const auto R = static_cast<std::uint8_t>(Pen.Color & 0xFF);
  const auto G = static_cast<std::uint8_t>((Pen.Color >> 8) & 0xFF);
  const auto B = static_cast<std::uint8_t>((Pen.Color >> 16) & 0xFF);

  // Major is the count of steps along the major axis, Minor the span across
  // it. After K major steps the minor coordinate has moved
  // T(K) = ceil((2 Minor K - Major) / (2 Major)) steps (a tie keeps it), and
  // the decision term is E(K) = 2 Minor (K + 1) - Major - 2 Major T(K).
  const bool Shallow = Dx >= M;
  const std::int64_t Major = Shallow ? Dx : M;
  const std::int64_t Minor = Shallow ? M : Dx;

  // The range of K whose major coordinate lies on the raster.
  std::int64_t First = 0, Last = Major;
  if (Shallow) {
    First = std::max<std::int64_t>(First, -X1);
    Last = std::min<std::int64_t>(Last, W - 1 - X1);
  } else if (S > 0) {
    First = std::max<std::int64_t>(First, -Y1);
    Last = std::min<std::int64_t>(Last, H - 1 - Y1);
  } else {
    First = std::max<std::int64_t>(First, Y1 - (H - 1));
    Last = std::min<std::int64_t>(Last, Y1);
  }
  if (First <= Last) {
    std::int64_t T = Major == 0 ? 0 : CeilDiv(Wide(2) * Minor * First - Major, Wide(2) * Major);
    std::int64_t E =
        static_cast<std::int64_t>(Wide(2) * Minor * (First + 1) - Major - Wide(2) * Major * T);
    // The major coordinate is on the raster for every K in range; the
    // widening is checked pixel by pixel (one unsigned compare each).
    std::uint8_t* const Base = Bitmap.ScanLine(0);
    const std::int64_t Stride = Bitmap.BytesPerLine();
    auto Write = [&](std::uint8_t* Pixel) {
      Pixel[0] = B;
      Pixel[1] = G;
      Pixel[2] = R;
    };
    const std::int64_t Straight = 2 * Minor, Diagonal = 2 * Minor - 2 * Major;
    for (std::int64_t K = First; K <= Last; ++K) {
      if (Shallow) {
        std::uint8_t* const Column = Base + 3 * (X1 + K);
        const std::int64_t Row = Y1 + S * T;
        for (int Offset = Low; Offset <= High; ++Offset)
          if (static_cast<std::uint64_t>(Row + Offset) < static_cast<std::uint64_t>(H))
            Write(Column + (Row + Offset) * Stride);
      } else {
        std::uint8_t* const Line = Base + (Y1 + S * K) * Stride;
        const std::int64_t Col = X1 + T;
        for (int Offset = Low; Offset <= High; ++Offset)
          if (static_cast<std::uint64_t>(Col + Offset) < static_cast<std::uint64_t>(W))
            Write(Line + 3 * (Col + Offset));
      }
      // A minor step when E > 0, chosen by selection, not a branch (which
      // way it goes follows no pattern a predictor could learn) and not a
      // multiplication (which would lengthen the chain from one E to the
      // next).
      const bool Turn = E > 0;
      T += Turn;
      E += Turn ? Diagonal : Straight;
    }
  }
}
