/*
 * Turns the renderer's arguments into checked options, and those options into the list of frames
 * to draw. ParseRenderOptions reads the arguments in one pass, handing an angle that contains a
 * colon to ParseSweep, and checks combinations once all options are known; only then does
 * ParseFramePattern split the output name. FramesOf later multiplies out the two sweeps and names
 * the frames through that pattern. The sweep arithmetic relies on limits the parser enforces, so
 * the two must change together. AngleNote and EdgeNote stand apart: they put into words a view or
 * window outside the usual ranges.
 */
#include "RenderOptions.h"

#include "FloatError.h"
#include "NumberText.h"
#include "QuotedText.h"
#include "StartPicture.h"
#include "View3D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The defaults quoted in this text repeat the initial values in TRenderOptions; change both
// together.
const char* const RenderUsage =
    "usage: quillmesh-render [--alfa DEG] [--beta DEG] [--x1 X] [--x2 X] [--y1 Y]\n"
    "                        [--net FILE] [--up x|y|z] [--fit] [--style wire|hidden|shaded]\n"
    "                        [--no-net] --output FILE\n"
    "Draws the surface picture as Start does and writes it to FILE: its 500 x 505\n"
    "pixels (.png, .ppm or .bmp) or its lines (.svg or .pdf).\n"
    "Defaults: --alfa 20 --beta 30 --x1 -300 --x2 300 --y1 -200.\n"
    "  --alfa DEG  the horizontal angle: the azimuth of the viewing direction, from\n"
    "              the x axis towards the y axis, 0 < DEG < 360\n"
    "  --beta DEG  the vertical angle: the elevation of the viewing direction above\n"
    "              the xy plane, 0 < DEG < 90\n"
    "  --x1 X, --x2 X, --y1 Y\n"
    "              the world window's left, right and bottom edges, left < right; the\n"
    "              top edge follows from the picture's 500 x 505 pixels\n"
    "              Other angles and edges draw what the program's panel draws for\n"
    "              them, and a line on stderr says which picture that is\n"
    "  --alfa FROM:TO:STEP, --beta FROM:TO:STEP\n"
    "              sweep an angle over frames (frame k at FROM + k STEP while not past\n"
    "              TO); FILE then holds one integer field such as %03d, the frame\n"
    "              number from 0; with two sweeps beta is the outer loop\n"
    "  --net FILE  draw the patches of a Bezier patch file instead of the built-in surface\n"
    "              (any of its layouts; .obj: Wavefront OBJ)\n"
    "  --up x|y|z  the model's axis that points up (default z): y reads (x, y, z) as\n"
    "              (x, -z, y), x reads it as (y, z, x)\n"
    "  --fit       choose the window that shows the whole surface at the given angles\n"
    "              (not together with --x1, --x2 or --y1)\n"
    "  --style wire|hidden|shaded\n"
    "              wire (the default): every line; hidden: only what the surface leaves\n"
    "              visible, and its outline in black; shaded: that over the lit surface\n"
    "  --no-net    leave out the control nets\n"
    "  --help      print this and exit;  --version  print the version and exit\n";

namespace {

// An angle for a message: rounding noise of the axis images left out.
double ShownAngle(double Degrees) {
  const double Rounded = std::round(Degrees * 1e9) / 1e9;
  // Negative zero compares equal to 0 and is replaced, so that no message shows "-0".
  return Rounded == 0 ? 0.0 : Rounded;
}

} // namespace

std::optional<std::string> AngleNote(double Alfa, double Beta) {
  if (Alfa > 0 && Alfa < 360 && Beta > 0 && Beta < 90)
    return std::nullopt;
  TView3D View;
  try {
    View.SetAxonometry(Alfa, Beta);
  } catch (const EFloatError&) {
    return std::nullopt;
  }
  // Every setting is the orthographic view of some azimuth A and
  // elevation B: AxisX = (-sin A, -cos A sin B), AxisY = (cos A,
  // -sin A sin B), AxisZ = (0, cos B), with B from 0 to 180. Beyond 90 it
  // is the view of A + 180 and 180 - B turned upside down.
  double A = std::atan2(-View.AxisX.first, View.AxisY.first) * 180 / std::numbers::pi;
  // Rounding can leave the cosine a hair beyond 1, where acos would give NaN; hence the clamp.
  const double B = std::acos(std::clamp(View.AxisZ.second, -1.0, 1.0)) * 180 / std::numbers::pi;
  const bool UpsideDown = B > 90;
  if (UpsideDown)
    A += 180;
  // A lies between -180 and 360 here. Adding two full turns makes it positive before fmod, which
  // keeps the sign of its argument: -20 becomes 700 and then 340.
  A = std::fmod(A + 720, 360);
  // An upside-down view with A 20 and B 150 has had A turned to 200 above and shows B as 30.
  // Rounding can lift an azimuth just under 360 to 360 itself, so the edge test below looks at the
  // shown values, not at A and B.
  const double ShownA = ShownAngle(A), ShownB = ShownAngle(UpsideDown ? 180 - B : B);
  const std::string Azimuth = ShortestText(ShownA), Elevation = ShortestText(ShownB);
  const std::string Turned = UpsideDown ? " turned upside down" : "";
  const std::string Given = "--alfa " + ShortestText(Alfa) + " --beta " + ShortestText(Beta) +
                            " is outside 0 < alfa < 360, 0 < beta < 90: it draws ";
  // A view on the edge of the ranges (such as alfa 0, which --alfa 360
  // gives) is not one to name as options: those options fault.
  if (!(ShownA > 0 && ShownA < 360 && ShownB > 0 && ShownB < 90))
    return Given + "the view of alfa " + Azimuth + " and beta " + Elevation + Turned +
           ", on the edge of those ranges";
  return Given + "as --alfa " + Azimuth + " --beta " + Elevation + Turned;
}

std::optional<std::string> EdgeNote(double X1, double X2, double Y1) {
  // Equal edges leave here as well, without a note.
  if (!(X1 > X2))
    return std::nullopt;
  // Both scales are negative: x runs right to left, and the top edge,
  // which follows from the width, lies below the bottom one.
  std::string Note = "--x1 " + ShortestText(X1) + " is right of --x2 " + ShortestText(X2) +
                     ": the picture is drawn turned half round";
  // If WindowTop throws, nothing has been appended yet, and the first half of the note is returned
  // by itself.
  try {
    const double Y2 = WindowTop(X1, X2, Y1, PictureWidth, PictureHeight);
    Note += ", its window reaching down from --y1 " + ShortestText(Y1) + " to " + ShortestText(Y2);
  } catch (const EFloatError&) {
    // The picture faults there, and says so itself.
  }
  return Note;
}

// Frame k is at From + k Step while that is not past To. Floating point
// addition is monotonic, so the last frame lies next to (To - From) / Step
// and is found by a step or two from there. The parser has made sure that
// the step changes the angle and that the count is bounded.
std::size_t TSweep::Count() const {
  // Tells whether frame K lies beyond To in the direction of the sweep. It uses the same formula
  // as Values, so the count and the angles cannot disagree by a rounding error.
  const auto Past = [this](double K) {
    const double Value = From + K * Step;
    return Step > 0 ? Value > To : Value < To;
  };
  // For 10:95:30 the quotient 2.83 gives Last 2: frame 2 is at 70 and frame 3 would be at 100, so
  // there are 3 frames. The first loop corrects a quotient rounded up, the second one rounded
  // down. With From equal to To, Last is 0 and one frame remains.
  double Last = std::floor((To - From) / Step);
  while (Last >= 0 && Past(Last))
    --Last;
  while (!Past(Last + 1))
    ++Last;
  return static_cast<std::size_t>(Last + 1);
}

std::vector<double> TSweep::Values() const {
  std::vector<double> Result(Count());
  // Each angle is computed from From afresh; adding Step repeatedly would pile up rounding errors
  // over a long sweep.
  for (std::size_t K = 0; K < Result.size(); ++K)
    Result[K] = From + static_cast<double>(K) * Step;
  return Result;
}

std::string TFramePattern::Name(long long Frame) const {
  // The sign is held apart from the digits because zero padding goes between them: -5 in a
  // zero-padded width of 4 is "-005". A plus sign takes precedence over a space, as in printf.
  std::string Digits = std::to_string(Frame < 0 ? -Frame : Frame);
  std::string SignText = Frame < 0 ? "-" : Sign ? "+" : Space ? " " : "";
  const std::size_t Used = SignText.size() + Digits.size();
  // The comparison guards an unsigned subtraction that would otherwise wrap. Width is a minimum:
  // with 3, frame 7 gets two padding characters, and frame 1000 gets none and keeps its four
  // digits.
  const std::size_t Pad = Width > 0 && static_cast<std::size_t>(Width) > Used
                              ? static_cast<std::size_t>(Width) - Used
                              : 0;
  std::string Field;
  // Left alignment is tested first and so overrides zero padding; zeros after the digits would
  // change the number.
  if (LeftAlign)
    Field = SignText + Digits + std::string(Pad, ' ');
  else if (ZeroPad)
    Field = SignText + std::string(Pad, '0') + Digits;
  else
    Field = std::string(Pad, ' ') + SignText + Digits;
  return Before + Field + After;
}

std::vector<TFrame> FramesOf(const TRenderOptions& Options) {
  // An angle without a sweep becomes a list of one, so that the loops below serve all cases.
  const std::vector<double> Alfas =
      Options.AlfaSweep ? Options.AlfaSweep->Values() : std::vector<double>{Options.Alfa};
  const std::vector<double> Betas =
      Options.BetaSweep ? Options.BetaSweep->Values() : std::vector<double>{Options.Beta};
  std::vector<TFrame> Frames;
  for (const double Beta : Betas)
    for (const double Alfa : Alfas) {
      // The size before the push is the frame's number, running on across both loops: with 3 alfas
      // and 2 betas, frame 3 is the first alfa of the second beta.
      const auto Number = static_cast<long long>(Frames.size());
      Frames.push_back(
          {Alfa, Beta, Options.Frames ? Options.Frames->Name(Number) : Options.Output});
    }
  return Frames;
}

namespace {

// FROM:TO:STEP, checked: a step of 0, or one that moves away from TO, or
// more frames than we draw, is an error.
std::optional<TSweep> ParseSweep(const std::string& Name, const std::string& Text,
                                 std::string& Error) {
  // The caller has already found a colon in Text, so First is a real position and First + 1 does
  // not wrap round.
  const auto First = Text.find(':');
  const auto Second = Text.find(':', First + 1);
  std::optional<double> Parts[3];
  // Exactly two colons are wanted. With one or three the parts stay empty and end in the same
  // message as an unreadable number.
  if (Second != std::string::npos && Text.find(':', Second + 1) == std::string::npos) {
    Parts[0] = ParseReal(Text.substr(0, First));
    Parts[1] = ParseReal(Text.substr(First + 1, Second - First - 1));
    Parts[2] = ParseReal(Text.substr(Second + 1));
  }
  if (!Parts[0] || !Parts[1] || !Parts[2]) {
    Error = "option '" + Name + "' needs a number or FROM:TO:STEP, not " + QuotedText(Text);
    return std::nullopt;
  }
  const TSweep Sweep{*Parts[0], *Parts[1], *Parts[2]};
  if (Sweep.Step == 0) {
    Error = "option '" + Name + "': the STEP of a sweep must not be 0";
    return std::nullopt;
  }
  // The product is negative when the signs differ: 90:0:10 gives -900 and is refused, 90:0:-10
  // gives 900 and passes. Equal ends give 0 and pass as a single frame.
  if ((Sweep.To - Sweep.From) * Sweep.Step < 0) {
    Error = "option '" + Name + "': STEP " + Text.substr(Second + 1) + " moves away from TO";
    return std::nullopt;
  }
  // A step so small that adding it leaves an angle as it was would never
  // reach TO.
  if (Sweep.From + Sweep.Step == Sweep.From || Sweep.To + Sweep.Step == Sweep.To) {
    Error = "option '" + Name + "': STEP " + Text.substr(Second + 1) +
            " is too small to change the angle";
    return std::nullopt;
  }
  // A sweep has one frame more than the whole steps in it, hence >=: a quotient of 99999 means
  // 100000 frames and is still allowed. This also bounds what Count converts to an integer and
  // Values allocates.
  if ((Sweep.To - Sweep.From) / Sweep.Step >= static_cast<double>(MaxFrames)) {
    Error = "option '" + Name + "': more than " + std::to_string(MaxFrames) + " frames";
    return std::nullopt;
  }
  return Sweep;
}

// The output name of a sequence: exactly one integer field, "%%" for a
// per cent sign.
std::optional<TFramePattern> ParseFramePattern(const std::string& Text, std::string& Error) {
  TFramePattern Pattern;
  // Literal text goes to Before until a field has been read, and to After from then on.
  std::string* Part = &Pattern.Before;
  int Fields = 0;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '%') {
      *Part += Text[I];
      continue;
    }
    if (I + 1 < Text.size() && Text[I + 1] == '%') {
      *Part += '%';
      ++I;
      continue;
    }
    std::size_t J = I + 1;
    // Flags may come in any order and may repeat. A leading 0 is taken here, so "%03d" sets
    // ZeroPad and leaves 3 as the width.
    for (; J < Text.size(); ++J) {
      const char C = Text[J];
      if (C == '0')
        Pattern.ZeroPad = true;
      else if (C == '-')
        Pattern.LeftAlign = true;
      else if (C == '+')
        Pattern.Sign = true;
      else if (C == ' ')
        Pattern.Space = true;
      else
        break;
    }
    int Width = 0;
    // Stops as soon as Width reaches 100, which keeps the int from overflowing on a long run of
    // digits. The test below then refuses it, so 99 is the widest field.
    for (; J < Text.size() && Text[J] >= '0' && Text[J] <= '9' && Width < 100; ++J)
      Width = Width * 10 + (Text[J] - '0');
    if (J >= Text.size() || (Text[J] != 'd' && Text[J] != 'i') || Width >= 100) {
      Error = "output file " + QuotedText(Text, std::string::npos) +
              ": a frame number is written as %d, %03d and the like";
      return std::nullopt;
    }
    Pattern.Width = Width;
    ++Fields;
    Part = &Pattern.After;
    // J is at the d or i; the loop's own increment moves past it.
    I = J;
  }
  // A second field has mixed its flags into the first one's by now, and is refused here along with
  // a name that has none, such as "out%%.png".
  if (Fields != 1) {
    Error = "output file " + QuotedText(Text, std::string::npos) +
            " must hold one frame number field such as %03d";
    return std::nullopt;
  }
  return Pattern;
}

} // namespace

std::optional<TRenderOptions> ParseRenderOptions(const std::vector<std::string>& Arguments,
                                                 std::string& Error) {
  TRenderOptions Options;
  std::vector<std::string> Given;
  bool HaveOutput = false;
  bool EdgeGiven = false;
  for (std::size_t I = 0; I < Arguments.size(); ++I) {
    std::string Name = Arguments[I];
    std::optional<std::string> Value;
    if (const auto Equals = Name.find('=');
        Name.rfind("--", 0) == 0 && Equals != std::string::npos) {
      // Splits at the first equals sign, so a value may hold others: --output=a=b.png gives
      // a=b.png. The value must be copied before Name is cut. Cutting Name here also lets the
      // check for repeats match --alfa=20 with a later --alfa 30.
      Value = Name.substr(Equals + 1);
      Name.resize(Equals);
    }
    // Each option once: a script that says --alfa twice has a mistake in it.
    if (Name.rfind("--", 0) == 0) {
      if (std::find(Given.begin(), Given.end(), Name) != Given.end()) {
        Error = "option " + QuotedText(Name) + " given twice";
        return std::nullopt;
      }
      Given.push_back(Name);
    }
    // Parsing goes on after --help, so a mistake in a later argument is still a usage error.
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
    if (Name == "--no-net" && !Value) {
      Options.Picture.Net = false;
      continue;
    }
    // A switch written with a value, such as --fit=1, slips past the tests above; without this
    // check it would be reported as an unknown option.
    if (Value &&
        (Name == "--help" || Name == "--version" || Name == "--fit" || Name == "--no-net")) {
      Error = "option " + QuotedText(Name) + " takes no value";
      return std::nullopt;
    }
    // Null for an option that takes text and for an unknown name; the code below tells these two
    // apart. A new option with a value must join the list of names there and get its own branch
    // further down.
    double* Number = Name == "--alfa"   ? &Options.Alfa
                     : Name == "--beta" ? &Options.Beta
                     : Name == "--x1"   ? &Options.X1
                     : Name == "--x2"   ? &Options.X2
                     : Name == "--y1"   ? &Options.Y1
                                        : nullptr;
    // Remembered separately, because an edge given with its default value looks the same in
    // Options as one not given.
    if (Number != nullptr && Name != "--alfa" && Name != "--beta")
      EdgeGiven = true;
    if (Number == nullptr && Name != "--output" && Name != "--net" && Name != "--style" &&
        Name != "--up") {
      Error = "unknown option " + QuotedText(Name);
      return std::nullopt;
    }
    if (!Value) {
      if (I + 1 == Arguments.size()) {
        Error = "option '" + Name + "' needs a value";
        return std::nullopt;
      }
      Value = Arguments[++I];
    }
    if (Value->empty()) {
      Error = "option '" + Name + "' needs a value, not an empty text";
      return std::nullopt;
    }
    const bool Angle = Name == "--alfa" || Name == "--beta";
    if (Angle && Value->find(':') != std::string::npos) {
      auto Sweep = ParseSweep(Name, *Value, Error);
      if (!Sweep)
        return std::nullopt;
      (Name == "--alfa" ? Options.AlfaSweep : Options.BetaSweep) = Sweep;
    } else if (Number != nullptr) {
      const auto Parsed = ParseReal(*Value);
      if (!Parsed) {
        Error = "option '" + Name + "' needs a number, not " + QuotedText(*Value);
        return std::nullopt;
      }
      *Number = *Parsed;
      if (Angle)
        (Name == "--alfa" ? Options.AlfaSweep : Options.BetaSweep).reset();
    } else if (Name == "--net") {
      Options.Net = *Value;
    } else if (Name == "--up") {
      if (!UpAxisNamed(*Value, Options.Up)) {
        Error = "option '--up' needs x, y or z, not " + QuotedText(*Value);
        return std::nullopt;
      }
    } else if (Name == "--style") {
      const auto Style = StyleNamed(*Value);
      if (!Style) {
        Error = "option '--style' needs wire, hidden or shaded, not " + QuotedText(*Value);
        return std::nullopt;
      }
      Options.Picture.Style = *Style;
    } else {
      // Only --output is left at this point, the unknown names having been refused above. An
      // unusable ending is found here, before anything is drawn.
      const auto Format = ImageFormatOf(*Value);
      if (!Format) {
        Error = "output file " + QuotedText(*Value, std::string::npos) +
                " must end in .png, .ppm, .bmp, .svg or .pdf";
        return std::nullopt;
      }
      Options.Output = *Value;
      Options.Format = *Format;
      HaveOutput = true;
    }
  }
  // Options come in any order, so checks that involve several of them wait until the loop is done.
  if (Options.Fit && EdgeGiven) {
    Error = "--fit chooses the window: it cannot be given with --x1, --x2 or --y1";
    return std::nullopt;
  }
  if (!HaveOutput && !Options.Help && !Options.Version) {
    Error = "missing --output FILE";
    return std::nullopt;
  }
  // Only a sweep gives per cent signs a meaning; without one, the output name is used literally.
  if (HaveOutput && (Options.AlfaSweep || Options.BetaSweep)) {
    Options.Frames = ParseFramePattern(Options.Output, Error);
    if (!Options.Frames)
      return std::nullopt;
    // Each sweep is within the limit by itself, but together they multiply: 400 alfas by 300 betas
    // make 120000 frames and are refused. The product is taken in double so that it cannot wrap.
    const double Count = static_cast<double>(Options.AlfaSweep ? Options.AlfaSweep->Count() : 1) *
                         static_cast<double>(Options.BetaSweep ? Options.BetaSweep->Count() : 1);
    if (Count > static_cast<double>(MaxFrames)) {
      Error = "more than " + std::to_string(MaxFrames) + " frames";
      return std::nullopt;
    }
  }
  return Options;
}
