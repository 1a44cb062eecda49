#pragma once
// The renderer's command line.

#include "ImageFile.h"

#include <optional>
#include <string>
#include <vector>

struct TRenderOptions {
  double Alfa = 20, Beta = 30;
  double X1 = -300, X2 = 300, Y1 = -200;
  std::string Net;  // a patch file instead of the built-in surface
  bool Fit = false; // the window from the surface and the angles
  std::string Output;
  TImageFormat Format = TImageFormat::Png;
  bool Help = false;
  bool Version = false;
};

// Parses the arguments after the program name. On a usage error returns
// nothing and sets Error to a one-line explanation.
std::optional<TRenderOptions> ParseRenderOptions(const std::vector<std::string>& Arguments,
                                                 std::string& Error);

extern const char* const RenderUsage;
