#include "Program.h"

#include "Application.h"
#include "ControlPanel.h"
#include "DocumentCommands.h"
#include "Graph3d_2005.h"

#include <QTimer>

namespace {

// On a small screen the view may have moved up under the panel: the panel
// then moves down, clear of the view's title bar, so that the view can
// still be dragged and its caption read.
void KeepPanelOffViewTitle() {
  // The places the forms were given, not where the window system has them
  // so far: it may not have moved them there yet.
  const QRect View(Draw3D->FramePlace(), Draw3D->frameGeometry().size());
  const int Bar = Draw3D->geometry().top() - Draw3D->frameGeometry().top();
  const QRect Strip(View.left(), View.top(), View.width(), Bar);
  const QRect Panel(Control_Panel->FramePlace(), Control_Panel->frameGeometry().size());
  if (Bar > 0 && Panel.intersects(Strip))
    Control_Panel->SetPosition(Panel.left(), Strip.bottom() + 1);
}

} // namespace

int RunQuillmesh(const QString& File) {
  Application().CreateForm(Control_Panel);
  // Both forms have their places now: bring back any that lies off screen.
  Control_Panel->KeepOnScreen();
  Draw3D->KeepOnScreen();
  Control_Panel->OnFrameKnown = Draw3D->OnFrameKnown = KeepPanelOffViewTitle;
  if (!File.isEmpty())
    QTimer::singleShot(0, Control_Panel,
                       [File] { TApplication::HandleEvent([&] { Control_Panel->Commands().OpenSurface(File); }); });
  const int Code = Application().Run();
  Application().DestroyForms();
  return Code;
}
