#pragma once
// Patch files written by tests, to read them back: counts first, each
// patch with its own 16 vertices, when every patch is bicubic; per-patch
// degrees otherwise. Weights are written where a patch has them.

#include "NumberText.h"
#include "Patch.h"

#include <algorithm>
#include <string>

namespace PatchWriter {

inline void AppendNumber(std::string& Text, double Value, char After) {
  AppendShortest(Text, Value); // reads back as the same double
  Text += After;
}

inline void AppendPoint(std::string& Text, const TPatch& Patch, std::size_t K, bool Weights) {
  const TPoint3D& C = Patch.Points[K];
  AppendNumber(Text, C.x, ',');
  AppendNumber(Text, C.y, ',');
  AppendNumber(Text, C.z, Weights ? ',' : '\n');
  if (Weights)
    AppendNumber(Text, Patch.Rational() ? Patch.Weights[K] : 1.0, '\n');
}

inline std::string WritePatchText(const TPatchSet& Patches) {
  const bool Weights =
      std::any_of(Patches.begin(), Patches.end(), [](const TPatch& P) { return P.Rational(); });
  std::string Text = std::to_string(Patches.size()) + "\n";
  if (!std::all_of(Patches.begin(), Patches.end(),
                   [](const TPatch& P) { return P.DegreeU == 3 && P.DegreeV == 3; })) {
    // Per-patch degrees.
    for (const TPatch& Patch : Patches) {
      Text += std::to_string(Patch.DegreeU) + " " + std::to_string(Patch.DegreeV) + "\n";
      for (std::size_t K = 0; K < Patch.Points.size(); ++K)
        AppendPoint(Text, Patch, K, Patch.Rational());
    }
    return Text;
  }
  for (std::size_t P = 0; P < Patches.size(); ++P)
    for (std::size_t K = 0; K < 16; ++K)
      Text += std::to_string(16 * P + K + 1) + (K == 15 ? "\n" : ",");
  Text += std::to_string(16 * Patches.size()) + "\n";
  for (const TPatch& Patch : Patches)
    for (std::size_t K = 0; K < 16; ++K)
      AppendPoint(Text, Patch, K, Weights);
  return Text;
}

} // namespace PatchWriter

using PatchWriter::WritePatchText;
