#include "ViewMenu.h"

#include "Application.h"
#include "ControlPanel.h"
#include "Graph3d_2005.h"

#include <QAction>

#include <functional>

namespace {

// An action in the view's context menu, its handler run inside the event
// boundary. With a shortcut it works in the view; Everywhere adds it to the
// panel as well, for the shortcut only.
QAction* Command(TDraw3D& View, TControl_Panel* Everywhere, const QString& Text,
                 const QKeySequence& Shortcut, std::function<void()> Handler) {
  auto* Action = new QAction(Text, &View);
  Action->setShortcut(Shortcut);
  Action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(Action, &QAction::triggered,
                   [Handler = std::move(Handler)] { TApplication::HandleEvent(Handler); });
  View.addAction(Action);
  if (Everywhere != nullptr)
    Everywhere->addAction(Action);
  return Action;
}

} // namespace

void AddViewCommands(TControl_Panel& Panel, TDraw3D& View) {
  View.setContextMenuPolicy(Qt::ActionsContextMenu);
  Command(View, &Panel, QStringLiteral("Open surface\u2026"), QKeySequence::Open,
          [&Panel] { Panel.AskForSurface(); })
      ->setObjectName(QStringLiteral("OpenSurface"));
  Command(View, nullptr, QStringLiteral("Built-in surface"), {},
          [&Panel] { Panel.UseBuiltInSurface(); })
      ->setObjectName(QStringLiteral("BuiltInSurface"));
}
