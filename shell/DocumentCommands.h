#pragma once
// The commands that change the document: opening a surface, going back to
// the built-in one, turning it to another up axis, fitting, zooming and
// panning the window, and the picture options. Each does everything that
// can fail first (reading, fitting, a trial picture off screen), and only
// then changes the document, the panel's fields and the view.

#include "Fit.h"
#include "Patch.h"
#include "PictureStyle.h"
#include "View3D.h"

#include <QString>

#include <memory>
#include <span>
#include <string>

class TControl_Panel;

class TDocumentCommands {
public:
  explicit TDocumentCommands(TControl_Panel& Owner) : Panel(Owner) {}

  // Reads and checks the patch file at Path; if it is good, makes it the
  // current surface, puts the fitted window into the fields and draws as
  // Start does. A bad file, or one whose picture would fault, raises
  // EPatchFileError and changes nothing.
  void OpenSurface(const QString& Path);
  // Fit window: the window that shows the whole current surface at the
  // current angles (the rule used when a file is opened) into the fields,
  // with the top edge, and drawn. Before the first picture it does nothing;
  // a fault shows the box and leaves the fields as they were.
  void FitToSurface();
  // Zoom: the window of the picture on screen Factor times as large about
  // the world point (CentreX, CentreY), or about the point a pixel of the
  // raster shows, into the fields (six-digit decimals), the top edge
  // shown, and drawn. Before the first picture it does nothing; a fault
  // shows the box and leaves the fields as they were.
  void Zoom(double Factor, double CentreX, double CentreY);
  void ZoomAtPixel(double Factor, double Column, double Row);
  // The window with these edges (as six-digit decimals) through a trial
  // picture into the fields, the top edge shown, and drawn: a zoom or pan
  // step.
  void MoveWindow(double X1, double X2, double Y1);
  // Back to the built-in surface and the start-up window (-300, 300,
  // -200) in the fields, drawn as Start does.
  void UseBuiltInSurface();
  // Up axis: reads the current surface again (the file, or the built-in
  // net) turned so that Axis points up, fits the window to it and draws.
  // Files opened later are turned the same way. Before the first picture
  // only the axis is set. A file that can no longer be read raises its
  // error and changes nothing.
  void SetUpAxis(TUpAxis Axis);
  // Draws every picture from now on in Options; redraws the picture on
  // screen, if there is one, at once.
  void SetPictureOptions(const TPictureOptions& Options);

private:
  TControl_Panel& Panel;
  mutable std::unique_ptr<TView3D> Trial; // the trial pictures' view

  // The fitted window for Patches at the current angles, after a trial
  // picture off screen: faults come before anything changes. A fault of a
  // file's surface (File) is that file's error.
  TFittedWindow TrialFit(std::span<const TPatch> Patches, const std::string& File = {}) const;
  // A trial picture off screen of Patches in Window: faults it would raise.
  void TryWindow(const TFittedWindow& Window, std::span<const TPatch> Patches) const;
};
