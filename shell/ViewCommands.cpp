#include "ViewCommands.h"

#include "Application.h"
#include "ControlPanel.h"
#include "DocumentCommands.h"
#include "Document.h"
#include "Graph3d_2005.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace {

// An action of the view's context menu, its handler run inside the event
// boundary. Its shortcut works in the view; Everywhere adds it to the panel
// as well, for the shortcut only.
QAction* Command(QMenu& Menu, TDraw3D& View, TControl_Panel* Everywhere, const char* Name,
                 const QString& Text, const QKeySequence& Shortcut,
                 std::function<void()> Handler) {
  auto* Action = Menu.addAction(Text);
  Action->setObjectName(QString::fromLatin1(Name));
  Action->setShortcut(Shortcut);
  Action->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(Action, &QAction::triggered,
                   [Handler = std::move(Handler)] { TApplication::HandleEvent(Handler); });
  View.addAction(Action);
  if (Everywhere != nullptr)
    Everywhere->addAction(Action);
  return Action;
}

// Turns the view by hand: a drag with the left button changes the angles
// through the spin edits (one degree per two pixels: across for the
// horizontal angle, up for the vertical), and the arrow keys step them as
// their own arrows do. Before the first picture there is no window to draw
// in, and both do nothing.
//
// It also opens the context menu: from the right button, from the Menu key
// (some platforms turn that into a context-menu event as well, so a menu
// already open stays where it is) and, through PopUpAtView, Shift+F10.
class TViewInput : public QObject {
public:
  TViewInput(TControl_Panel& ThePanel, TDraw3D& TheView, QMenu& TheMenu)
      : QObject(&TheView), Panel(ThePanel), View(TheView), Menu(TheMenu) {}

  static constexpr double PixelsPerDegree = 2;
  static constexpr double ZoomStep = 1.25;

  void PopUpAtView() { PopUp(View.mapToGlobal(QPoint(8, 8))); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    switch (Event->type()) {
    case QEvent::MouseButtonPress: return Press(static_cast<QMouseEvent*>(Event));
    case QEvent::MouseMove: return Move(static_cast<QMouseEvent*>(Event));
    case QEvent::MouseButtonRelease:
      Dragging = Panning = false;
      return false;
    case QEvent::KeyPress: return Watched == &View && Key(static_cast<QKeyEvent*>(Event));
    case QEvent::Wheel: return Watched == View.Image && Wheel(static_cast<QWheelEvent*>(Event));
    case QEvent::ContextMenu:
      PopUp(static_cast<QContextMenuEvent*>(Event)->globalPos());
      return true;
    default: return false;
    }
  }

private:
  bool Press(QMouseEvent* Event) {
    // Panning: the middle button, or the left with Shift, once a picture is
    // on screen.
    if (Event->button() == Qt::MiddleButton ||
        (Event->button() == Qt::LeftButton && (Event->modifiers() & Qt::ShiftModifier))) {
      if (!Document.OnScreen())
        return false;
      Panning = true;
      From = Event->globalPosition();
      PanFrom = Document.OnScreen()->Inputs;
      PanScaleX = View.ScaleX;
      PanScaleY = View.ScaleY;
      return true;
    }
    if (Event->button() != Qt::LeftButton || !Panel.HasWindow())
      return false;
    Dragging = true;
    From = Event->globalPosition();
    AlfaFrom = Panel.SpinEditAlfa->Value();
    BetaFrom = Panel.SpinEditBeta->Value();
    return true;
  }

  bool Move(QMouseEvent* Event) {
    if (Panning && (Event->buttons() & (Qt::MiddleButton | Qt::LeftButton))) {
      // The window moves against the pointer, so the world point grabbed
      // stays under it.
      const QPointF Moved = Event->globalPosition() - From;
      const double Dx = -Moved.x() / PanScaleX, Dy = Moved.y() / PanScaleY;
      TApplication::HandleEvent(
          [&] { Panel.Commands().MoveWindow(PanFrom.X1 + Dx, PanFrom.X2 + Dx, PanFrom.Y1 + Dy); });
      return true;
    }
    if (!Dragging || !(Event->buttons() & Qt::LeftButton))
      return false;
    const QPointF Moved = Event->globalPosition() - From;
    const auto Degrees = [](double Pixels) {
      return static_cast<long long>(std::trunc(Pixels / PixelsPerDegree));
    };
    // Each spin edit redraws when its value changes, as its arrows do.
    TApplication::HandleEvent([&] {
      Panel.SpinEditAlfa->SetValue(AlfaFrom + Degrees(Moved.x()));
      Panel.SpinEditBeta->SetValue(BetaFrom + Degrees(-Moved.y()));
    });
    return true;
  }

  // One notch in makes the window 1.25 times smaller about the point under
  // the pointer, one notch out 1.25 times larger.
  bool Wheel(QWheelEvent* Event) {
    WheelAngle += Event->angleDelta().y();
    const int Notches = WheelAngle / 120;
    if (Notches == 0)
      return true;
    WheelAngle -= Notches * 120;
    const QPointF At = Event->position();
    TApplication::HandleEvent(
        // Pixel i of the image spans [i, i + 1) of its coordinates and shows
        // the plane point i.
        [&] { Panel.Commands().ZoomAtPixel(std::pow(ZoomStep, -Notches), At.x() - 0.5, At.y() - 0.5); });
    return true;
  }

  bool Key(QKeyEvent* Event) {
    if (Event->modifiers() != Qt::NoModifier && Event->modifiers() != Qt::KeypadModifier)
      return false;
    if (Event->key() == Qt::Key_Menu) {
      PopUpAtView();
      return true;
    }
    TSpinEdit* Spin = nullptr;
    int Steps = 0;
    switch (Event->key()) {
    case Qt::Key_Right: Spin = Panel.SpinEditAlfa, Steps = 1; break;
    case Qt::Key_Left: Spin = Panel.SpinEditAlfa, Steps = -1; break;
    case Qt::Key_Up: Spin = Panel.SpinEditBeta, Steps = 1; break;
    case Qt::Key_Down: Spin = Panel.SpinEditBeta, Steps = -1; break;
    default: return false;
    }
    if (Panel.HasWindow())
      TApplication::HandleEvent([&] { Spin->stepBy(Steps); });
    return true;
  }

  void PopUp(const QPoint& At) {
    if (!Menu.isVisible())
      Menu.popup(At);
  }

  TControl_Panel& Panel;
  TDraw3D& View;
  QMenu& Menu;
  bool Dragging = false, Panning = false;
  int WheelAngle = 0;
  TStartInputs PanFrom;
  double PanScaleX = 1, PanScaleY = 1;
  QPointF From;
  int AlfaFrom = 0, BetaFrom = 0;
};

// The folders the file dialogs last showed.
QString SurfaceFolder, PictureFolder;

// Tells the files in a file dialog apart by their names alone. Qt's own
// provider reads a file's first bytes for its type and icon, and a read can
// block for good (/proc/kmsg, a file on a hung network mount): the dialog,
// and with it the program, would never answer again.
class TFileNameIcons : public QFileIconProvider {
public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& Info) const override {
    if (!Info.isFile())
      return QFileIconProvider::icon(Info.isDir() ? Folder : File);
    return QIcon::fromTheme(ByName(Info).iconName(), QFileIconProvider::icon(File));
  }
  QString type(const QFileInfo& Info) const override {
    if (!Info.isFile())
      return QFileIconProvider::type(Info); // (a folder, a drive: nothing read)
    const QMimeType Type = ByName(Info);
    return Type.comment().isEmpty() ? Type.name() : Type.comment();
  }

private:
  QMimeType ByName(const QFileInfo& Info) const {
    return Mimes.mimeTypeForFile(Info, QMimeDatabase::MatchExtension);
  }
  QMimeDatabase Mimes;
};

// Runs a file dialog in Folder (the working folder if none); the chosen
// file's path, or nothing. Filter is the name filter to start with, and
// receives the one chosen.
QString AskForFile(QFileDialog::AcceptMode Mode, const QString& Caption, const QString& Folder,
                   const QStringList& Filters, QString& Filter) {
  TFileNameIcons Icons; // (outlives the dialog)
  // The dialog lists the folder it is made in before the provider can be
  // set: the root, whose entries are folders. Then the folder wanted.
  QFileDialog Dialog(Draw3D, Caption, QDir::rootPath(), Filters.join(QStringLiteral(";;")));
  Dialog.setIconProvider(&Icons);
  Dialog.setDirectory(Folder.isEmpty() ? QDir::currentPath() : Folder);
  Dialog.setAcceptMode(Mode);
  Dialog.setFileMode(Mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  Dialog.selectNameFilter(Filter);
  if (Dialog.exec() != QDialog::Accepted)
    return {};
  Filter = Dialog.selectedNameFilter();
  return Dialog.selectedFiles().value(0);
}

void AskForSurface(TControl_Panel& Panel) {
  const QStringList Filters = {QStringLiteral("Bezier patch files (*.bpt *.obj)"),
                               QStringLiteral("All files (*)")};
  QString Filter = Filters.front();
  const QString Path = AskForFile(QFileDialog::AcceptOpen, QStringLiteral("Open surface"),
                                  SurfaceFolder, Filters, Filter);
  if (Path.isEmpty())
    return;
  Panel.Commands().OpenSurface(Path);
  SurfaceFolder = QFileInfo(Path).absolutePath();
}

void AskToSavePicture() {
  static const char* const Extensions[] = {"png", "bmp", "ppm", "svg", "pdf"};
  const QStringList Filters = {QStringLiteral("PNG image (*.png)"), QStringLiteral("BMP image (*.bmp)"),
                               QStringLiteral("PPM image (*.ppm)"), QStringLiteral("SVG drawing (*.svg)"),
                               QStringLiteral("PDF document (*.pdf)")};
  QString Selected = Filters.front();
  const QString Path = AskForFile(QFileDialog::AcceptSave, QStringLiteral("Save picture"),
                                  PictureFolder, Filters, Selected);
  if (Path.isEmpty())
    return;
  PictureFolder = QFileInfo(Path).absolutePath();
  const auto Index = std::max<qsizetype>(0, Filters.indexOf(Selected));
  Document.SavePicture(Path, QString::fromLatin1(Extensions[Index]), Draw3D->Bitmap);
}

} // namespace

void AddViewCommands(TControl_Panel& Panel, TDraw3D& View) {
  auto* Menu = new QMenu(&View);
  Menu->setObjectName(QStringLiteral("ViewMenu"));
  Menu->setAccessibleName(QStringLiteral("View menu"));
  Command(*Menu, View, &Panel, "OpenSurface", QStringLiteral("Open surface\u2026"),
          QKeySequence::Open, [&Panel] { AskForSurface(Panel); });
  Command(*Menu, View, nullptr, "BuiltInSurface", QStringLiteral("Built-in surface"), {},
          [&Panel] { Panel.Commands().UseBuiltInSurface(); });
  Menu->addSeparator();
  // How the surface is drawn: one style of three, and (in the same submenu)
  // the control nets on or off; both apply to every picture from now on.
  QMenu* Styles = Menu->addMenu(QStringLiteral("Style"));
  Styles->setObjectName(QStringLiteral("StyleMenu"));
  auto* StyleGroup = new QActionGroup(Styles);
  const struct {
    const char* Name;
    const char* Text;
    Qt::Key Key;
    TPictureStyle Style;
  } StyleItems[] = {{"StyleWire", "Wireframe", Qt::Key_1, TPictureStyle::Wire},
                    {"StyleHidden", "Hidden lines", Qt::Key_2, TPictureStyle::Hidden},
                    {"StyleShaded", "Shaded", Qt::Key_3, TPictureStyle::Shaded}};
  for (const auto& Item : StyleItems) {
    QAction* Action = Command(*Styles, View, &Panel, Item.Name, QString::fromLatin1(Item.Text),
                              QKeySequence(Qt::CTRL | Item.Key), [&Panel, Style = Item.Style] {
                                TPictureOptions Options = Document.Options;
                                Options.Style = Style;
                                Panel.Commands().SetPictureOptions(Options);
                              });
    Action->setCheckable(true);
    Action->setChecked(Document.Options.Style == Item.Style);
    StyleGroup->addAction(Action);
  }
  Styles->addSeparator();
  QAction* NetItem = Command(*Styles, View, nullptr, "ControlNet", QStringLiteral("Control net"), {},
                             [&Panel] {
                               TPictureOptions Options = Document.Options;
                               Options.Net = !Options.Net;
                               Panel.Commands().SetPictureOptions(Options);
                             });
  NetItem->setCheckable(true);
  NetItem->setChecked(Document.Options.Net);
  // Which axis of the model points up; the surface is read again turned.
  QMenu* Axes = Menu->addMenu(QStringLiteral("Up axis"));
  Axes->setObjectName(QStringLiteral("UpAxisMenu"));
  auto* AxisGroup = new QActionGroup(Axes);
  const struct {
    const char* Name;
    const char* Text;
    TUpAxis Axis;
  } AxisItems[] = {{"UpZ", "Z", TUpAxis::Z}, {"UpY", "Y", TUpAxis::Y}, {"UpX", "X", TUpAxis::X}};
  for (const auto& Item : AxisItems) {
    QAction* Action = Command(*Axes, View, nullptr, Item.Name, QString::fromLatin1(Item.Text), {},
                              [&Panel, Axis = Item.Axis] { Panel.Commands().SetUpAxis(Axis); });
    Action->setCheckable(true);
    Action->setChecked(Document.UpAxis() == Item.Axis);
    AxisGroup->addAction(Action);
  }
  // A refused axis change leaves the choice shown as it was.
  QObject::connect(Axes, &QMenu::aboutToShow, [Axes] {
    for (QAction* Action : Axes->actions())
      Action->setChecked(Action->objectName() ==
                         QLatin1String(Document.UpAxis() == TUpAxis::Z   ? "UpZ"
                                       : Document.UpAxis() == TUpAxis::Y ? "UpY"
                                                                      : "UpX"));
  });
  Command(*Menu, View, nullptr, "FitWindow", QStringLiteral("Fit window"), QKeySequence(Qt::Key_F),
          [&Panel] { Panel.Commands().FitToSurface(); });
  Menu->addSeparator();
  Command(*Menu, View, &Panel, "SavePicture", QStringLiteral("Save picture as\u2026"),
          QKeySequence::Save, [] { AskToSavePicture(); });
  // The raster on screen, as an image.
  Command(*Menu, View, nullptr, "CopyPicture", QStringLiteral("Copy picture"),
          QKeySequence::Copy,
          [] { QGuiApplication::clipboard()->setImage(Draw3D->Image->ScreenImage().copy()); });
  Menu->addSeparator();
  Command(*Menu, View, nullptr, "ShowPanel", QStringLiteral("Control panel"),
          QKeySequence(Qt::CTRL | Qt::Key_P), [&Panel] {
            Panel.show();
            Panel.raise();
            Panel.activateWindow();
          });

  // The view takes focus (a click in the picture gives it), for its keys.
  View.setFocusPolicy(Qt::StrongFocus);
  auto* Input = new TViewInput(Panel, View, *Menu);
  View.installEventFilter(Input);
  View.Image->installEventFilter(Input);
  // Ctrl++ and Ctrl+- zoom about the centre of the window.
  for (const auto& [Keys, Factor] : {std::pair{QKeySequence::ZoomIn, 1 / 1.25},
                                     std::pair{QKeySequence::ZoomOut, 1.25}}) {
    auto* Zoom = new QAction(&View);
    Zoom->setShortcuts(Keys);
    Zoom->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(Zoom, &QAction::triggered, [&Panel, &View, Factor = Factor] {
      TApplication::HandleEvent([&] {
        if (const auto& Picture = Document.OnScreen()) {
          const TStartInputs* Shown = &Picture->Inputs;
          Panel.Commands().Zoom(Factor, Shown->X1 / 2 + Shown->X2 / 2,
                     Shown->Y1 / 2 +
                         WindowTop(Shown->X1, Shown->X2, Shown->Y1, View.CanvasWidth(),
                                   View.CanvasHeight()) / 2);
        }
      });
    });
    View.addAction(Zoom);
  }
  auto* Keyboard = new QAction(&View);
  Keyboard->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10));
  Keyboard->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(Keyboard, &QAction::triggered, [Input] { Input->PopUpAtView(); });
  View.addAction(Keyboard);
}
