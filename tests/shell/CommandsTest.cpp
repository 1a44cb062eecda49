// The panel's commands driven by real keystrokes, clicks and focus moves.

#include "PanelFixture.h"
#include "SpinArrow.h"

namespace {

// Boxes is a member, so it is constructed once both windows are up and destroyed before
// PanelFixture takes them down. It collects error boxes for the length of a test body.
class CommandsTest : public PanelFixture {
protected:
  // Compared as text because the form tells who wrote it: "406" is what the panel starts with,
  // "406.00" is the recomputed value.
  static QString TopText() { return Control_Panel->EditY2->text(); }

  TErrorBoxCatcher Boxes;
};

// ReferencePicture takes the two angles, then left x, right x and bottom y. Calls that leave out
// the last three expect the panel's initial window: -300, 300 and -200.
TEST_F(CommandsTest, StartDrawsThePictureFromTheInputs) {
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  EXPECT_EQ(Shown(), ReferencePicture(20, 30));
  EXPECT_EQ(Alfa, 20);
  EXPECT_EQ(Beta, 30);
  EXPECT_EQ(Draw3D->X1, -300);
  // The top edge follows from the other three: height * (right - left) / width + bottom, here 505
  // * 600 / 500 - 200 = 406.
  EXPECT_EQ(Draw3D->Y2, 406);
  // PanelFixture zeroes ControlPoints after each test, so 300 shows that this Start loaded the
  // net.
  EXPECT_EQ(ControlPoints[0][1].z, 300);
  EXPECT_TRUE(Boxes.Boxes.empty());
  const QString Description = Draw3D->Image->accessibleDescription();
  EXPECT_TRUE(Description.startsWith(QStringLiteral("The built-in bicubic Bezier patch, wireframe")))
      << Description.toStdString();
  EXPECT_TRUE(Description.contains(QStringLiteral("angle of 20"))) << Description.toStdString();
  EXPECT_TRUE(Description.contains(QStringLiteral("y from -200 to 406"))) << Description.toStdString();
}

TEST_F(CommandsTest, ReturnInAWindowFieldDrawsAsStartDoes) {
  TypeInto(Control_Panel->EditX1, QStringLiteral("-150"));
  QTest::keyClick(Control_Panel->EditX1, Qt::Key_Return);
  // 505 * 450 / 500 - 200 = 254.5, shown with two decimals.
  EXPECT_EQ(TopText(), QStringLiteral("254.50"));
  EXPECT_EQ(Shown(), ReferencePicture(20, 30, -150, 300, -200));
  TypeInto(Control_Panel->EditY1, QStringLiteral("-250"));
  QTest::keyClick(Control_Panel->EditY1, Qt::Key_Enter); // the keypad's
  EXPECT_EQ(Shown(), ReferencePicture(20, 30, -150, 300, -250));
  EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(CommandsTest, LeavingAWindowFieldShowsTheTopEdge) {
  Control_Panel->EditX1->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Control_Panel->EditX1, Qt::Key_Tab);
  EXPECT_EQ(TopText(), QStringLiteral("406.00"));
  EXPECT_FALSE(Control_Panel->EditY2->isEnabled());

  TypeInto(Control_Panel->EditX1, QStringLiteral("-150"));
  QTest::keyClick(Control_Panel->EditX1, Qt::Key_Tab);
  EXPECT_EQ(TopText(), QStringLiteral("254.50"));
  EXPECT_EQ(Draw3D->X1, -150);
  EXPECT_EQ(Draw3D->Y2, 254.5);

  // Text that is not a number counts as 0: here an empty window.
  TypeInto(Control_Panel->EditY1, QStringLiteral("abc"));
  QTest::keyClick(Control_Panel->EditY1, Qt::Key_Tab);
  EXPECT_EQ(TopText(), QStringLiteral("454.50"));
  EXPECT_EQ(Draw3D->Y1, 0);
}

TEST_F(CommandsTest, SwitchingToTheViewWindowIsNotLeavingTheField) {
  TypeInto(Control_Panel->EditX1, QStringLiteral("-150"));
  Draw3D->activateWindow();
  // Activation is handled in the event loop, hence the wait. The ASSERT then stops the case if the
  // view did not become active, since an unchanged top edge would prove nothing.
  QTest::qWait(50);
  ASSERT_EQ(QApplication::activeWindow(), Draw3D);
  EXPECT_FALSE(Control_Panel->EditX1->hasFocus());
  // Still the initial text without decimals: the field lost the focus, but its leave handler did
  // not run.
  EXPECT_EQ(TopText(), QStringLiteral("406"));
  // Back in the panel, a move to another control does fire it.
  Control_Panel->activateWindow();
  QTest::qWait(50);
  QTest::mouseClick(Control_Panel->EditX2, Qt::LeftButton);
  EXPECT_EQ(TopText(), QStringLiteral("254.50"));
}

TEST_F(CommandsTest, StartWhileAWindowFieldHasFocusRunsSetY2First) {
  TypeInto(Control_Panel->EditX2, QStringLiteral("150"));
  // Pressing the mouse takes the focus from EditX2 before the click is complete, so the top edge
  // is recomputed before Start draws.
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  EXPECT_EQ(TopText(), QStringLiteral("254.50"));
  EXPECT_EQ(Shown(), ReferencePicture(20, 30, -300, 150, -200));
}

TEST_F(CommandsTest, AngleChangesRedrawWithTheLastWindowAndNet) {
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  // The window edits are not read again by an angle change.
  Control_Panel->EditX1->setText(QStringLiteral("-100"));
  QTest::mouseClick(Control_Panel->SpinEditAlfa, Qt::LeftButton, {},
                    UpArrow(Control_Panel->SpinEditAlfa));
  EXPECT_EQ(Control_Panel->SpinEditAlfa->text(), QStringLiteral("25"));
  EXPECT_EQ(Alfa, 25);
  // The picture keeps the left x of -300 that Start read, not the -100 now in the field.
  EXPECT_EQ(Shown(), ReferencePicture(25, 30));

  Control_Panel->SpinEditAlfa->SetValue(85);
  QTest::mouseClick(Control_Panel->SpinEditAlfa, Qt::LeftButton, {},
                    UpArrow(Control_Panel->SpinEditAlfa));
  // 85 + 5 would be 90; the step stops at MaxValue, 89.
  EXPECT_EQ(Control_Panel->SpinEditAlfa->text(), QStringLiteral("89"));
  EXPECT_EQ(Shown(), ReferencePicture(89, 30));

  Control_Panel->SpinEditBeta->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Control_Panel->SpinEditBeta, Qt::Key_Down);
  EXPECT_EQ(Beta, 25);
  EXPECT_EQ(Shown(), ReferencePicture(89, 25));
  EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(CommandsTest, TypingZeroAngleShowsTheFaultAndThePanelWorksOn) {
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  // Typing is not held to the minimum of 1, so the 0 reaches Alfa and the redraw fails.
  TypeInto(Control_Panel->SpinEditAlfa, QStringLiteral("0"));
  EXPECT_EQ(Alfa, 0);
  ASSERT_EQ(Boxes.Boxes.size(), 1u);
  EXPECT_EQ(Boxes.Boxes[0].Text, QStringLiteral("Floating point division by zero."));
  EXPECT_TRUE(IsWhite(Shown())); // cleared, then abandoned

  // Typing on makes the text "03", which reads as 3.
  QTest::keyClicks(Control_Panel->SpinEditAlfa, QStringLiteral("3"));
  EXPECT_EQ(Shown(), ReferencePicture(3, 30));
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  EXPECT_EQ(Shown(), ReferencePicture(3, 30));
  EXPECT_EQ(Boxes.Boxes.size(), 1u);
}

TEST_F(CommandsTest, LeavingATypedAngleClampsItAndRedraws) {
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  // Each key is a change of its own, so the text passes through 1 and 18 before 180. The range is
  // applied only when the field is left.
  TypeInto(Control_Panel->SpinEditBeta, QStringLiteral("180"));
  EXPECT_EQ(Beta, 180);
  QTest::keyClick(Control_Panel->SpinEditBeta, Qt::Key_Tab);
  EXPECT_EQ(Control_Panel->SpinEditBeta->text(), QStringLiteral("89"));
  EXPECT_EQ(Beta, 89);
  EXPECT_EQ(Shown(), ReferencePicture(20, 89));
}

TEST_F(CommandsTest, AngleChangeBeforeAnyWindowClearsAndFails) {
  // Leaves a mark first, so that the white picture below proves a clearing and not just an
  // untouched view.
  Draw3D->PixelLine({10, 10}, {20, 10}, 0, 0, 200);
  Control_Panel->SpinEditBeta->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Control_Panel->SpinEditBeta, Qt::Key_Up);
  ASSERT_EQ(Boxes.Boxes.size(), 1u);
  EXPECT_EQ(Boxes.Boxes[0].Text, QStringLiteral("Floating point division by zero."));
  EXPECT_TRUE(IsWhite(Shown()));
  // Beta takes the new value, 30 + 5, before the drawing fails, and keeps it.
  EXPECT_EQ(Beta, 35);
}

TEST_F(CommandsTest, ResizedViewChangesTheShownTopButNotThePicture) {
  Draw3D->resize(600, 505);
  Control_Panel->EditX1->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(Control_Panel->EditX1, Qt::Key_Tab);
  EXPECT_EQ(TopText(), QStringLiteral("305.00")); // 505 * 600 / 600 - 200
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  // The field took its 305.00 from the form's new width of 600. Start works from the image, which
  // is still 500 wide, and so arrives at 406.
  EXPECT_EQ(Draw3D->Y2, 406);
  EXPECT_EQ(Draw3D->Image->size(), QSize(500, 505));
  EXPECT_EQ(Shown(), ReferencePicture(20, 30));
}

} // namespace
