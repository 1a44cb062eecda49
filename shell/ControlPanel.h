#pragma once
// The control panel: the viewing angles, the world window, Start and Exit.

#include "ControlNet.h"
#include "Controls.h"
#include "Fit.h"
#include "Forms.h"
#include "Patch.h"
#include "SpinEdit.h"
#include "StartPicture.h"
#include "View3D.h"

#include <QIcon>
#include <QString>

#include <memory>
#include <span>
#include <string>

class TControl_Panel : public TForm {
public:
  TControl_Panel();

  TButton* Start_Button;
  TStaticText* StaticText10;
  TStaticText* StaticText14;
  TStaticText* StaticText15;
  TStaticText* StaticText16;
  TEdit* EditX1;
  TEdit* EditX2;
  TEdit* EditY1;
  TEdit* EditY2;
  TButton* Exit_Button;
  TStaticText* StaticText4;
  TStaticText* StaticText5;
  TStaticText* StaticText11;
  TStaticText* StaticText12;
  TSpinEdit* SpinEditAlfa;
  TSpinEdit* SpinEditBeta;

  // Event handlers.
  void SetDraw3D();    // creation: creates and prepares the view window
  void Construction(); // Start: read everything and draw
  void ChangeView();   // either angle changed: redraw with the new angles
  void SetY2();        // left a window field: compute and show the top edge
  void Exit();         // Exit: hide the view and end at once

  // Beyond the panel's own commands: the user's surfaces and the window.
  // Each changes the fields, the document and the view only after
  // everything that can fail (reading, fitting, a trial picture off screen).
  //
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
  // Whether the view has a window to draw in (Start or a window field
  // has been left): before that, turning the view by hand does nothing.
  bool HasWindow() const { return WindowSet; }

private:
  // The fitted window for Patches at the current angles, after a trial
  // picture off screen: faults come before anything changes. A fault of a
  // file's surface (File) is that file's error.
  TFittedWindow TrialFit(std::span<const TPatch> Patches, const std::string& File = {}) const;
  // A trial picture off screen of Patches in Window: faults it would raise.
  void TryWindow(const TFittedWindow& Window, std::span<const TPatch> Patches) const;
  // The window into the fields, the top edge shown, and drawn.
  void ShowWindow(const TFittedWindow& Window);
  mutable std::unique_ptr<TView3D> Trial; // the trial pictures' view
  bool WindowSet = false;
  bool Drawn = false;
};

// The viewing angles in degrees, as last read from the spin edits.
extern double Alfa;
extern double Beta;
// The built-in control net, as Start loads it.
extern TControlNet ControlPoints;

// Reads the window edges and the angles (into Alfa and Beta) from the
// panel, and loads the control net.
TStartInputs ReadParameters();

extern TControl_Panel* Control_Panel;

// The desktop entry's id, and the program's icon (the entry's, as an image).
extern const QString DesktopId;
QIcon ProgramIcon();
