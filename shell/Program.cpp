#include "Program.h"

#include "Application.h"
#include "ControlPanel.h"

#include <QTimer>

int RunQuillmesh(const QString& File) {
  Application().CreateForm(Control_Panel);
  if (!File.isEmpty())
    QTimer::singleShot(0, Control_Panel,
                       [File] { TApplication::HandleEvent([&] { Control_Panel->OpenSurface(File); }); });
  const int Code = Application().Run();
  Application().DestroyForms();
  return Code;
}
