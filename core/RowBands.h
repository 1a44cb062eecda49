#pragma once
// A raster's rows in bands of equal height, for passes whose bands are
// independent jobs on the picture's threads: band k is rows Top(k) ...
// Bottom(k), none if it lies past the last row.

#include <algorithm>
#include <cstddef>

struct TRowBands {
  int Height, Count, Rows;
  TRowBands(int H, int Bands)
      : Height(H), Count(std::max(1, std::min(H, Bands))), Rows((H + Count - 1) / Count) {}
  int Top(std::size_t Band) const { return static_cast<int>(Band) * Rows; }
  int Bottom(std::size_t Band) const { return std::min(Height, Top(Band) + Rows) - 1; }
};
