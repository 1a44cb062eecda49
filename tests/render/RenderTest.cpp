// The headless renderer as a user runs it: a separate process, its files,
// its exit codes and its messages.

#include "ReferencePicture.h"
#include "RenderOptions.h"
#include "View3D.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

// What one run of the renderer leaves behind: its exit code, or -1 if it crashed, and the text of
// both its output streams.
struct TRun {
  int Code;
  QString Out, Err;
};

// Runs the renderer to its end, for at most 30 seconds, and collects the result. The tests see it
// through its exit code, its messages and its files alone.
TRun Render(const QStringList& Arguments) {
  QProcess Process;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // it must need no display
  Environment.remove(QStringLiteral("DISPLAY"));
  Process.setProcessEnvironment(Environment);
  Process.start(QStringLiteral(QUILLMESH_RENDER), Arguments);
  EXPECT_TRUE(Process.waitForFinished(30000));
  // An exit code means something after a normal exit only; -1 differs from the 0, 1 and 2 the
  // tests expect.
  return {Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1,
          QString::fromUtf8(Process.readAllStandardOutput()),
          QString::fromUtf8(Process.readAllStandardError())};
}

// The picture drawn in this process, as Start draws it.
QImage Expected(double Alfa, double Beta, double X1, double X2, double Y1) {
  // QImage counts images of different formats as unequal, so this picture and the files read back
  // are brought to one format before they are compared.
  return ReferencePicture(Alfa, Beta, X1, X2, Y1).convertToFormat(QImage::Format_RGB888);
}

// Each test gets a new fixture and with it an empty directory, which is removed at the end. The
// tests that list the directory rely on that.
class RenderTest : public ::testing::Test {
protected:
  QString File(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)); }
  QTemporaryDir Dir;
};

TEST_F(RenderTest, WritesThePictureInEachFormat) {
  // Render gets nothing but --output below, so these numbers are the renderer's defaults.
  const QImage Reference = Expected(20, 30, -300, 300, -200);
  // The three formats lose nothing, so the pixels must match exactly. The last name shows that the
  // case of the extension does not matter.
  for (const char* Name : {"picture.png", "picture.ppm", "picture.bmp", "PICTURE.PNG"}) {
    SCOPED_TRACE(Name);
    const TRun Run = Render({QStringLiteral("--output"), File(Name)});
    EXPECT_EQ(Run.Code, 0) << Run.Err.toStdString();
    const QImage Written(File(Name));
    ASSERT_EQ(Written.size(), QSize(500, 505));
    EXPECT_EQ(Written.convertToFormat(QImage::Format_RGB888), Reference);
  }
  QFile Ppm(File("picture.ppm"));
  ASSERT_TRUE(Ppm.open(QIODevice::ReadOnly));
  // The header is 3 + 8 + 4 = 15 bytes, and three bytes for each pixel follow it, with no padding
  // and nothing after them.
  EXPECT_EQ(Ppm.read(15), QByteArray("P6\n500 505\n255\n"));
  EXPECT_EQ(Ppm.size(), 15 + 500 * 505 * 3);
}

TEST_F(RenderTest, OptionsChangeThePicture) {
  // Mixes both ways to give a value, "--alfa=135" and "--beta 60", with a negative fraction and an
  // exponent: 3e2 is 300.
  const TRun Run = Render({QStringLiteral("--alfa=135"), QStringLiteral("--beta"),
                           QStringLiteral("60"), QStringLiteral("--x1=-250.5"),
                           QStringLiteral("--x2"), QStringLiteral("3e2"), QStringLiteral("--y1"),
                           QStringLiteral("-180"), QStringLiteral("--output"), File("a.png")});
  ASSERT_EQ(Run.Code, 0) << Run.Err.toStdString();
  EXPECT_EQ(QImage(File("a.png")).convertToFormat(QImage::Format_RGB888),
            Expected(135, 60, -250.5, 300, -180));
  // Without this the test could pass with the options ignored, if both settings happened to draw
  // the same picture.
  EXPECT_NE(Expected(135, 60, -250.5, 300, -180), Expected(20, 30, -300, 300, -200));
}

TEST_F(RenderTest, FaultIsReportedAndNoFileWritten) {
  // An --x1 of 300 meets the default right edge of 300, so the window has no width. From -1e308 to
  // 1e308 the width would be 2e308, more than a double can hold.
  const std::pair<QStringList, const char*> Cases[] = {
      {{QStringLiteral("--alfa"), QStringLiteral("0")}, "Floating point division by zero.\n"},
      {{QStringLiteral("--x1"), QStringLiteral("300")}, "Floating point division by zero.\n"},
      {{QStringLiteral("--x1"), QStringLiteral("-1e-300"), QStringLiteral("--x2"),
        QStringLiteral("1e-300"), QStringLiteral("--y1"), QStringLiteral("0")},
       "Invalid floating point operation.\n"},
      {{QStringLiteral("--x1"), QStringLiteral("-1e308"), QStringLiteral("--x2"),
        QStringLiteral("1e308")},
       "Floating point overflow.\n"},
  };
  for (const auto& [Arguments, Message] : Cases) {
    SCOPED_TRACE(Message);
    const TRun Run = Render(Arguments + QStringList{QStringLiteral("--output"), File("f.png")});
    EXPECT_EQ(Run.Code, 1);
    // The message stands alone, without a program name; a fault in a picture read from a file has
    // the file's name in front.
    EXPECT_EQ(Run.Err, QString::fromLatin1(Message));
    EXPECT_FALSE(QFile::exists(File("f.png")));
  }
}

TEST_F(RenderTest, UsageErrors) {
  // Besides unknown options and bad values, these cover 1e999, which is refused instead of being
  // read as infinity, a missing or empty --output, an extension that names no format, a value
  // given to a flag, and options given twice.
  const QStringList Cases[] = {
      {QStringLiteral("--zoom"), QStringLiteral("2"), QStringLiteral("--output"), File("u.png")},
      {QStringLiteral("--alfa"), QStringLiteral("abc"), QStringLiteral("--output"), File("u.png")},
      {QStringLiteral("--alfa"), QStringLiteral("1e999"), QStringLiteral("--output"),
       File("u.png")},
      {QStringLiteral("--alfa"), QStringLiteral("20")},
      {QStringLiteral("--output"), File("u.jpg")},
      {QStringLiteral("--output")},
      {QStringLiteral("--style"), QStringLiteral("solid"), QStringLiteral("--output"), File("u.png")},
      {QStringLiteral("--no-net=yes"), QStringLiteral("--output"), File("u.png")},
      {QStringLiteral("--net"), QString(), QStringLiteral("--output"), File("u.png")},
      {QStringLiteral("--output"), QString()},
      {QStringLiteral("--alfa=1"), QStringLiteral("--alfa"), QStringLiteral("2"), QStringLiteral("--output"), File("u.png")},
      {QStringLiteral("--output"), File("u.png"), QStringLiteral("--output"), File("v.png")},
  };
  for (const QStringList& Arguments : Cases) {
    SCOPED_TRACE(Arguments.join(QLatin1Char(' ')).toStdString());
    const TRun Run = Render(Arguments);
    // Code 2 is for a command line that cannot be used; a fault while drawing, or a file that
    // cannot be read or written, gives 1.
    EXPECT_EQ(Run.Code, 2);
    // Exactly one line, whatever the arguments held.
    EXPECT_EQ(Run.Err.count(QLatin1Char('\n')), 1) << Run.Err.toStdString();
    EXPECT_TRUE(Run.Err.startsWith(QStringLiteral("quillmesh-render: ")));
    EXPECT_TRUE(Run.Out.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(File("u.png")));
}

TEST_F(RenderTest, UsageErrorsNameTheOption) {
  // Near 1e16 neighbouring doubles lie 2 apart, so adding 1e-10 changes nothing. In the last case
  // the escape byte comes back as the four visible characters \x1b.
  const std::pair<QStringList, const char*> Cases[] = {
      {{QStringLiteral("--net"), QString(), QStringLiteral("--output"), File("u.png")},
       "option '--net' needs a value, not an empty text"},
      {{QStringLiteral("--beta"), QStringLiteral("5"), QStringLiteral("--beta=6"), QStringLiteral("--output"), File("u.png")},
       "option '--beta' given twice"},
      {{QStringLiteral("--no-net=1"), QStringLiteral("--output"), File("u.png")},
       "option '--no-net' takes no value"},
      // Frames are counted, not made: a step too small to change the angle
      // is refused at once instead of filling the memory.
      {{QStringLiteral("--alfa"), QStringLiteral("1e16:1e16:1e-10"), QStringLiteral("--output"), File("f%d.png")},
       "option '--alfa': STEP 1e-10 is too small to change the angle"},
      // Outside text cannot reach the terminal as control characters.
      {{QStringLiteral("--alfa"), QStringLiteral("\x1b[2J"), QStringLiteral("--output"), File("u.png")},
       "option '--alfa' needs a number, not '\\x1b[2J'"}};
  for (const auto& [Arguments, Message] : Cases) {
    const TRun Run = Render(Arguments);
    EXPECT_EQ(Run.Code, 2);
    EXPECT_EQ(Run.Err, QStringLiteral("quillmesh-render: %1 (try --help)\n").arg(QString::fromLatin1(Message)));
  }
}

TEST_F(RenderTest, HelpPrintsTheUsage) {
  // Help works without --output, which a drawing run cannot do without.
  const TRun Run = Render({QStringLiteral("--help")});
  EXPECT_EQ(Run.Code, 0);
  EXPECT_TRUE(Run.Out.startsWith(QStringLiteral("usage: quillmesh-render")));
  // The ranges, and which angle is which.
  EXPECT_TRUE(Run.Out.contains(QStringLiteral("--alfa DEG  the horizontal angle")));
  EXPECT_TRUE(Run.Out.contains(QStringLiteral("0 < DEG < 360")));
  EXPECT_TRUE(Run.Out.contains(QStringLiteral("--beta DEG  the vertical angle")));
  EXPECT_TRUE(Run.Out.contains(QStringLiteral("0 < DEG < 90")));
  EXPECT_TRUE(Run.Out.contains(QStringLiteral("left < right")));
}

// Angles and edges outside the usual ranges draw what the panel draws for
// them, and a line on stderr says which picture that is.
TEST_F(RenderTest, UnusualAnglesAndEdgesDrawAsThePanelDoesAndSaySo) {
  const TRun Angle = Render({QStringLiteral("--alfa"), QStringLiteral("-20"), QStringLiteral("--output"),
                             File("n.png")});
  ASSERT_EQ(Angle.Code, 0) << Angle.Err.toStdString();
  EXPECT_EQ(Angle.Err, QStringLiteral("quillmesh-render: --alfa -20 --beta 30 is outside 0 < alfa < 360, "
                                      "0 < beta < 90: it draws as --alfa 20 --beta 30\n"));
  EXPECT_EQ(QImage(File("n.png")).convertToFormat(QImage::Format_RGB888), Expected(-20, 30, -300, 300, -200));
  // The given angle and the one the note names draw the same picture, so the note tells the truth
  // here.
  EXPECT_EQ(Expected(-20, 30, -300, 300, -200), Expected(20, 30, -300, 300, -200));

  const TRun Edges = Render({QStringLiteral("--x1"), QStringLiteral("300"), QStringLiteral("--x2"),
                             QStringLiteral("-300"), QStringLiteral("--output"), File("m.png")});
  ASSERT_EQ(Edges.Code, 0) << Edges.Err.toStdString();
  // The width is -300 - 300 = -600. On 500 by 505 pixels the height is then -600 * 505 / 500 =
  // -606, which puts the other edge at -200 - 606 = -806.
  EXPECT_EQ(Edges.Err, QStringLiteral("quillmesh-render: --x1 300 is right of --x2 -300: the picture is "
                                      "drawn turned half round, its window reaching down from --y1 "
                                      "-200 to -806\n"));
  EXPECT_EQ(QImage(File("m.png")).convertToFormat(QImage::Format_RGB888), Expected(20, 30, 300, -300, -200));

  // In range, nothing is said.
  const TRun Usual = Render({QStringLiteral("--alfa"), QStringLiteral("359"), QStringLiteral("--beta"),
                             QStringLiteral("89"), QStringLiteral("--output"), File("u.png")});
  EXPECT_EQ(Usual.Code, 0);
  EXPECT_EQ(Usual.Err, QString());
}

// What a note claims is true: the named angles give the same axis images
// (half a turn round for "upside down").
TEST(RenderNotes, TheNamedAnglesDrawTheSamePicture) {
  // The cases take alfa below 0, above 360 and more than two turns round, and beta below 0, past
  // 90 and past a full turn, alone and together.
  const std::pair<double, double> Cases[] = {{-20, 30}, {-200, 45}, {380, 30}, {730, 60},  {20, -30},
                                             {200, 100}, {45, 150}, {300, 250}, {-350, 400}, {100, 95}};
  for (const auto& [Alfa, Beta] : Cases) {
    const auto Note = AngleNote(Alfa, Beta);
    ASSERT_TRUE(Note) << Alfa << " " << Beta;
    double A = 0, B = 0;
    // Stays empty when the note names no turn, since sscanf then fills just the two angles. %31s
    // leaves one of the 32 bytes for the closing zero.
    char Turned[32] = {};
    const auto At = Note->find("draws as");
    ASSERT_GE(std::sscanf(Note->c_str() + At, "draws as --alfa %lf --beta %lf %31s", &A, &B, Turned), 2)
        << *Note;
    EXPECT_TRUE(A > 0 && A < 360 && B > 0 && B < 90) << *Note;
    TView3D Given, Named;
    Given.SetAxonometry(Alfa, Beta);
    Named.SetAxonometry(A, B);
    // Half a turn in the picture plane negates both coordinates of an axis image, so one sign
    // serves for all the comparisons.
    const double Sign = std::string(Turned) == "turned" ? -1 : 1;
    EXPECT_NEAR(Given.AxisX.first, Sign * Named.AxisX.first, 1e-9) << *Note;
    EXPECT_NEAR(Given.AxisX.second, Sign * Named.AxisX.second, 1e-9) << *Note;
    EXPECT_NEAR(Given.AxisY.first, Sign * Named.AxisY.first, 1e-9) << *Note;
    EXPECT_NEAR(Given.AxisY.second, Sign * Named.AxisY.second, 1e-9) << *Note;
    EXPECT_NEAR(Given.AxisZ.second, Sign * Named.AxisZ.second, 1e-9) << *Note;
  }
  EXPECT_FALSE(AngleNote(20, 30));
  EXPECT_FALSE(AngleNote(0, 30)); // faults, and says so itself
  // A view on the edge of the ranges is described, not named as options
  // that would fault.
  EXPECT_EQ(AngleNote(360, 30), "--alfa 360 --beta 30 is outside 0 < alfa < 360, 0 < beta < 90: it "
                                "draws the view of alfa 0 and beta 30, on the edge of those ranges");
  // Edges in the usual order need no note. Equal edges get none either: the picture itself faults
  // on them, as the --x1 300 case above shows.
  EXPECT_FALSE(EdgeNote(-300, 300, -200));
  EXPECT_FALSE(EdgeNote(300, 300, -200));
  // Where the top edge itself faults (the picture then says so), the note
  // leaves out the window.
  EXPECT_EQ(EdgeNote(1e308, -1e308, 0),
            "--x1 1e+308 is right of --x2 -1e+308: the picture is drawn turned half round");
}

} // namespace

namespace {

TEST_F(RenderTest, StylesAndTheNetOptionReachEveryFormat) {
  // The reference pictures are drawn from this set, while the renderer gets no --net and so has to
  // use the same patches by itself.
  const TPatchSet Builtin = BuiltInPatchSet();
  for (const auto& [Name, Options] :
       {std::pair{"hidden", TPictureOptions{TPictureStyle::Hidden, true}},
        std::pair{"shaded", TPictureOptions{TPictureStyle::Shaded, false}},
        std::pair{"wire", TPictureOptions{TPictureStyle::Wire, false}}}) {
    SCOPED_TRACE(Name);
    QStringList Arguments = {QStringLiteral("--style"), QString::fromLatin1(Name)};
    // The net is on by default, so an argument is needed just to turn it off.
    if (!Options.Net)
      Arguments << QStringLiteral("--no-net");
    for (const char* Output : {"s.png", "s.svg", "s.pdf"}) {
      const TRun Run = Render(Arguments + QStringList{QStringLiteral("--output"), File(Output)});
      ASSERT_EQ(Run.Code, 0) << Run.Err.toStdString();
    }
    // The raster is compared pixel by pixel; the vector files are checked below by their content
    // and by outside tools.
    EXPECT_EQ(QImage(File("s.png")).convertToFormat(QImage::Format_RGB888),
              ReferencePicture(Builtin, 20, 30, -300, 300, -200, Options)
                  .convertToFormat(QImage::Format_RGB888));
    QFile Svg(File("s.svg"));
    ASSERT_TRUE(Svg.open(QIODevice::ReadOnly));
    const QByteArray Text = Svg.readAll();
    // The lit surface goes in as a lossless image; the lines stay lines.
    EXPECT_EQ(Text.contains("<image"), Options.Style == TPictureStyle::Shaded);
    // #c80000 is red 200, the colour of net rows, so it must go when the net is turned off. Black
    // strokes belong to the hidden and shaded styles and are absent from the wire style.
    EXPECT_EQ(Text.contains("stroke=\"#c80000\""), Options.Net);
    EXPECT_EQ(Text.contains("stroke=\"#000000\""), Options.Style != TPictureStyle::Wire);
    // xmllint and qpdf must be installed: if one cannot start, waitForFinished returns false and
    // the test fails. With --noout, xmllint prints no document and just tells whether the XML is
    // well formed.
    QProcess Lint;
    Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File("s.svg")});
    ASSERT_TRUE(Lint.waitForFinished(30000));
    EXPECT_EQ(Lint.exitCode(), 0);
    QProcess Check;
    Check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), File("s.pdf")});
    ASSERT_TRUE(Check.waitForFinished(30000));
    EXPECT_EQ(Check.exitCode(), 0) << Check.readAllStandardOutput().toStdString();
  }
}

TEST_F(RenderTest, VectorFilesAreWellFormedAndFaultAsRastersDo) {
  for (const char* Name : {"v.svg", "v.pdf"}) {
    SCOPED_TRACE(Name);
    const TRun Run = Render({QStringLiteral("--output"), File(Name)});
    EXPECT_EQ(Run.Code, 0) << Run.Err.toStdString();
    // A vector picture faults with the same message and exit code as a raster one, and leaves no
    // partly written file.
    const TRun Fault = Render({QStringLiteral("--alfa"), QStringLiteral("0"),
                               QStringLiteral("--output"), File("fault.svg")});
    EXPECT_EQ(Fault.Code, 1);
    EXPECT_EQ(Fault.Err, QStringLiteral("Floating point division by zero.\n"));
    EXPECT_FALSE(QFile::exists(File("fault.svg")));
  }
  QProcess Lint;
  Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File("v.svg")});
  ASSERT_TRUE(Lint.waitForFinished(30000));
  EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();
  QProcess Check;
  Check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), File("v.pdf")});
  ASSERT_TRUE(Check.waitForFinished(30000));
  EXPECT_EQ(Check.exitCode(), 0) << Check.readAllStandardOutput().toStdString();
}

TEST_F(RenderTest, SweepsWriteNumberedFramesBetaOutside) {
  // Three values of alfa times two of beta make 6 frames. %02d becomes the frame number in two
  // digits and %% a plain percent sign, so the first file is f00-%.ppm.
  const TRun Run = Render({QStringLiteral("--alfa"), QStringLiteral("10:20:5"),
                           QStringLiteral("--beta=40:30:-10"), QStringLiteral("--output"),
                           File("f%02d-%%.ppm")});
  ASSERT_EQ(Run.Code, 0) << Run.Err.toStdString();
  // The expected order: alfa runs through its whole range before beta takes its next step.
  const std::pair<double, double> Angles[] = {{10, 40}, {15, 40}, {20, 40},
                                              {10, 30}, {15, 30}, {20, 30}};
  for (int K = 0; K < 6; ++K) {
    const QString Name = File(QStringLiteral("f%1-%.ppm").arg(K, 2, 10, QLatin1Char('0')).toLatin1());
    EXPECT_EQ(QImage(Name).convertToFormat(QImage::Format_RGB888),
              Expected(Angles[K].first, Angles[K].second, -300, 300, -200))
        << Name.toStdString();
  }
  // Frames 00 to 05 are all there are; a step past the end of either range would show as a
  // seventh.
  EXPECT_FALSE(QFile::exists(File("f06-%.ppm")));
}

TEST_F(RenderTest, AFaultingFrameStopsTheSequenceAndKeepsTheFramesBefore) {
  // The angles are 10, 5, 0, -5 and -10. Frames count from 0, so the fault at alfa 0 is frame 2,
  // and the two angles after it are not drawn although they would work.
  const TRun Run = Render({QStringLiteral("--alfa"), QStringLiteral("10:-10:-5"),
                           QStringLiteral("--output"), File("g%d.png")});
  EXPECT_EQ(Run.Code, 1);
  EXPECT_EQ(Run.Err, QStringLiteral("frame 2 (alfa 0, beta 30): Floating point division by zero.\n"));
  EXPECT_EQ(QImage(File("g0.png")).convertToFormat(QImage::Format_RGB888),
            Expected(10, 30, -300, 300, -200));
  EXPECT_EQ(QImage(File("g1.png")).convertToFormat(QImage::Format_RGB888),
            Expected(5, 30, -300, 300, -200));
  // Hidden files are listed too, so a temporary file left by the faulting frame would be found.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{QStringLiteral("g0.png"), QStringLiteral("g1.png")}));
}

TEST_F(RenderTest, SweepUsageErrors) {
  // In order: a step of zero, a step that leads away from the end, a missing step, a name without
  // a frame number, one with two, one with the wrong conversion, and a sweep of a thousand million
  // and one frames, which is over the limit.
  const QStringList Cases[] = {
      {QStringLiteral("--alfa"), QStringLiteral("1:10:0"), QStringLiteral("--output"), File("s%d.png")},
      {QStringLiteral("--alfa"), QStringLiteral("1:10:-1"), QStringLiteral("--output"), File("s%d.png")},
      {QStringLiteral("--beta"), QStringLiteral("1:10"), QStringLiteral("--output"), File("s%d.png")},
      {QStringLiteral("--alfa"), QStringLiteral("1:10:1"), QStringLiteral("--output"), File("s.png")},
      {QStringLiteral("--alfa"), QStringLiteral("1:10:1"), QStringLiteral("--output"), File("s%d%d.png")},
      {QStringLiteral("--alfa"), QStringLiteral("1:10:1"), QStringLiteral("--output"), File("s%s.png")},
      {QStringLiteral("--alfa"), QStringLiteral("0:1e9:1"), QStringLiteral("--output"), File("s%d.png")},
  };
  for (const QStringList& Arguments : Cases) {
    SCOPED_TRACE(Arguments.join(QLatin1Char(' ')).toStdString());
    const TRun Run = Render(Arguments);
    EXPECT_EQ(Run.Code, 2) << Run.Err.toStdString();
    EXPECT_EQ(Run.Err.count(QLatin1Char('\n')), 1) << Run.Err.toStdString();
  }
  // All of these are refused before the first frame, so the directory is still empty, hidden files
  // included.
  EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RenderTest, AnUnwritableFileIsAnErrorAndAnExistingFileSurvivesAFault) {
  // The directory "missing" does not exist, and the renderer reports that instead of creating it.
  const TRun Run = Render({QStringLiteral("--output"), File("missing/x.png")});
  EXPECT_EQ(Run.Code, 1);
  EXPECT_TRUE(Run.Err.startsWith(QStringLiteral("quillmesh-render: cannot write '")))
      << Run.Err.toStdString();
  ASSERT_EQ(Render({QStringLiteral("--output"), File("keep.png")}).Code, 0);
  // Loaded into memory now, so it can be compared after the second run has had its chance to spoil
  // the file.
  const QImage Before(File("keep.png"));
  EXPECT_EQ(Render({QStringLiteral("--alfa=0"), QStringLiteral("--output"), File("keep.png")}).Code, 1);
  EXPECT_EQ(QImage(File("keep.png")), Before);
}

} // namespace

namespace {

TEST_F(RenderTest, TheUpAxisTurnsTheModelAsTurningItByHandDoes) {
  // A 3 x 2 patch lies with its up along y in one file, and is turned by hand
  // (y up becomes z up: (x, y, z) -> (x, -z, y)) in the other.
  std::string Lying = "1\n3 2\n", Turned = "1\n3 2\n";
  for (int K = 0; K < 12; ++K) {
    // The heights jump about, so that a wrong axis or sign changes the picture. For K = 4 the
    // point is (0, -25, 30), and turned by hand it is (0, -30, -25).
    const double X = 40.0 * (K % 3) - 40, Y = 50.0 * (K / 3) - 75, Z = 30.0 * ((K * 7) % 5) - 60;
    Lying += std::to_string(X) + " " + std::to_string(Y) + " " + std::to_string(Z) + "\n";
    Turned += std::to_string(X) + " " + std::to_string(-Z) + " " + std::to_string(Y) + "\n";
  }
  for (const auto& [Name, Text] : {std::pair{"lying.bpt", Lying}, std::pair{"turned.bpt", Turned}}) {
    QFile Out(File(Name));
    ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
    Out.write(Text.data(), static_cast<qint64>(Text.size()));
  }
  for (const char* Style : {"wire", "shaded"}) {
    // With --fit the window follows the model, so both runs must also agree on the size and place
    // of the turned points.
    const QStringList Common = {QStringLiteral("--fit"), QStringLiteral("--style"), QString::fromLatin1(Style)};
    const TRun Up = Render(Common + QStringList{QStringLiteral("--up"), QStringLiteral("y"), QStringLiteral("--net"),
                                                File("lying.bpt"), QStringLiteral("--output"), File("up.png")});
    ASSERT_EQ(Up.Code, 0) << Up.Err.toStdString();
    const TRun Hand = Render(Common + QStringList{QStringLiteral("--net"), File("turned.bpt"),
                                                  QStringLiteral("--output"), File("hand.png")});
    ASSERT_EQ(Hand.Code, 0) << Hand.Err.toStdString();
    // The shaded style compares the lit surface as well as the lines, so a mirrored model could
    // not pass as a turned one so easily.
    EXPECT_EQ(QImage(File("up.png")), QImage(File("hand.png"))) << Style;
  }
  const TRun Bad = Render({QStringLiteral("--up"), QStringLiteral("w"), QStringLiteral("--output"), File("u.png")});
  EXPECT_EQ(Bad.Code, 2);
  EXPECT_EQ(Bad.Err, QStringLiteral("quillmesh-render: option '--up' needs x, y or z, not 'w' (try --help)\n"));
}

// A valid file whose picture faults (its points project beyond the double
// range) is named with the fault, and nothing is written.
TEST_F(RenderTest, AFileWhosePictureFaultsIsNamed) {
  QFile Huge(File("huge.bpt"));
  ASSERT_TRUE(Huge.open(QIODevice::WriteOnly));
  Huge.write("1\n3 3\n");
  // Degrees 3 and 3 take 4 * 4 = 16 points. All of them are finite, so the reader accepts the file
  // and the fault comes later, in the picture.
  for (int K = 0; K < 16; ++K)
    Huge.write("1e300 -1e300 1e300\n");
  // Closing writes out what is still buffered; the renderer is another process and sees just what
  // has reached the file.
  Huge.close();
  const TRun Run = Render({QStringLiteral("--net"), File("huge.bpt"), QStringLiteral("--output"), File("h.png")});
  EXPECT_EQ(Run.Code, 1);
  EXPECT_TRUE(Run.Err.startsWith(File("huge.bpt") + QStringLiteral(": "))) << Run.Err.toStdString();
  // Either the invalid operation or the overflow may come first, so both endings are accepted.
  EXPECT_TRUE(Run.Err.endsWith(QStringLiteral(" floating point operation.\n")) ||
              Run.Err.endsWith(QStringLiteral("overflow.\n")))
      << Run.Err.toStdString();
  EXPECT_FALSE(QFile::exists(File("h.png")));
}

TEST_F(RenderTest, AnObjFileIsReadByItsExtensionAndItsErrorsNameTheLine) {
  QFile Obj(File("quad.obj"));
  ASSERT_TRUE(Obj.open(QIODevice::WriteOnly));
  // Degrees 1 and 1 take 2 * 2 = 4 points. After the two parameter ranges, 0 to 1 each, surf lists
  // the vertices by number, counted from 1.
  Obj.write("v -100 -100 0\nv 100 -100 50\nv -100 100 50\nv 100 100 0\n"
            "cstype bezier\ndeg 1 1\nsurf 0 1 0 1 1 2 3 4\nend\n");
  Obj.close();
  const TRun Good = Render({QStringLiteral("--net"), File("quad.obj"), QStringLiteral("--output"), File("q.png")});
  EXPECT_EQ(Good.Code, 0) << Good.Err.toStdString();
  QFile Bad(File("bad.obj"));
  ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
  // The unsupported type stands on the second line, which is where the :2: in the expected message
  // comes from.
  Bad.write("v 0 0 0\ncstype bspline\n");
  Bad.close();
  const TRun Refused = Render({QStringLiteral("--net"), File("bad.obj"), QStringLiteral("--output"), File("b.png")});
  // The command line is in order and the content of the file is not, so the code is 1 and the
  // message starts with the file instead of the program.
  EXPECT_EQ(Refused.Code, 1);
  EXPECT_EQ(Refused.Err, File("bad.obj") + QStringLiteral(":2: the free-form type 'bspline' is not supported, "
                                                          "only bezier and rat bezier\n"));
  EXPECT_FALSE(QFile::exists(File("b.png")));
}

} // namespace
