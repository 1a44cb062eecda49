#include "Program.h"

#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d_2005.h"

#include <QTimer>

int RunQuillmesh(const QString& File) {
  Application().CreateForm(Control_Panel);
  // Both forms have their places now: bring back any that lies off screen.
  Control_Panel->KeepOnScreen();
  Draw3D->KeepOnScreen();
  if (!File.isEmpty())
    QTimer::singleShot(0, Control_Panel,
                       [File] { TApplication::HandleEvent([&] { Control_Panel->OpenSurface(File); }); });
  const int Code = Application().Run();
  Application().DestroyForms();
  return Code;
}
