// Opening the user's patch files in the program: from the command line,
// the shortcut and a drop, and going back to the built-in surface.

#include "PanelFixture.h"
#include "PatchWriter.h"

#include "Fit.h"
#include "NumberText.h"
#include "PatchFile.h"
#include "Program.h"

#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <utility>

namespace {

// QUILLMESH_SOURCE_DIR must expand to a string literal, since it is joined with the rest of the
// path at compile time. The tests only read these two files; one of them also counts on this file
// holding 2 patches.
const QString Pillow = QStringLiteral(QUILLMESH_SOURCE_DIR "/examples/pillow.bpt");
const QString Tube = QStringLiteral(QUILLMESH_SOURCE_DIR "/examples/tube.bpt");
// The whole caption while the built-in surface is shown. With a file open, the file's name and " -
// " stand before it.
const QString Plain = QStringLiteral("Orthographical Axonometry of Parametric Surface");

// Tests open a file by command, drop or dialog, then compare the fields, the picture and the
// caption with values worked out again from the same file. Tests of a refused file keep a copy of
// the picture first and check that nothing moved. They count on the base fixture for the start-up
// state: a window from -300 to 300 with its lower edge at -200, and angles of 20 and 30.
class SurfaceFileTest : public PanelFixture {
protected:
  // What opening Path must show: the fitted window in the fields and the
  // set's picture as Start draws it with that window.
  void ExpectOpened(const QString& Path, const QString& Name) {
    // The set is read afresh and not turned, so this check fits only while the up axis is Z and
    // the angles are still 20 and 30.
    const TPatchSet Set = ReadPatchFile(Path.toStdString());
    const TFittedWindow Window = FitWindow(Set, 20, 30);
    EXPECT_EQ(Control_Panel->EditX1->text(), QString::fromStdString(Window.X1));
    EXPECT_EQ(Control_Panel->EditX2->text(), QString::fromStdString(Window.X2));
    EXPECT_EQ(Control_Panel->EditY1->text(), QString::fromStdString(Window.Y1));
    // The edges are taken from the fitted texts, so that any rounding in the texts goes into the
    // expected picture too.
    const double X1 = TextToReal(Window.X1), X2 = TextToReal(Window.X2),
                 Y1 = TextToReal(Window.Y1);
    // The top edge is not part of the fitted window: it follows from the other three edges and the
    // picture's size of 500 by 505 pixels.
    EXPECT_EQ(Control_Panel->EditY2->text(),
              QString::fromStdString(RealToFixed(WindowTop(X1, X2, Y1, 500, 505), 2, 4)));
    EXPECT_EQ(Shown(), ReferencePicture(Set, 20, 30, X1, X2, Y1));
    EXPECT_EQ(Draw3D->Caption(), Name + QStringLiteral(" - ") + Plain);
    // On a failure the caught texts are printed, which tells why the file was refused.
    EXPECT_TRUE(Boxes.Boxes.empty()) << Boxes.Texts().join(QLatin1Char('\n')).toStdString();
  }

  // Both events are sent directly and handled before sendEvent returns, so Data may live on the
  // stack and the caller can check the result at once.
  static void Drop(QWidget* Target, const QString& Path) {
    QMimeData Data;
    Data.setUrls({QUrl::fromLocalFile(Path)});
    QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &Enter);
    // Qt delivers a drop only to a widget that accepted the enter event, so the drop is not sent
    // without that. The assertion leaves this helper, not the calling test.
    ASSERT_TRUE(Enter.isAccepted());
    QDropEvent DropIt(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &DropIt);
  }

  // Finds an action by its object name, not its label. The result is null if there is none, so
  // tests check it before use where a missing action should read as a plain failure.
  static QAction* Action(const char* Name) {
    return Draw3D->findChild<QAction*>(QString::fromLatin1(Name));
  }

  TErrorBoxCatcher Boxes;
};

TEST_F(SurfaceFileTest, OpeningDrawsTheSetInItsFittedWindowAndStartKeepsIt) {
  Control_Panel->Commands().OpenSurface(Pillow);
  ExpectOpened(Pillow, QStringLiteral("pillow.bpt"));
  const QImage Opened = Shown();
  // Nothing was typed since opening, so Start must give the same picture. Going back to the
  // built-in set or to the start-up window here would change it.
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  EXPECT_EQ(Shown(), Opened); // Start loads the current surface
}

TEST_F(SurfaceFileTest, ABadFileShowsWhereItIsWrongAndChangesNothing) {
  // Draws the built-in surface first, so that the comparison below is with a real picture and not
  // with an empty view.
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  const QImage Before = Shown();
  QTemporaryDir Dir;
  const QString Bad = Dir.filePath(QStringLiteral("bad.bpt"));
  QFile File(Bad);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write("1\n1,2,3,4,5\n");
  // Closing writes out the buffered bytes; the drop reads the file by its path right after.
  File.close();
  // Through the event boundary, as a drop delivers it.
  Drop(Draw3D, Bad);
  EXPECT_EQ(Boxes.Texts(),
            QStringList{Bad + QStringLiteral(":2: a patch needs 16 vertex numbers, this line has 5.")});
  EXPECT_EQ(Shown(), Before);
  EXPECT_EQ(Control_Panel->EditX1->text(), QStringLiteral("-300"));
  EXPECT_EQ(Draw3D->Caption(), Plain);
  EXPECT_TRUE(!Document.HasFile());
}

// A set whose fitted window is fine but whose picture overflows (the
// window's top edge is beyond the double range) is refused whole.
TEST_F(SurfaceFileTest, ASetWhosePictureWouldFaultIsRefusedAndChangesNothing) {
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  const QImage Before = Shown();
  QTemporaryDir Dir;
  const QString Huge = Dir.filePath(QStringLiteral("huge.bpt"));
  TPatchSet Set(1);
  // The factors -1.5, -0.5, 0.5 and 1.5 give coordinates from -4.5e307 to 4.5e307. Their span of
  // 9e307 is still below the largest double, about 1.8e308, so the set itself can be written and
  // fitted.
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J)
      Set[0][I][J] = {(J - 1.5) * 3e307, (I - 1.5) * 3e307, 0};
  const TFittedWindow Window = FitWindow(Set, 20, 30); // no fault here
  EXPECT_LT(TextToReal(Window.X1), TextToReal(Window.X2));
  QFile File(Huge);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(QByteArray::fromStdString(WritePatchText(Set)));
  File.close();
  Drop(Draw3D, Huge);
  // The message has the path but no line number: the text of the file is well formed, and the
  // fault comes only when its picture is worked out.
  EXPECT_EQ(Boxes.Texts(), QStringList{Huge + QStringLiteral(": Floating point overflow.")});
  EXPECT_EQ(Shown(), Before);
  EXPECT_EQ(Control_Panel->EditX1->text(), QStringLiteral("-300"));
  EXPECT_EQ(Draw3D->Caption(), Plain);
  EXPECT_TRUE(!Document.HasFile());
}

TEST_F(SurfaceFileTest, DroppingOnEitherWindowOpens) {
  Drop(Control_Panel, Pillow);
  ExpectOpened(Pillow, QStringLiteral("pillow.bpt"));
  // The second drop meets a file already open, so the fields, picture and caption must all be
  // replaced by those of the new one.
  Drop(Draw3D, Tube);
  ExpectOpened(Tube, QStringLiteral("tube.bpt"));
}

TEST_F(SurfaceFileTest, CtrlOInEitherWindowAsksForAFile) {
  QAction* Open = Action("OpenSurface");
  ASSERT_NE(Open, nullptr);
  EXPECT_EQ(Open->text(), QStringLiteral("Open surface\u2026"));
  EXPECT_EQ(Open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  // Both windows hold the same action object, so one shortcut and one handler serve them both.
  EXPECT_TRUE(Control_Panel->actions().contains(Open));
  EXPECT_TRUE(Draw3D->actions().contains(Open));

  for (QWidget* Window : {static_cast<QWidget*>(Control_Panel), static_cast<QWidget*>(Draw3D)}) {
    // Each window opens a different file, so the second pass cannot succeed on what the first one
    // left behind.
    const QString Path = Window == Draw3D ? Tube : Pillow;
    Window->activateWindow();
    // Qt matches a shortcut against the active window, so the key must not be sent before the
    // window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
    // The dialog runs its own loop, in which this timer answers it.
    QTimer Answer;
    int Dialogs = 0;
    QObject::connect(&Answer, &QTimer::timeout, [&] {
      // The timer ticks every 20 ms. Until the dialog is the active modal widget the cast gives
      // null and the tick does nothing.
      if (auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        // This is the object name of the name field in Qt's own file dialog; a native dialog has
        // no such child, and the test would not get past it.
        auto* Name = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (Name == nullptr || !Name->isVisible())
          return;
        ++Dialogs;
        Name->setText(Path);
        QTest::keyClick(Name, Qt::Key_Return);
      }
    });
    Answer.start(20);
    // This call returns only after the dialog has closed, so the timer must already be running
    // when the key is sent.
    QTest::keyClick(Window, Qt::Key_O, Qt::ControlModifier);
    Answer.stop();
    EXPECT_EQ(Dialogs, 1);
    ExpectOpened(Path, QFileInfo(Path).fileName());
  }
}

TEST_F(SurfaceFileTest, TheFileDialogsTellFilesApartByNameWithoutReadingThem) {
  // Two files without an extension, one a PNG image by its first bytes:
  // a dialog that reads files to type them tells the two apart. (Such a
  // read can block for good, as on /proc/kmsg, and the program with it.)
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString Png = Folder.filePath(QStringLiteral("picture"));
  const QString Text = Folder.filePath(QStringLiteral("notes"));
  for (const auto& [Path, Bytes] : {std::pair{Png, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(56, 0)},
                                    std::pair{Text, QByteArray("a few words\n")}}) {
    QFile File(Path);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
  }
  // Checks the premise: the default provider does tell the two files apart. Without this
  // difference, equal types in the dialog would prove nothing.
  ASSERT_NE(QFileIconProvider().type(QFileInfo(Png)), QFileIconProvider().type(QFileInfo(Text)));

  for (const QKeySequence& Keys : {QKeySequence(QKeySequence::Open), QKeySequence(QKeySequence::Save)}) {
    Draw3D->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Draw3D));
    // The types the dialog's list gives the two, read in its own loop.
    QStringList Types;
    bool Looked = false;
    QTimer Answer;
    QObject::connect(&Answer, &QTimer::timeout, [&] {
      auto* Dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      // The wait below runs the event loop, so the timer can fire again inside this handler. The
      // exchange comes last, so the flag is set only once the dialog is visible, and later ticks
      // then return at once.
      if (Dialog == nullptr || !Dialog->isVisible() || std::exchange(Looked, true))
        return;
      Dialog->setNameFilter(QStringLiteral("*")); // (the save dialog hides other names)
      Dialog->setDirectory(Folder.path());
      if (const auto* Model = Dialog->findChild<QFileSystemModel*>()) {
        const auto TypeOf = [Model](const QString& Path) {
          // Column 2 of QFileSystemModel is the file type.
          return Model->index(Path, 2).data().toString();
        };
        // The model fills itself in the background, so both types are awaited. If they do not come
        // in time, Types stays empty and the size check after the dialog fails.
        if (QTest::qWaitFor([&] { return !TypeOf(Png).isEmpty() && !TypeOf(Text).isEmpty(); }))
          Types << TypeOf(Png) << TypeOf(Text);
      }
      // Reached with or without a result, since the key call outside returns only when the dialog
      // closes.
      Dialog->reject();
    });
    Answer.start(20);
    QTest::keySequence(Draw3D, Keys);
    Answer.stop();
    ASSERT_EQ(Types.size(), 2) << Keys.toString().toStdString();
    EXPECT_FALSE(Types[0].isEmpty());
    EXPECT_EQ(Types[0], Types[1]) << Keys.toString().toStdString();
  }
}

TEST_F(SurfaceFileTest, BuiltInSurfaceGoesBack) {
  Control_Panel->Commands().OpenSurface(Pillow);
  QAction* Builtin = Action("BuiltInSurface");
  ASSERT_NE(Builtin, nullptr);
  Builtin->trigger();
  EXPECT_EQ(Draw3D->Caption(), Plain);
  EXPECT_TRUE(!Document.HasFile());
  // With the start-up window: the pillow's fitted one would show it small.
  EXPECT_EQ(Control_Panel->EditX1->text(), QStringLiteral("-300"));
  EXPECT_EQ(Control_Panel->EditX2->text(), QStringLiteral("300"));
  EXPECT_EQ(Control_Panel->EditY1->text(), QStringLiteral("-200"));
  EXPECT_EQ(Shown(), ReferencePicture(20, 30));
}

} // namespace

namespace {

// The picture of Set turned to Up, in its fitted window, as Start draws it.
QImage TurnedPicture(TPatchSet Set, TUpAxis Up) {
  // Set is a copy, so the caller can pass the same set for several axes. The turn must come before
  // the fit, because the fitted window depends on the turned points.
  TurnUp(Set, Up);
  const TFittedWindow Window = FitWindow(Set, 20, 30);
  return ReferencePicture(Set, 20, 30, TextToReal(Window.X1), TextToReal(Window.X2),
                          TextToReal(Window.Y1));
}

TEST_F(SurfaceFileTest, TheUpAxisReadsTheSurfaceTurnedRefitsAndKeepsToLaterFiles) {
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  QAction* UpY = Action("UpY");
  QAction* UpX = Action("UpX");
  ASSERT_NE(UpY, nullptr);
  ASSERT_NE(UpX, nullptr);
  EXPECT_EQ(UpY->text(), QStringLiteral("Y"));
  // The built-in surface, turned.
  UpY->trigger();
  EXPECT_EQ(Shown(), TurnedPicture(BuiltInPatchSet(), TUpAxis::Y));
  EXPECT_TRUE(UpY->isChecked());
  // A file opened now is turned the same way; X turns it again from the file.
  Control_Panel->Commands().OpenSurface(Pillow);
  const TPatchSet Set = ReadPatchFile(Pillow.toStdString());
  EXPECT_EQ(Shown(), TurnedPicture(Set, TUpAxis::Y));
  UpX->trigger();
  EXPECT_EQ(Shown(), TurnedPicture(Set, TUpAxis::X));
  EXPECT_TRUE(Boxes.Boxes.empty()) << Boxes.Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SurfaceFileTest, AnUpAxisChangeWhoseFileIsGoneChangesNothing) {
  QTemporaryDir Dir;
  const QString Copy = Dir.filePath(QStringLiteral("copy.bpt"));
  // Works on a copy because the file is deleted below, and the example itself must stay.
  ASSERT_TRUE(QFile::copy(Pillow, Copy));
  Control_Panel->Commands().OpenSurface(Copy);
  const QImage Before = Shown();
  const QString X1 = Control_Panel->EditX1->text();
  // Changing the axis reads the file again, so with the file gone the change must fail as a whole.
  ASSERT_TRUE(QFile::remove(Copy));
  Action("UpY")->trigger();
  ASSERT_EQ(Boxes.Texts().size(), 1);
  // Only the start of the message is compared; what follows "cannot open" is left free.
  EXPECT_TRUE(Boxes.Texts()[0].startsWith(Copy + QStringLiteral(":1: cannot open")));
  EXPECT_EQ(Shown(), Before);
  EXPECT_EQ(Control_Panel->EditX1->text(), X1);
  // The axis too must still be the old one, or the next file would be turned although this change
  // was refused.
  EXPECT_EQ(Document.UpAxis(), TUpAxis::Z);
}

} // namespace

#include <QAccessible>

namespace {

TEST_F(SurfaceFileTest, ScreenReadersMeetThePictureAsAnImageThatNamesTheSurface) {
  QAccessible::setActive(true);
  QTest::mouseClick(Control_Panel->Start_Button, Qt::LeftButton);
  // The interface is fetched once and asked again after each change of surface, so its description
  // has to follow the current surface.
  QAccessibleInterface* Picture = QAccessible::queryAccessibleInterface(Draw3D->Image);
  ASSERT_NE(Picture, nullptr);
  EXPECT_EQ(Picture->role(), QAccessible::Graphic);
  EXPECT_TRUE(Picture->text(QAccessible::Description)
                  .startsWith(QStringLiteral("The built-in bicubic Bezier patch, wireframe, with its control net, "
                                             "viewed at a horizontal angle of 20")))
      << Picture->text(QAccessible::Description).toStdString();
  Control_Panel->Commands().OpenSurface(Pillow);
  EXPECT_TRUE(Picture->text(QAccessible::Description)
                  .startsWith(QStringLiteral("pillow.bpt, 2 Bezier patches, wireframe")))
      << Picture->text(QAccessible::Description).toStdString();
  Control_Panel->Commands().UseBuiltInSurface();
  EXPECT_TRUE(Picture->text(QAccessible::Description).startsWith(QStringLiteral("The built-in")));
  // The credit line is read once: the sign beside it is decoration.
  QAccessibleInterface* Sign = QAccessible::queryAccessibleInterface(Control_Panel->StaticText11);
  ASSERT_NE(Sign, nullptr);
  EXPECT_TRUE(Sign->state().invisible);
  EXPECT_TRUE(Sign->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Control_Panel->StaticText12)->text(QAccessible::Name),
            QStringLiteral("\u00a9 Quillmesh 2026"));
}

} // namespace
