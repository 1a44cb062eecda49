/*
 * Holds the current surface and a record of the picture last drawn. Each change of surface builds
 * a new immutable patch set and swaps the shared pointer, so the recorded picture keeps the set it
 * was drawn from. Descriptions and vector output work from that record, not from the current
 * surface. An empty file path means the built-in patch is in use.
 */
#include "Document.h"

#include "PatchFile.h"
#include "PictureFile.h"

#include <QFile>

TDocument Document;

TDocument::TDocument() {
  TControlNet Net{};
  LoadControlPoints(Net);
  Surface = std::make_shared<const TPatchSet>(BuiltIn(Net, Up));
}

TPatchSet TDocument::ReadFile(const std::string& Path, TUpAxis Axis) const {
  TPatchSet Patches = ReadPatchFile(Path);
  TurnUp(Patches, Axis);
  return Patches;
}

TPatchSet TDocument::BuiltIn(const TControlNet& Net, TUpAxis Axis) {
  TPatchSet Patches = {PatchOfNet(Net)};
  TurnUp(Patches, Axis);
  return Patches;
}

void TDocument::LoadBuiltIn(const TControlNet& Net) {
  // With a file open, the net is ignored, so pressing Start redraws the file's patches.
  if (!HasFile())
    Surface = std::make_shared<const TPatchSet>(BuiltIn(Net, Up));
}

// Patches must already be turned to Up, as ReadFile does by default; nothing turns them here.
void TDocument::UseFile(TPatchSet Patches, std::string Path, QString FileName) {
  Surface = std::make_shared<const TPatchSet>(std::move(Patches));
  File = std::move(Path);
  Name = std::move(FileName);
}

void TDocument::UseBuiltIn() {
  File.clear();
  Name.clear();
  TControlNet Net{};
  LoadControlPoints(Net);
  Surface = std::make_shared<const TPatchSet>(BuiltIn(Net, Up));
}

// File and Name stay as they are: only the orientation changes.
void TDocument::SetUpAxis(TUpAxis Axis, TPatchSet Turned) {
  Up = Axis;
  Surface = std::make_shared<const TPatchSet>(std::move(Turned));
}

void TDocument::PictureShown(const TStartInputs& Inputs) {
  const std::size_t Count = Surface->size();
  Shown = TPicture{Surface,
                   HasFile() ? QStringLiteral("%1, %2 Bezier patch%3")
                                   .arg(Name)
                                   .arg(Count)
                                   .arg(Count == 1 ? QString() : QStringLiteral("es"))
                             : QStringLiteral("The built-in bicubic Bezier patch"),
                   Inputs, Options};
}

QString TDocument::Description(double Top) const {
  if (!Shown)
    return QStringLiteral("Empty: press Start to draw");
  // Indexed by the style's numeric value, so the order must match TPictureStyle.
  static const char* const Styles[] = {"wireframe", "hidden lines removed", "shaded"};
  const TStartInputs& In = Shown->Inputs;
  // Each arg() fills the lowest-numbered marker left. The surface name goes in last, as %9, so a
  // "%1" within a file name is not replaced.
  return QStringLiteral(
             "%9, %8, %7 its control net, viewed at a horizontal angle of %1 and a "
             "vertical angle of %2 degrees; world window x from %3 to %4, y from %5 to %6")
      .arg(In.Alfa)
      .arg(In.Beta)
      .arg(In.X1)
      .arg(In.X2)
      .arg(In.Y1)
      .arg(Top)
      .arg(Shown->Options.Net ? QStringLiteral("with") : QStringLiteral("without"))
      .arg(QString::fromLatin1(Styles[static_cast<int>(Shown->Options.Style)]))
      .arg(Shown->SurfaceName);
}

void TDocument::SavePicture(QString Path, const QString& Extension, const TBitmap& Screen) const {
  // With Extension "svg", "plot" becomes "plot.svg", while "plot.png" stays.
  if (!ImageFormatOf(Path.toStdString()))
    Path += QLatin1Char('.') + Extension;
  const std::string Target = QFile::encodeName(Path).toStdString();
  // Dereferenced unchecked: Extension must itself name a known format.
  const TImageFormat Format = *ImageFormatOf(Target);
  if (IsRasterFormat(Format)) {
    WriteImageFile(Screen, Target, Format);
  } else if (!Shown) {
    WriteEmptyPage(Target, Format);
  } else {
    // The picture on screen again, as lines: what the renderer writes for
    // its surface and the inputs it was drawn from.
    TView3D Lines;
    SetUpPictureView(Lines);
    WritePictureFile(Lines, Shown->Inputs, *Shown->Surface, Target, Format, Shown->Options);
  }
}
