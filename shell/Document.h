#pragma once
// The program's one document: the current surface, and the picture on
// screen. The panel changes it, the view shows it, and saving takes the
// picture on screen from it. Every change comes after all that can fail,
// so a refused file or a faulting picture leaves it as it was.

#include "ControlNet.h"
#include "ImageFile.h"
#include "Patch.h"
#include "Raster.h"
#include "StartPicture.h"

#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <string>

class TDocument {
public:
  TDocument();

  // The current surface: an opened file's patches, or the built-in patch as
  // Start last loaded it; turned to the up axis either way.
  std::span<const TPatch> Patches() const { return *Surface; }
  bool HasFile() const { return !File.empty(); }
  const std::string& FileName() const { return File; }
  TUpAxis UpAxis() const { return Up; }

  // The patch file at Path, read, checked and turned to Axis (the document's
  // own by default); EPatchFileError if it is bad. Changes nothing.
  TPatchSet ReadFile(const std::string& Path) const { return ReadFile(Path, Up); }
  TPatchSet ReadFile(const std::string& Path, TUpAxis Axis) const;
  // The built-in patch of Net turned to Axis.
  static TPatchSet BuiltIn(const TControlNet& Net, TUpAxis Axis);

  // Start loads the control net anew: the built-in surface follows it.
  void LoadBuiltIn(const TControlNet& Net);
  // Patches read from the file at Path become the current surface; Name is
  // what the file is called for people.
  void UseFile(TPatchSet Patches, std::string Path, QString Name);
  // The built-in surface again.
  void UseBuiltIn();
  // A new up axis, with the current surface already turned to it (the
  // built-in net or the file read again).
  void SetUpAxis(TUpAxis Axis, TPatchSet Turned);

  // How every picture from now on is drawn.
  TPictureOptions Options;

  // The picture on screen: what it was drawn from. Nothing before the first
  // picture.
  struct TPicture {
    std::shared_ptr<const TPatchSet> Surface;
    QString SurfaceName; // for people: the built-in patch, or the file and its size
    TStartInputs Inputs;
    TPictureOptions Options;
  };
  const std::optional<TPicture>& OnScreen() const { return Shown; }
  // A picture of the current surface with Inputs and the options is on
  // screen.
  void PictureShown(const TStartInputs& Inputs);
  // What a screen reader hears of the picture on screen, whose top edge is
  // Top.
  QString Description(double Top) const;

  // Writes the picture on screen to Path (the extension names the format;
  // without a known one, Extension is added): Screen, the raster shown, for
  // PNG, BMP and PPM; the same picture as lines for SVG and PDF, the white
  // page before the first picture. Any failure throws with the reason; an
  // existing file is replaced whole or not at all.
  void SavePicture(QString Path, const QString& Extension, const TBitmap& Screen) const;

private:
  std::shared_ptr<const TPatchSet> Surface;
  std::string File;
  QString Name; // the file's, for people
  TUpAxis Up = TUpAxis::Z;
  std::optional<TPicture> Shown;
};

// The program's document.
extern TDocument Document;
