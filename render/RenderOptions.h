#pragma once
// The renderer's command line.

#include "ImageFile.h"
#include "Patch.h"
#include "PictureStyle.h"

#include <optional>
#include <string>
#include <vector>

// An angle swept over frames: frame k at From + k x Step, while not past To.
struct TSweep {
  double From = 0, To = 0, Step = 1;
  // How many frames: computed, not counted by making them.
  std::size_t Count() const;
  std::vector<double> Values() const;
};

// An output name with one printf-style integer field ("frame%03d.png"):
// the text around it, and the field's flags and width.
struct TFramePattern {
  std::string Before, After;
  bool ZeroPad = false, LeftAlign = false, Sign = false, Space = false;
  int Width = 0;
  std::string Name(long long Frame) const;
};

struct TRenderOptions {
  double Alfa = 20, Beta = 30;
  double X1 = -300, X2 = 300, Y1 = -200;
  std::optional<TSweep> AlfaSweep, BetaSweep;
  std::string Net; // a patch file instead of the built-in surface
  TUpAxis Up = TUpAxis::Z;
  bool Fit = false; // the window from the surface and the angles
  TPictureOptions Picture;
  std::string Output;
  TImageFormat Format = TImageFormat::Png;
  std::optional<TFramePattern> Frames; // with a sweep
  bool Help = false;
  bool Version = false;
};

// One picture to draw: its angles and its file.
struct TFrame {
  double Alfa, Beta;
  std::string Output;
};

// The pictures the options ask for, in order: Beta the outer loop, Alfa
// the inner; one picture without sweeps.
std::vector<TFrame> FramesOf(const TRenderOptions& Options);

// The most frames a sweep may ask for.
inline constexpr std::size_t MaxFrames = 100'000;

// Parses the arguments after the program name. On a usage error returns
// nothing and sets Error to a one-line explanation.
std::optional<TRenderOptions> ParseRenderOptions(const std::vector<std::string>& Arguments,
                                                 std::string& Error);

extern const char* const RenderUsage;

// The renderer draws what the panel would draw for any angles and edges;
// where they lie outside the usual ranges it says which picture that is.
// For angles outside 0 < alfa < 360, 0 < beta < 90: the usual angles whose
// picture is drawn ("--alfa -20 --beta 30 draws as --alfa 20 --beta 30").
// Nothing inside the ranges, or where the angles fault.
std::optional<std::string> AngleNote(double Alfa, double Beta);
// For a left edge right of the right one: that the picture is turned half
// round (mirrored left to right and upside down), and where its window
// lies (equal edges fault, and say so themselves).
std::optional<std::string> EdgeNote(double X1, double X2, double Y1);
