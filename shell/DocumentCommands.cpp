#include "DocumentCommands.h"

#include "ControlPanel.h"
#include "Document.h"
#include "FloatError.h"
#include "Graph3d_2005.h"
#include "NumberText.h"
#include "PatchFile.h"
#include "QuotedText.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <string>
#include <utility>

void TDocumentCommands::OpenSurface(const QString& Path) {
  const std::string File = QFile::encodeName(Path).toStdString();
  TPatchSet Opened = Document.ReadFile(File);
  const TFittedWindow Window = TrialFit(Opened, File);
  Document.UseFile(std::move(Opened), File, QFileInfo(Path).fileName());
  Draw3D->SetCaption(QFileInfo(Path).fileName() + QStringLiteral(" - ") + ViewCaption);
  Panel.ShowWindow(Window);
}

TFittedWindow TDocumentCommands::TrialFit(std::span<const TPatch> Patches,
                                          const std::string& File) const {
  try {
    const TFittedWindow Window =
        FitWindow(Patches, Panel.SpinEditAlfa->Value(), Panel.SpinEditBeta->Value());
    TryWindow(Window, Patches);
    return Window;
  } catch (const EFloatError& Fault) {
    // A file whose picture would fault is refused as a bad file.
    if (File.empty())
      throw;
    throw EPatchFileError(EscapedText(File) + ": " + Fault.what());
  }
}

void TDocumentCommands::TryWindow(const TFittedWindow& Window,
                                  std::span<const TPatch> Patches) const {
  // The solid styles fault exactly where the wireframe of the same lines
  // does (their points go through the same checked operations), so the
  // trial draws only those lines; one view serves every trial.
  if (!Trial) {
    Trial = std::make_unique<TView3D>();
    SetUpPictureView(*Trial);
  }
  StartPicture(*Trial,
               {TextToReal(Window.X1), TextToReal(Window.X2), TextToReal(Window.Y1),
                static_cast<double>(Panel.SpinEditAlfa->Value()),
                static_cast<double>(Panel.SpinEditBeta->Value())},
               Patches, {TPictureStyle::Wire, Document.Options.Net});
}

void TDocumentCommands::FitToSurface() {
  if (!Panel.HasWindow())
    return;
  Panel.ShowWindow(TrialFit(Document.Patches(), Document.FileName()));
}

namespace {

// The six-digit decimal nearer to Value of the two around it.
std::string ShortDecimal(double Value) {
  const std::string Down = OutwardDecimal(Value, false), Up = OutwardDecimal(Value, true);
  return Value - TextToReal(Down) <= TextToReal(Up) - Value ? Down : Up;
}

} // namespace

void TDocumentCommands::Zoom(double Factor, double CentreX, double CentreY) {
  if (!Document.OnScreen())
    return;
  // The window of the picture on screen, scaled about the centre: a world
  // point there stays where it is on the raster.
  const TStartInputs& Shown = Document.OnScreen()->Inputs;
  const auto Scaled = [&](double Edge, double Centre) {
    return CheckedResult(Centre + CheckedResult(CheckedResult(Edge - Centre) * Factor));
  };
  MoveWindow(Scaled(Shown.X1, CentreX), Scaled(Shown.X2, CentreX), Scaled(Shown.Y1, CentreY));
}

void TDocumentCommands::MoveWindow(double X1, double X2, double Y1) {
  X1 = CheckedResult(X1);
  X2 = CheckedResult(X2);
  Y1 = CheckedResult(Y1);
  // Six digits move an edge by less than a thousandth of the window's
  // width (half a pixel) until the window is deep in a zoom; there six
  // digits can no longer tell its edges apart, and zooming in would move
  // the window instead: the edge is then written as it is.
  const double Width = std::fabs(X2 - X1);
  const auto EdgeText = [Width](double Edge) {
    std::string Text = ShortDecimal(Edge);
    return std::fabs(TextToReal(Text) - Edge) <= Width / 1000 ? Text : ShortestText(Edge);
  };
  const TFittedWindow Window{EdgeText(X1), EdgeText(X2), EdgeText(Y1)};
  TryWindow(Window, Document.Patches());
  Panel.ShowWindow(Window);
}

void TDocumentCommands::ZoomAtPixel(double Factor, double Column, double Row) {
  if (!Document.OnScreen())
    return;
  // Pixel (column, row) shows the plane point (column, row); back through
  // the window's mapping to the world.
  Zoom(Factor, CheckedDivide(Column - Draw3D->OffsetX, Draw3D->ScaleX),
       CheckedDivide(Draw3D->OffsetY - Row, Draw3D->ScaleY));
}

void TDocumentCommands::SetUpAxis(TUpAxis Axis) {
  TPatchSet Turned;
  if (Document.HasFile()) {
    Turned = Document.ReadFile(Document.FileName(), Axis);
  } else {
    TControlNet Net{};
    LoadControlPoints(Net);
    Turned = TDocument::BuiltIn(Net, Axis);
  }
  if (!Panel.HasWindow()) {
    Document.SetUpAxis(Axis, std::move(Turned));
    return;
  }
  const TFittedWindow Window = TrialFit(Turned, Document.FileName());
  Document.SetUpAxis(Axis, std::move(Turned));
  Panel.ShowWindow(Window);
}

// The built-in surface with the window it starts with: a file's fitted
// window may be far too small or large for it.
void TDocumentCommands::UseBuiltInSurface() {
  Document.UseBuiltIn();
  Draw3D->SetCaption(ViewCaption);
  Panel.EditX1->SetText(QStringLiteral("-300"));
  Panel.EditX2->SetText(QStringLiteral("300"));
  Panel.EditY1->SetText(QStringLiteral("-200"));
  Panel.SetY2();
  Panel.Construction();
}

void TDocumentCommands::SetPictureOptions(const TPictureOptions& Options) {
  Document.Options = Options;
  if (Panel.HasPicture())
    Panel.ChangeView();
}
