/*
 * Checks the state of both windows right after creation, before any input. The panel's controls
 * are compared with a table that fixes type, place, text and font, and whose row order is also the
 * expected tab order. The other cases cover the blank view and untouched globals, the way raster
 * pixels reach the window, and the names given to assistive technology. PanelFixture supplies
 * fresh windows for each case, which the checks for zero depend on.
 */
#include "PanelFixture.h"

#include <QSpinBox>

#include <typeinfo>

namespace {

struct TComponent {
  const char* Name;
  // Compared with typeid of the live control, so the class must match exactly; a class derived
  // from it would fail.
  const std::type_info& Kind;
  QRect Geometry;
  const char* Text; // nullptr: not checked (the credit line)
  const char* Family;
  int FontHeight;
};

// Gives an empty string for a control of any other kind, which PanelLayout reports as a failure
// since it expects some text in every row.
QString TextOf(const QWidget* Control) {
  if (auto* Button = dynamic_cast<const QPushButton*>(Control))
    return Button->text();
  if (auto* Label = dynamic_cast<const QLabel*>(Control))
    return Label->text();
  if (auto* Edit = dynamic_cast<const QLineEdit*>(Control))
    return Edit->text();
  if (auto* Spin = dynamic_cast<const QAbstractSpinBox*>(Control))
    return Spin->text();
  return {};
}

using StartupTest = PanelFixture;

TEST_F(StartupTest, PanelLayout) {
  EXPECT_EQ(Control_Panel->windowTitle(), QStringLiteral("Quillmesh - Control Panel"));
  EXPECT_EQ(Control_Panel->pos(), QPoint(28, 92));
  EXPECT_EQ(Control_Panel->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(Control_Panel->font().pixelSize(), 10);

  const char* Sans = "MS Sans Serif";
  // Rows stand in tab order, with the labels in between. Moving a row of a focusable control
  // changes what the focus check below expects.
  const TComponent Table[] = {
      {"Start_Button", typeid(TButton), {197, 85, 39, 20}, "Start", Sans, 10},
      {"StaticText10", typeid(TStaticText), {7, 7, 96, 20}, "Viewing Angles", Sans, 15},
      {"StaticText14", typeid(TStaticText), {167, 7, 39, 20}, "Scale", Sans, 15},
      {"StaticText15", typeid(TStaticText), {167, 33, 20, 20}, "x =", Sans, 15},
      {"StaticText16", typeid(TStaticText), {167, 59, 21, 20}, "y =", Sans, 15},
      {"EditX1", typeid(TEdit), {193, 33, 40, 21}, "-300", Sans, 10},
      {"EditX2", typeid(TEdit), {239, 33, 39, 21}, "300", Sans, 10},
      {"EditY1", typeid(TEdit), {193, 59, 40, 21}, "-200", Sans, 10},
      {"EditY2", typeid(TEdit), {239, 59, 39, 21}, "406", Sans, 10},
      {"Exit_Button", typeid(TButton), {242, 85, 40, 20}, "Exit", Sans, 10},
      {"StaticText4", typeid(TStaticText), {7, 33, 94, 20}, "Horizont. Angle", Sans, 15},
      {"StaticText5", typeid(TStaticText), {7, 59, 87, 20}, "Vertical Angle", Sans, 15},
      {"StaticText11", typeid(TStaticText), {7, 84, 11, 15}, nullptr, "Symbol", 9},
      {"StaticText12", typeid(TStaticText), {20, 84, 74, 15}, nullptr, "Small Fonts", 9},
      {"SpinEditAlfa", typeid(TSpinEdit), {104, 32, 49, 22}, "20", Sans, 10},
      {"SpinEditBeta", typeid(TSpinEdit), {104, 56, 49, 22}, "30", Sans, 10},
  };
  std::vector<QWidget*> InTabOrder;
  for (const TComponent& Row : Table) {
    SCOPED_TRACE(Row.Name);
    auto* Control = Control_Panel->findChild<QWidget*>(QString::fromLatin1(Row.Name));
    // ASSERT, because the checks after it dereference the pointer.
    ASSERT_NE(Control, nullptr);
    EXPECT_EQ(Control->parentWidget(), Control_Panel);
    EXPECT_EQ(typeid(*Control), Row.Kind);
    EXPECT_EQ(Control->geometry(), Row.Geometry);
    if (Row.Text) {
      EXPECT_EQ(TextOf(Control), QString::fromLatin1(Row.Text));
    }
    EXPECT_FALSE(TextOf(Control).isEmpty());
    EXPECT_EQ(Control->font().family(), QString::fromLatin1(Row.Family));
    EXPECT_EQ(Control->font().pixelSize(), Row.FontHeight);
    // EditY2 is the one disabled control, since its value is computed from the other fields.
    EXPECT_EQ(Control->isEnabled(), std::string(Row.Name) != "EditY2");
    EXPECT_TRUE(Control->isVisible());
    // The policy does not depend on the enabled state, so the disabled EditY2 is collected too.
    if (Control->focusPolicy() & Qt::TabFocus)
      InTabOrder.push_back(Control);
  }

  // The focus chain visits the focusable controls in the table's order.
  std::vector<QWidget*> Chain;
  QWidget* Next = InTabOrder.front();
  // Qt's focus chain is a ring through all of the window's widgets, so the walk ends when it is
  // back at its start. Widgets outside InTabOrder, such as labels, are passed over.
  do {
    if (std::find(InTabOrder.begin(), InTabOrder.end(), Next) != InTabOrder.end())
      Chain.push_back(Next);
    Next = Next->nextInFocusChain();
  } while (Next != InTabOrder.front());
  EXPECT_EQ(Chain, InTabOrder);
  // Two buttons, four window fields and two spin edits.
  EXPECT_EQ(InTabOrder.size(), 8u);

  for (TSpinEdit* Spin : {Control_Panel->SpinEditAlfa, Control_Panel->SpinEditBeta}) {
    EXPECT_EQ(Spin->MinValue, 1);
    EXPECT_EQ(Spin->MaxValue, 89);
    // With these limits a step up from 20 gives 25, and one from 85 stops at 89.
    EXPECT_EQ(Spin->Increment, 5);
  }
}

TEST_F(StartupTest, ViewWindowIsPreparedAndNothingIsDrawn) {
  EXPECT_EQ(Draw3D->windowTitle(),
            QStringLiteral("Orthographical Axonometry of Parametric Surface"));
  EXPECT_EQ(Draw3D->pos(), QPoint(350, 90));
  EXPECT_EQ(Draw3D->size(), QSize(500, 505));
  EXPECT_TRUE(Draw3D->isVisible());
  EXPECT_EQ(Draw3D->Image->size(), QSize(500, 505));
  EXPECT_EQ(Draw3D->Image->Canvas.Pen.Width, 2);
  EXPECT_TRUE(IsWhite(Shown()));
  // No change event fired while the panel was being created.
  EXPECT_EQ(Alfa, 0);
  // The spin edits already show 20 and 30, but the globals stay 0 until a change or Start copies
  // them.
  EXPECT_EQ(Beta, 0);
  EXPECT_EQ(Draw3D->X1, 0);
  EXPECT_EQ(ControlPoints[0][0].x, 0);
  // The view window finished its creation first: it is the main window.
  EXPECT_EQ(Application().MainForm(), Draw3D);
}

TEST_F(StartupTest, ViewShowsTheRasterOnScreen) {
  // Both ends are drawn: raster x 0 to 5 becomes 1 to 6 in the window, which leaves 7 white.
  Draw3D->PixelLine({0, 0}, {5, 0}, 0, 0, 200);
  Draw3D->Image->Repaint();
  // Renders the form with its child widgets into a pixmap, so this covers the painting that Shown
  // bypasses.
  const QImage Screen = Draw3D->grab().toImage();
  // The image sits inside the panel's one-pixel bevel.
  EXPECT_EQ(Screen.pixelColor(1, 1), QColor(0, 0, 200));
  EXPECT_EQ(Screen.pixelColor(6, 1), QColor(0, 0, 200));
  EXPECT_EQ(Screen.pixelColor(7, 1), QColor(Qt::white));
  EXPECT_EQ(Screen.pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(StartupTest, EveryControlHasASpokenName) {
  // The visible labels "x =" and "y =" each serve two fields, so the names have to tell left from
  // right and bottom from top.
  const std::pair<QWidget*, const char*> Names[] = {
      {Control_Panel->SpinEditAlfa, "Horizontal angle"},
      {Control_Panel->SpinEditBeta, "Vertical angle"},
      {Control_Panel->EditX1, "Window left x"},
      {Control_Panel->EditX2, "Window right x"},
      {Control_Panel->EditY1, "Window bottom y"},
      {Control_Panel->EditY2, "Window top y"},
      {Control_Panel->Start_Button, "Start"},
      {Control_Panel->Exit_Button, "Exit"}};
  for (const auto& [Control, Name] : Names)
    EXPECT_EQ(Control->accessibleName(), QString::fromLatin1(Name));
  // The picture needs a description even while nothing has been drawn.
  EXPECT_FALSE(Draw3D->Image->accessibleDescription().isEmpty());
}

} // namespace
