// Getting the picture out and turning the view by hand: save, copy, the
// context menu by keyboard, dragging and the view's arrow keys.

#include "PanelFixture.h"

#include "ImageFile.h"
#include "Fit.h"
#include "NumberText.h"
#include "PictureFile.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <fstream>
#include <iterator>

namespace {

// Binary mode keeps line ends as they are, so that two files can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadBytes(const QString& Path) {
  std::ifstream In(Path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(In), {}};
}

// Tests act through the widgets, the menu actions or Document, then compare the result with a
// reference drawn separately for the expected window, angles and style. Several act once before
// Start as well, since with no picture yet the same input must do nothing. The base fixture
// supplies the windows and the start-up state: a window from -300 to 300 with its lower edge at
// -200, and angles of 20 and 30.
class ViewCommandsTest : public PanelFixture {
protected:
  static QAction* Action(const char* Name) {
    return Draw3D->findChild<QAction*>(QString::fromLatin1(Name));
  }
  static QMenu* Menu() { return Draw3D->findChild<QMenu*>(QStringLiteral("ViewMenu")); }
  static void Start() { QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton); }
  // Only builds a path inside the temporary folder; nothing is created until something writes
  // there.
  QString File(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }

  // The pointer goes from From to To in one move event, so the turn is worked out from a single
  // step. A move names no button as its cause and gives the held one in the button state, which is
  // why both arguments differ.
  static void Drag(QPoint From, QPoint To) {
    QWidget* Image = Draw3D->Image;
    QTest::mousePress(Image, Qt::LeftButton, Qt::NoModifier, From);
    QMouseEvent Move(QEvent::MouseMove, To, Image->mapToGlobal(To), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Image, &Move);
    QTest::mouseRelease(Image, Qt::LeftButton, Qt::NoModifier, To);
  }

  // The folder and all files saved in it go away with the fixture at the end of each test.
  QTemporaryDir Dir;
  TErrorBoxCatcher Boxes;
};

TEST_F(ViewCommandsTest, TheMenuOpensByKeyboardAndNamesEveryCommand) {
  ASSERT_NE(Menu(), nullptr);
  QStringList Texts;
  for (QAction* Item : Menu()->actions())
    if (!Item->isSeparator())
      Texts << Item->text() + QLatin1Char('|') + Item->shortcut().toString();
  // Each entry is the label, a bar and the shortcut, so one without a shortcut ends in the bar.
  // Comparing whole lists fixes the order too.
  EXPECT_EQ(Texts, (QStringList{QStringLiteral("Open surface\u2026|Ctrl+O"),
                                QStringLiteral("Built-in surface|"),
                                QStringLiteral("Style|"),
                                QStringLiteral("Up axis|"),
                                QStringLiteral("Fit window|F"),
                                QStringLiteral("Save picture as\u2026|Ctrl+S"),
                                QStringLiteral("Copy picture|Ctrl+C"),
                                QStringLiteral("Control panel|Ctrl+P")}));
  EXPECT_EQ(Menu()->accessibleName(), QStringLiteral("View menu"));

  Draw3D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
  for (const auto& [Key, Modifiers] :
       {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
        std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
    Draw3D->setFocus();
    // Through the window, as the window system delivers keys.
    QTest::keyClick(Draw3D->windowHandle(), Key, Modifiers);
    // The menu may appear a little after the key, so it is awaited for up to 2 seconds. The key
    // call has to return while the menu is open.
    EXPECT_TRUE(QTest::qWaitFor([] { return Menu()->isVisible(); }, 2000)) << Key;
    QTest::keyClick(Menu(), Qt::Key_Escape);
    // The menu must be gone before the second key is tried, or that pass would find it still open
    // from the first.
    EXPECT_TRUE(QTest::qWaitFor([] { return !Menu()->isVisible(); }, 2000));
  }
}

TEST_F(ViewCommandsTest, SavedRastersHoldTheShownRasterAndVectorsWhatTheRendererWrites) {
  Start();
  // One step up takes the first angle from 20 to 25, so a file saved with the start-up angles
  // would not match.
  QTest::keyClick(Control_Panel->SpinEditAlfa, Qt::Key_Up);
  Document.SavePicture(File("a.png"), QStringLiteral("png"), Draw3D->Bitmap);
  Document.SavePicture(File("a"), QStringLiteral("bmp"), Draw3D->Bitmap); // the filter's extension
  // An extension in the name wins over the filter's format: this becomes SVG although "png" is
  // passed, and "a.PDF" shows that case does not matter. Only the name without one, "a", takes the
  // filter's and becomes "a.bmp".
  Document.SavePicture(File("a.svg"), QStringLiteral("png"), Draw3D->Bitmap);
  Document.SavePicture(File("a.PDF"), QStringLiteral("png"), Draw3D->Bitmap);
  // The loaded image may have another pixel layout than the reference, so it is converted before
  // comparing.
  EXPECT_EQ(QImage(File("a.png")).convertToFormat(QImage::Format_BGR888), ReferencePicture(25, 30));
  EXPECT_EQ(QImage(File("a.bmp")).convertToFormat(QImage::Format_BGR888), ReferencePicture(25, 30));
  // For each format the renderer writes the same view to "ref", overwriting the previous one, and
  // the bytes must agree. This holds as long as the writers put nothing into a file that changes
  // between runs, such as the time.
  for (const auto& [Name, Format] : {std::pair{"a.svg", TImageFormat::Svg}, {"a.PDF", TImageFormat::Pdf}}) {
    TView3D View;
    SetUpPictureView(View);
    WritePictureFile(View, {-300, 300, -200, 25, 30}, BuiltInPatchSet(),
                     File("ref").toStdString(), Format);
    EXPECT_EQ(ReadBytes(File(Name)), ReadBytes(File("ref"))) << Name;
  }
  EXPECT_TRUE(Boxes.Boxes.empty());
}

// A window field left without Start changes the fields, not the picture on
// screen: the saved lines are those of the picture shown.
TEST_F(ViewCommandsTest, ASavedVectorFileIsThePictureOnScreenWhateverWasTypedSince) {
  Start();
  Control_Panel->EditX1->setFocus();
  // The typed text must replace the old value; without selecting it first the digits would be
  // added to it.
  Control_Panel->EditX1->selectAll();
  QTest::keyClicks(Control_Panel->EditX1, QStringLiteral("-100"));
  QTest::keyClick(Control_Panel->EditX1, Qt::Key_Tab);
  // Makes sure that the view has already taken the new edge. Only then does the test show that
  // saving uses the window of the last drawn picture, with -300, and not the view's present X1.
  ASSERT_EQ(Draw3D->X1, -100); // the top edge was computed from it
  Document.SavePicture(File("t.svg"), QStringLiteral("png"), Draw3D->Bitmap);
  TView3D View;
  SetUpPictureView(View);
  WritePictureFile(View, {-300, 300, -200, 20, 30}, BuiltInPatchSet(), File("ref.svg").toStdString(),
                   TImageFormat::Svg);
  EXPECT_EQ(ReadBytes(File("t.svg")), ReadBytes(File("ref.svg")));
}

TEST_F(ViewCommandsTest, BeforeThePictureSavingWritesWhiteAndFailuresAreShown) {
  Document.SavePicture(File("w.ppm"), QStringLiteral("png"), Draw3D->Bitmap);
  // Without Start the raster is all white, at the full picture size of 500 by 505 pixels.
  QImage White(500, 505, QImage::Format_RGB888);
  White.fill(Qt::white);
  EXPECT_EQ(QImage(File("w.ppm")).convertToFormat(QImage::Format_RGB888), White);
  Document.SavePicture(File("w.svg"), QStringLiteral("png"), Draw3D->Bitmap);
  // The vector file is still written, but with no lines in it.
  EXPECT_EQ(ReadBytes(File("w.svg")).find("<polyline"), std::string::npos);

  // Through the boundary, as the menu runs it: a folder that is not there.
  TApplication::HandleEvent([&] { Document.SavePicture(File("none/x.png"), QStringLiteral("png"), Draw3D->Bitmap); });
  // Must stop the test if it fails, since the next line reads the first text.
  ASSERT_EQ(Boxes.Texts().size(), 1);
  EXPECT_TRUE(Boxes.Texts()[0].startsWith(QStringLiteral("cannot write '"))) << Boxes.Texts()[0].toStdString();
}

TEST_F(ViewCommandsTest, CopyPutsTheRasterOnTheClipboard) {
  Start();
  Action("CopyPicture")->trigger();
  // The clipboard may hand the image back in another pixel layout, so it is converted to that of
  // the reference.
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_BGR888),
            ReferencePicture(20, 30));
}

TEST_F(ViewCommandsTest, DraggingAndTheViewsArrowKeysTurnTheView) {
  // Before the first picture: nothing happens, and no fault box.
  Drag({100, 100}, {140, 60});
  Draw3D->setFocus();
  QTest::keyClick(Draw3D, Qt::Key_Right);
  EXPECT_EQ(Control_Panel->SpinEditAlfa->Value(), 20);
  EXPECT_EQ(Control_Panel->SpinEditBeta->Value(), 30);
  EXPECT_TRUE(Boxes.Boxes.empty());

  Start();
  Drag({100, 100}, {140, 60}); // 40 right, 40 up: 20 degrees each
  // A pixel is worth half a degree: 40 pixels right add 20 to the first angle, 20 + 20 = 40.
  // Moving up, where y falls from 100 to 60, adds 20 to the second, 30 + 20 = 50.
  EXPECT_EQ(Control_Panel->SpinEditAlfa->Value(), 40);
  EXPECT_EQ(Control_Panel->SpinEditBeta->Value(), 50);
  EXPECT_EQ(Shown(), ReferencePicture(40, 50));
  Drag({100, 100}, {-400, 400}); // far beyond the range: clamped
  // The drag is 500 pixels left and 300 down, or -250 and -150 degrees. From 40 and 50 that would
  // be -210 and -100, so both angles stop at the lower limit of 1.
  EXPECT_EQ(Control_Panel->SpinEditAlfa->Value(), 1);
  EXPECT_EQ(Control_Panel->SpinEditBeta->Value(), 1);

  Draw3D->setFocus();
  // Each key changes one angle by 5, and the pair holds both angles after that key. The rows build
  // on one another from 1 and 1, so their order matters: right, up, left and down lead back to the
  // start.
  const std::pair<Qt::Key, std::pair<int, int>> Keys[] = {
      {Qt::Key_Right, {6, 1}}, {Qt::Key_Up, {6, 6}}, {Qt::Key_Left, {1, 6}}, {Qt::Key_Down, {1, 1}}};
  for (const auto& [Key, Angles] : Keys) {
    QTest::keyClick(Draw3D, Key);
    EXPECT_EQ(Control_Panel->SpinEditAlfa->Value(), Angles.first) << Key;
    EXPECT_EQ(Control_Panel->SpinEditBeta->Value(), Angles.second) << Key;
  }
  EXPECT_EQ(Shown(), ReferencePicture(1, 1));
  EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ViewCommandsTest, TheStyleAppliesToEveryPictureFromThenOnAndToSavedFiles) {
  QMenu* Styles = Draw3D->findChild<QMenu*>(QStringLiteral("StyleMenu"));
  ASSERT_NE(Styles, nullptr);
  QStringList Items;
  // An entry is label, shortcut and, if checked, "on", with bars between. "Control net" has no
  // shortcut, hence its two bars in a row.
  for (QAction* Item : Styles->actions())
    if (!Item->isSeparator())
      Items << Item->text() + QLatin1Char('|') + Item->shortcut().toString() +
                   (Item->isChecked() ? QStringLiteral("|on") : QString());
  EXPECT_EQ(Items, (QStringList{QStringLiteral("Wireframe|Ctrl+1|on"),
                                QStringLiteral("Hidden lines|Ctrl+2"), QStringLiteral("Shaded|Ctrl+3"),
                                QStringLiteral("Control net||on")}));
  EXPECT_TRUE(Action("ControlNet")->isChecked());

  // Before the first picture a style is only remembered.
  Draw3D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
  QTest::keyClick(Draw3D, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(Document.Options.Style, TPictureStyle::Hidden);
  EXPECT_TRUE(Action("StyleHidden")->isChecked());
  const TPatchSet Builtin = BuiltInPatchSet();
  Start();
  // The style chosen before Start must already show in the first picture. The options are the
  // style and whether the control net is drawn.
  EXPECT_EQ(Shown(), ReferencePicture(Builtin, 20, 30, -300, 300, -200, {TPictureStyle::Hidden, true}));

  // An angle change keeps it; the shortcut works from the panel too.
  QTest::keyClick(Control_Panel->SpinEditAlfa, Qt::Key_Up);
  EXPECT_EQ(Shown(), ReferencePicture(Builtin, 25, 30, -300, 300, -200, {TPictureStyle::Hidden, true}));
  QTest::keyClick(Control_Panel, Qt::Key_3, Qt::ControlModifier);
  Action("ControlNet")->trigger();
  // Both options now differ from the start-up ones, so falling back to either default would show.
  const TPictureOptions Shaded{TPictureStyle::Shaded, false};
  EXPECT_EQ(Document.Options, Shaded);
  EXPECT_FALSE(Action("ControlNet")->isChecked());
  EXPECT_EQ(Shown(), ReferencePicture(Builtin, 25, 30, -300, 300, -200, Shaded));
  const QString Description = Draw3D->Image->accessibleDescription();
  EXPECT_TRUE(Description.startsWith(QStringLiteral("The built-in bicubic Bezier patch, shaded, "
                                                    "without its control net")))
      << Description.toStdString();

  // A saved vector file is the picture on screen.
  Document.SavePicture(File("s.svg"), QStringLiteral("png"), Draw3D->Bitmap);
  TView3D View;
  SetUpPictureView(View);
  // The style is passed here because the reference must be shaded as well; calls for the start-up
  // style leave this argument out.
  WritePictureFile(View, {-300, 300, -200, 25, 30}, Builtin, File("ref.svg").toStdString(),
                   TImageFormat::Svg, Shaded);
  EXPECT_EQ(ReadBytes(File("s.svg")), ReadBytes(File("ref.svg")));
  // A shaded picture goes into the SVG as an embedded image, while a wireframe consists of lines.
  EXPECT_NE(ReadBytes(File("s.svg")).find("<image"), std::string::npos);
  EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ViewCommandsTest, FitWindowPutsTheFittedWindowInTheFieldsAndDraws) {
  Draw3D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
  QTest::keyClick(Draw3D, Qt::Key_F); // before the first picture: nothing
  EXPECT_EQ(Control_Panel->EditX1->text(), QStringLiteral("-300"));
  Start();
  QTest::keyClick(Control_Panel->SpinEditAlfa, Qt::Key_Up);
  // The key before went to the panel, so the view is made active again for its own shortcut.
  Draw3D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
  QTest::keyClick(Draw3D, Qt::Key_F);
  // The fit has to use the current angles, 25 and 30, not those of the start.
  const TFittedWindow Window = FitWindow(BuiltInPatchSet(), 25, 30);
  EXPECT_EQ(Control_Panel->EditX1->text(), QString::fromStdString(Window.X1));
  EXPECT_EQ(Control_Panel->EditX2->text(), QString::fromStdString(Window.X2));
  EXPECT_EQ(Control_Panel->EditY1->text(), QString::fromStdString(Window.Y1));
  EXPECT_EQ(Shown(), ReferencePicture(25, 30, TextToReal(Window.X1), TextToReal(Window.X2),
                                      TextToReal(Window.Y1)));
  // 406.00 is the top edge of the start-up window: 600 units over 500 pixels make 1.2 a pixel, 505
  // rows make 606, and -200 + 606 = 406. The fit must have worked it out anew.
  EXPECT_NE(Control_Panel->EditY2->text(), QStringLiteral("406.00"));
  EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ViewCommandsTest, TheWheelZoomsAboutThePointerAndCtrlPlusMinusAboutTheCentre) {
  // Angle is in Qt's wheel units, 120 for one notch of a common mouse; positive zooms in and
  // negative zooms out.
  const auto Wheel = [](QPoint At, int Angle) {
    QWheelEvent Event(At, Draw3D->Image->mapToGlobal(At), {}, QPoint(0, Angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Draw3D->Image, &Event);
  };
  Wheel({175, 150}, 120); // before the first picture: nothing
  EXPECT_EQ(Control_Panel->EditX1->text(), QStringLiteral("-300"));
  Start();
  // Pixel (175, 150) shows the net's corner (-150, -150, 150).
  const TPoint3D Corner{-150, -150, 150};
  Wheel({175, 150}, 120); // one notch in
  const double X1 = TextToReal(Control_Panel->EditX1->text().toStdString());
  const double X2 = TextToReal(Control_Panel->EditX2->text().toStdString());
  // One notch divides the width by 1.25, from 600 to 480. The tolerance allows for the edges being
  // read back from the text in the fields.
  EXPECT_NEAR(X2 - X1, 600 / 1.25, 1e-3);
  // Zooming about the pointer means that the point under it stays there, so the corner must still
  // fall on pixel (175, 150), to within half a pixel.
  const TPair At = Draw3D->ToPlane(Corner);
  EXPECT_NEAR(At.first, 175, 0.5);
  EXPECT_NEAR(At.second, 150, 0.5);
  EXPECT_EQ(Shown(), ReferencePicture(20, 30, X1, X2,
                                      TextToReal(Control_Panel->EditY1->text().toStdString())));
  Wheel({175, 150}, -240); // two notches out
  // Two notches out multiply by 1.25 twice: 480 * 1.5625 = 750, which is 600 * 1.25.
  EXPECT_NEAR(TextToReal(Control_Panel->EditX2->text().toStdString()) -
                  TextToReal(Control_Panel->EditX1->text().toStdString()),
              600 * 1.25, 1e-2);

  // About the centre: back to 600 wide, centred where it was.
  Draw3D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
  // The earlier zooms were about the pointer, so the centre is no longer 0 and has to be measured
  // before the key.
  const double Middle = (TextToReal(Control_Panel->EditX1->text().toStdString()) +
                         TextToReal(Control_Panel->EditX2->text().toStdString())) / 2;
  QTest::keyClick(Draw3D, Qt::Key_Plus, Qt::ControlModifier);
  const double Left = TextToReal(Control_Panel->EditX1->text().toStdString());
  const double Right = TextToReal(Control_Panel->EditX2->text().toStdString());
  EXPECT_NEAR(Right - Left, 600, 1e-2);
  EXPECT_NEAR((Left + Right) / 2, Middle, 1e-2);
  QTest::keyClick(Draw3D, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(TextToReal(Control_Panel->EditX2->text().toStdString()) -
                  TextToReal(Control_Panel->EditX1->text().toStdString()),
              750, 1e-2);
  EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ViewCommandsTest, ZoomingInKeepsShrinkingTheWindowUntilItIsTooSmall) {
  // Past six significant digits (a window some 0.001 wide about x = 12.8)
  // each step still makes the window 1.25 times smaller about its centre,
  // until the window is too small for the pixel range: the usual box.
  Start();
  // Starts with a window 0.2 wide about 12.8, so that few steps are needed to reach the small
  // widths.
  Control_Panel->Commands().MoveWindow(12.7, 12.9, 8.2);
  Draw3D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
  const auto Edge = [](const QLineEdit* Field) { return TextToReal(Field->text().toStdString()); };
  double Width = Edge(Control_Panel->EditX2) - Edge(Control_Panel->EditX1);
  const double Middle = (Edge(Control_Panel->EditX1) + Edge(Control_Panel->EditX2)) / 2;
  int Steps = 0;
  // The limit of 200 ends the loop even if no box ever comes. Steps counts the zooms that worked,
  // because the break on the first box skips the increment.
  for (; Steps < 200 && Boxes.Boxes.empty(); ++Steps) {
    QTest::keyClick(Draw3D, Qt::Key_Plus, Qt::ControlModifier);
    if (!Boxes.Boxes.empty())
      break;
    const double Now = Edge(Control_Panel->EditX2) - Edge(Control_Panel->EditX1);
    // Each width is compared with the one before, within 0.2 percent of it. A wrong step stops the
    // test, since the later ones would be measured against it.
    ASSERT_NEAR(Now, Width / 1.25, Width * 2e-3) << "step " << Steps;
    EXPECT_NEAR((Edge(Control_Panel->EditX1) + Edge(Control_Panel->EditX2)) / 2, Middle, Width);
    Width = Now;
  }
  // (Six digits end near step 28: 12.8000 holds steps of 0.0001.)
  EXPECT_GT(Steps, 30);
  // Exactly one box, from the step that was refused. After 30 good steps the window is already
  // only 0.2 / 1.25^30, about 0.00025, wide.
  EXPECT_EQ(Boxes.Texts(), QStringList{QStringLiteral("Invalid floating point operation.")});
}

TEST_F(ViewCommandsTest, PanningMovesTheWindowWithThePointer) {
  // Like Drag, but with the button and the modifier keys given, since both the middle button alone
  // and the left button with Shift move the window.
  const auto Pan = [](Qt::MouseButton Button, Qt::KeyboardModifiers Keys, QPoint From, QPoint To) {
    QWidget* Image = Draw3D->Image;
    QTest::mousePress(Image, Button, Keys, From);
    QMouseEvent Move(QEvent::MouseMove, To, Image->mapToGlobal(To), Qt::NoButton, Button, Keys);
    QApplication::sendEvent(Image, &Move);
    QTest::mouseRelease(Image, Button, Keys, To);
  };
  const auto Field = [](TEdit* Edit) { return TextToReal(Edit->text().toStdString()); };
  Pan(Qt::MiddleButton, {}, {100, 100}, {150, 130}); // before the first picture: nothing
  EXPECT_EQ(Control_Panel->EditX1->text(), QStringLiteral("-300"));
  Start();
  // The world point under pixel (100, 100) before the pan is under (150, 130) after it.
  const double Wx = (100 - Draw3D->OffsetX) / Draw3D->ScaleX;
  // Solves pixel = OffsetY - ScaleY * y for y. The sign differs from the horizontal case because
  // pixel rows count downwards while y grows upwards.
  const double Wy = (Draw3D->OffsetY - 100) / Draw3D->ScaleY;
  Pan(Qt::LeftButton, Qt::ShiftModifier, {100, 100}, {150, 130});
  EXPECT_EQ(Control_Panel->SpinEditAlfa->Value(), 20); // not a turn
  // The same world point is put through the scale and offset after the pan and must land where the
  // pointer was released.
  EXPECT_NEAR(Draw3D->ScaleX * Wx + Draw3D->OffsetX, 150, 0.5);
  EXPECT_NEAR(Draw3D->OffsetY - Draw3D->ScaleY * Wy, 130, 0.5);
  // A pan moves the window but keeps its size. Here, 50 pixels right and 30 down shift it about 60
  // units left and 36 up.
  EXPECT_NEAR(Field(Control_Panel->EditX2) - Field(Control_Panel->EditX1), 600, 1e-2);
  EXPECT_EQ(Shown(), ReferencePicture(20, 30, Field(Control_Panel->EditX1),
                                      Field(Control_Panel->EditX2), Field(Control_Panel->EditY1)));
  Pan(Qt::MiddleButton, {}, {150, 130}, {100, 100}); // and back
  // The opposite move with the other button must bring back the start-up edges, apart from the
  // rounding of the texts.
  EXPECT_NEAR(Field(Control_Panel->EditX1), -300, 1e-2);
  EXPECT_NEAR(Field(Control_Panel->EditY1), -200, 1e-2);
  EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ViewCommandsTest, CtrlPInTheViewShowsTheClosedPanel) {
  // Closing only hides the panel: the same object is asked and shown again below, so it must not
  // be deleted on close.
  Control_Panel->close();
  EXPECT_FALSE(Control_Panel->isVisible());
  // With the panel closed the key must work from the view alone, which has to be active for its
  // shortcut to be matched.
  Draw3D->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
  QTest::keyClick(Draw3D, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(Control_Panel->isVisible());
}

} // namespace
