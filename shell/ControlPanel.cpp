#include "ControlPanel.h"

#include "Accessibility.h"
#include "Application.h"
#include "ControlNet.h"
#include "Document.h"
#include "DocumentCommands.h"
#include "Graph3d_2005.h"
#include "Fit.h"
#include "NumberText.h"
#include "ViewCommands.h"

#include <QGuiApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>

#include <utility>


// The resources live in this static library: they are registered by hand.
static void LoadResources() { Q_INIT_RESOURCE(quillmesh); }

TControl_Panel* Control_Panel = nullptr;
double Alfa = 0;
double Beta = 0;
TControlNet ControlPoints{};

namespace {

double NumberOf(const TEdit* Edit) { return TextToReal(Edit->text().toStdString()); }

TStaticText* Label(QWidget* Parent, const char* Caption, int Left, int Top, int Width, int Height,
                   const char* Family, int FontHeight) {
  auto* Text = new TStaticText(QString::fromUtf8(Caption), Parent);
  Place(Text, Left, Top, Width, Height);
  Text->setFont(DefinitionFont(Family, FontHeight));
  Text->FitWidth();
  return Text;
}

// A symbol font is addressed in its own encoding, where the copyright sign
// sits at 0xE3 (0xA9 there is a heart). Where fontconfig has no symbol font
// to offer, the substitute takes the sign as Unicode.
QString CopyrightSign(const QFont& Font) {
  const QString Family = QFontInfo(Font).family();
  const bool Symbolic = QFontDatabase::writingSystems(Family).contains(QFontDatabase::Symbol);
  return Symbolic ? QStringLiteral("\u00e3") : QStringLiteral("\u00a9");
}

// The greyed top-edge field is the panel's one computed result: it stays
// disabled and looks it (the window colour behind it), but its text keeps
// the full contrast of the palette's window text, light or dark.
void ShowAsResult(QLineEdit* Field) {
  QPalette Colours = Field->palette();
  Colours.setColor(QPalette::Disabled, QPalette::Text,
                   Colours.color(QPalette::Active, QPalette::WindowText));
  Colours.setColor(QPalette::Disabled, QPalette::Base,
                   Colours.color(QPalette::Active, QPalette::Window));
  Field->setPalette(Colours);
}

TEdit* Edit(QWidget* Parent, const char* Text, int Left, int Top, int Width, int Height,
            const char* AccessibleName) {
  auto* Field = new TEdit(QString::fromLatin1(Text), Parent);
  Place(Field, Left, Top, Width, Height);
  Field->FitFont();
  Field->setAccessibleName(QString::fromLatin1(AccessibleName));
  return Field;
}

TSpinEdit* Spin(QWidget* Parent, int Value, int Left, int Top, const char* AccessibleName) {
  auto* Field = new TSpinEdit(Parent);
  Place(Field, Left, Top, 49, 22);
  Field->MinValue = 1;
  Field->MaxValue = 89;
  Field->Increment = 5;
  Field->SetValue(Value); // no change event yet: OnChange is wired later
  Field->setAccessibleName(QString::fromLatin1(AccessibleName));
  return Field;
}

TButton* Button(QWidget* Parent, const char* Caption, int Left, int Top, int Width) {
  auto* Control = new TButton(QString::fromLatin1(Caption), Parent);
  Place(Control, Left, Top, Width, 20);
  Control->setAccessibleName(QString::fromLatin1(Caption));
  return Control;
}

} // namespace

const QString DesktopId = QStringLiteral("org.quillmesh.Quillmesh");

QIcon ProgramIcon() {
  LoadResources();
  return QIcon(QStringLiteral(":/quillmesh/icon-64.png"));
}

TControl_Panel::TControl_Panel() : Command(std::make_unique<TDocumentCommands>(*this)) {
  // Ties the windows to the desktop entry (and its icon) in task switchers;
  // on Wayland this is the app id.
  QGuiApplication::setDesktopFileName(DesktopId);
  InstallAccessibility();
  setWindowIcon(ProgramIcon());
  SetPosition(28, 92);
  SetOuterSize(312, 140);
  SetCaption(QStringLiteral("Quillmesh - Control Panel"));

  // Created in tab order, which Qt takes as the focus chain.
  constexpr const char* Sans = "MS Sans Serif";
  Start_Button = Button(this, "Start", 197, 85, 39);
  StaticText10 = Label(this, "Viewing Angles", 7, 7, 96, 20, Sans, 15);
  StaticText14 = Label(this, "Scale", 167, 7, 39, 20, Sans, 15);
  StaticText15 = Label(this, "x =", 167, 33, 20, 20, Sans, 15);
  StaticText16 = Label(this, "y =", 167, 59, 21, 20, Sans, 15);
  EditX1 = Edit(this, "-300", 193, 33, 40, 21, "Window left x");
  EditX2 = Edit(this, "300", 239, 33, 39, 21, "Window right x");
  EditY1 = Edit(this, "-200", 193, 59, 40, 21, "Window bottom y");
  EditY2 = Edit(this, "406", 239, 59, 39, 21, "Window top y");
  EditY2->setEnabled(false);
  ShowAsResult(EditY2);
  Exit_Button = Button(this, "Exit", 242, 85, 40);
  StaticText4 = Label(this, "Horizont. Angle", 7, 33, 94, 20, Sans, 15);
  StaticText5 = Label(this, "Vertical Angle", 7, 59, 87, 20, Sans, 15);
  StaticText11 = Label(this, "", 7, 84, 11, 15, "Symbol", 9);
  StaticText11->setText(CopyrightSign(StaticText11->font()));
  // The sign is drawn in the symbol font's own encoding; screen readers get
  // the credit line once, as it reads, from the text beside it.
  MarkAsDecoration(StaticText11);
  StaticText12 = Label(this, "Quillmesh 2026", 20, 84, 74, 15, "Small Fonts", 9);
  StaticText12->setAccessibleName(QStringLiteral("\u00a9 Quillmesh 2026"));
  SpinEditAlfa = Spin(this, 20, 104, 32, "Horizontal angle");
  SpinEditBeta = Spin(this, 30, 104, 56, "Vertical angle");
  // Each label names the field beside it.
  StaticText4->setBuddy(SpinEditAlfa);
  StaticText5->setBuddy(SpinEditBeta);
  StaticText15->setBuddy(EditX1);
  StaticText16->setBuddy(EditY1);

  // The definition's names, for accessibility tools and tests to find them by.
  const std::pair<QWidget*, const char*> Names[] = {{Start_Button, "Start_Button"},
                                                    {StaticText10, "StaticText10"},
                                                    {StaticText14, "StaticText14"},
                                                    {StaticText15, "StaticText15"},
                                                    {StaticText16, "StaticText16"},
                                                    {EditX1, "EditX1"},
                                                    {EditX2, "EditX2"},
                                                    {EditY1, "EditY1"},
                                                    {EditY2, "EditY2"},
                                                    {Exit_Button, "Exit_Button"},
                                                    {StaticText4, "StaticText4"},
                                                    {StaticText5, "StaticText5"},
                                                    {StaticText11, "StaticText11"},
                                                    {StaticText12, "StaticText12"},
                                                    {SpinEditAlfa, "SpinEditAlfa"},
                                                    {SpinEditBeta, "SpinEditBeta"}};
  for (const auto& [Control, Name] : Names)
    Control->setObjectName(QString::fromLatin1(Name));
  setObjectName(QStringLiteral("Control_Panel"));

  Start_Button->OnClick = [this] { Construction(); };
  Exit_Button->OnClick = [this] { Exit(); };
  for (TEdit* Field : {EditX1, EditX2, EditY1}) {
    Field->OnExit = [this] { SetY2(); };
    // Return in a window field: done with it, and draw as Start does.
    QObject::connect(Field, &QLineEdit::returnPressed, this, [this] {
      TApplication::HandleEvent([this] {
        SetY2();
        Construction();
      });
    });
  }
  for (TSpinEdit* Field : {SpinEditAlfa, SpinEditBeta})
    Field->OnChange = [this] { ChangeView(); };
  OnCreate = [this] { SetDraw3D(); };
  OnDropFile = [this](const QString& Path) { Command->OpenSurface(Path); };
}

const QString ViewCaption = QStringLiteral("Orthographical Axonometry of Parametric Surface");

void TControl_Panel::SetDraw3D() {
  Application().CreateForm(Draw3D);
  Draw3D->setObjectName(QStringLiteral("Draw3D"));
  Draw3D->setWindowIcon(ProgramIcon());
  Draw3D->SetCaption(ViewCaption);
  Draw3D->SetClientSize(500, 505);
  Draw3D->SetCanvasSize(500, 505);
  Draw3D->ClearCanvas(255, 255, 255);
  Draw3D->SetPosition(350, 90);
  Draw3D->show();
  Draw3D->Canvas.Pen.Width = 2;
  Draw3D->Image->setAccessibleName(QStringLiteral("Surface picture"));
  Draw3D->Image->setAccessibleDescription(Document.Description(0));
  // The document records each picture on screen, and the picture says
  // what it shows.
  Draw3D->OnPictureDone = [](double PictureAlfa, double PictureBeta) {
    Document.PictureShown({Draw3D->X1, Draw3D->X2, Draw3D->Y1, PictureAlfa, PictureBeta});
    Draw3D->Image->setAccessibleDescription(Document.Description(Draw3D->Y2));
  };
  Draw3D->OnDropFile = [this](const QString& Path) { Command->OpenSurface(Path); };
  AddViewCommands(*this, *Draw3D);
}

TStartInputs ReadParameters() {
  TStartInputs Inputs;
  Inputs.X1 = NumberOf(Control_Panel->EditX1);
  Inputs.X2 = NumberOf(Control_Panel->EditX2);
  Inputs.Y1 = NumberOf(Control_Panel->EditY1);
  Alfa = Inputs.Alfa = Control_Panel->SpinEditAlfa->Value();
  Beta = Inputs.Beta = Control_Panel->SpinEditBeta->Value();
  LoadControlPoints(ControlPoints);
  Document.LoadBuiltIn(ControlPoints);
  return Inputs;
}

void TControl_Panel::Construction() {
  WindowSet = Drawn = true;
  const TStartInputs Inputs = ReadParameters();
  StartPicture(*Draw3D, Inputs, Document.Patches(), Document.Options);
}

// Redraws with the window and the net of the last Start (or SetY2).
void TControl_Panel::ChangeView() {
  Drawn = true;
  Alfa = SpinEditAlfa->Value();
  Beta = SpinEditBeta->Value();
  RedrawPicture(*Draw3D, Document.Patches(), Alfa, Beta, Document.Options);
}

// The top edge follows from the other three so that world units are square
// on the view window's client area (which the user may have resized; the
// picture itself always uses the raster's size).
void TControl_Panel::SetY2() {
  WindowSet = true;
  Draw3D->X1 = NumberOf(EditX1);
  Draw3D->X2 = NumberOf(EditX2);
  Draw3D->Y1 = NumberOf(EditY1);
  Draw3D->Y2 =
      WindowTop(Draw3D->X1, Draw3D->X2, Draw3D->Y1, Draw3D->ClientWidth(), Draw3D->ClientHeight());
  EditY2->SetText(QString::fromStdString(RealToFixed(Draw3D->Y2, 2, 4)));
  EditY2->show();
}

void TControl_Panel::Exit() {
  Draw3D->hide();
  Application().Halt();
}

void TControl_Panel::ShowWindow(const TFittedWindow& Window) {
  EditX1->SetText(QString::fromStdString(Window.X1));
  EditX2->SetText(QString::fromStdString(Window.X2));
  EditY1->SetText(QString::fromStdString(Window.Y1));
  SetY2();
  Construction();
}
