#pragma once
// The control panel: the viewing angles, the world window, Start and Exit.

#include "ControlNet.h"
#include "Controls.h"
#include "Fit.h"
#include "Forms.h"
#include "Patch.h"
#include "SpinEdit.h"
#include "StartPicture.h"

#include <QIcon>
#include <QString>

#include <memory>
#include <span>
#include <string>

class TDocumentCommands;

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

  // The window into the fields, the top edge shown, and drawn as Start
  // draws.
  void ShowWindow(const TFittedWindow& Window);
  // Whether the view has a window to draw in (Start or a window field
  // has been left): before that, turning the view by hand does nothing.
  bool HasWindow() const { return WindowSet; }
  // Whether a picture has been drawn (and options apply at once).
  bool HasPicture() const { return Drawn; }

  // The commands beyond the panel's own: the user's surfaces, the window
  // and the picture options.
  TDocumentCommands& Commands() { return *Command; }

private:
  std::unique_ptr<TDocumentCommands> Command;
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

// The view window's caption (after a file's name and " - " while a file is
// open).
extern const QString ViewCaption;

// The desktop entry's id, and the program's icon (the entry's, as an image).
extern const QString DesktopId;
QIcon ProgramIcon();
