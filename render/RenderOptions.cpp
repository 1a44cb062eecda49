#include "RenderOptions.h"

#include "NumberText.h"


const char* const RenderUsage =
    "usage: quillmesh-render [--alfa DEG] [--beta DEG] [--x1 X] [--x2 X] [--y1 Y]\n"
    "                        [--net FILE] [--fit] --output FILE\n"
    "Draws the surface picture as Start does and writes its 500 x 505 pixels to FILE\n"
    "(.png, .ppm or .bmp). Defaults: --alfa 20 --beta 30 --x1 -300 --x2 300 --y1 -200.\n"
    "  --net FILE  draw the patches of a Bezier patch file instead of the built-in surface\n"
    "  --fit       choose the window that shows the whole surface at the given angles\n"
    "              (not together with --x1, --x2 or --y1)\n"
    "  --help      print this and exit;  --version  print the version and exit\n";

namespace {

std::optional<TImageFormat> FormatOf(const std::string& Path) {
  const auto Format = ImageFormatOf(Path);
  if (Format && IsRasterFormat(*Format))
    return Format;
  return std::nullopt;
}

} // namespace

std::optional<TRenderOptions> ParseRenderOptions(const std::vector<std::string>& Arguments,
                                                 std::string& Error) {
  TRenderOptions Options;
  bool HaveOutput = false;
  bool EdgeGiven = false;
  for (std::size_t I = 0; I < Arguments.size(); ++I) {
    std::string Name = Arguments[I];
    std::optional<std::string> Value;
    if (const auto Equals = Name.find('=');
        Name.rfind("--", 0) == 0 && Equals != std::string::npos) {
      Value = Name.substr(Equals + 1);
      Name.resize(Equals);
    }
    if (Name == "--help" && !Value) {
      Options.Help = true;
      continue;
    }
    if (Name == "--version" && !Value) {
      Options.Version = true;
      continue;
    }
    if (Name == "--fit" && !Value) {
      Options.Fit = true;
      continue;
    }
    double* Number = Name == "--alfa"   ? &Options.Alfa
                     : Name == "--beta" ? &Options.Beta
                     : Name == "--x1"   ? &Options.X1
                     : Name == "--x2"   ? &Options.X2
                     : Name == "--y1"   ? &Options.Y1
                                        : nullptr;
    if (Number != nullptr && Name != "--alfa" && Name != "--beta")
      EdgeGiven = true;
    if (Number == nullptr && Name != "--output" && Name != "--net") {
      Error = "unknown option '" + Name + "'";
      return std::nullopt;
    }
    if (!Value) {
      if (I + 1 == Arguments.size()) {
        Error = "option '" + Name + "' needs a value";
        return std::nullopt;
      }
      Value = Arguments[++I];
    }
    if (Number != nullptr) {
      const auto Parsed = ParseReal(*Value);
      if (!Parsed) {
        Error = "option '" + Name + "' needs a number, not '" + *Value + "'";
        return std::nullopt;
      }
      *Number = *Parsed;
    } else if (Name == "--net") {
      Options.Net = *Value;
    } else {
      const auto Format = FormatOf(*Value);
      if (!Format) {
        Error = "output file '" + *Value + "' must end in .png, .ppm or .bmp";
        return std::nullopt;
      }
      Options.Output = *Value;
      Options.Format = *Format;
      HaveOutput = true;
    }
  }
  if (Options.Fit && EdgeGiven) {
    Error = "--fit chooses the window: it cannot be given with --x1, --x2 or --y1";
    return std::nullopt;
  }
  if (!HaveOutput && !Options.Help && !Options.Version) {
    Error = "missing --output FILE";
    return std::nullopt;
  }
  return Options;
}
