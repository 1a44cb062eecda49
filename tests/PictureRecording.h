#pragma once
// A sink that keeps every polyline a view reports, for tests to compare
// with the picture's definition and with what the raster shows.

#include "View3D.h"

#include <cstdint>
#include <vector>

struct TRecordedLine {
  std::vector<TPair> Points; // raster coordinates: x right, y down
  std::uint8_t R = 0, G = 0, B = 0;
  int Width = 1;
};

class TPictureRecording : public TPolylineSink {
public:
  std::vector<TRecordedLine> Lines;
  void Polyline(const TPair* Points, std::size_t Count, std::uint8_t R, std::uint8_t G,
                std::uint8_t B, int Width) override {
    Lines.push_back({std::vector<TPair>(Points, Points + Count), R, G, B, Width});
  }
};
