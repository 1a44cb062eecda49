#include "Program.h"

#include "Application.h"
#include "ControlPanel.h"

int RunQuillmesh() {
  Application().CreateForm(Control_Panel);
  const int Code = Application().Run();
  Application().DestroyForms();
  return Code;
}
