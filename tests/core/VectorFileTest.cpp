#include "PictureFile.h"
#include "PatchDefinition.h"

#include "NumberText.h"
#include "PictureRecording.h"

#include "Bezier.h"
#include "FaultOf.h"
#include "FloatError.h"
#include "ViewFixture.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <regex>
#include <string>
#include <zlib.h>

namespace {

class VectorFileTest : public ViewFixture {
protected:
  VectorFileTest() {
    View.Sink = &Recording;
    StartPicture(View, {}, Net);
    View.Sink = nullptr;
  }
  TPatchSet Net = BuiltInPatchSet();
  TPictureRecording Recording;

  std::string FileText(TImageFormat Format) {
    TStringOutput Out;
    WriteVectorPicture(View, {}, Net, Out, Format);
    return Out.Bytes;
  }
};

// The lines are those of the definition: the four rows of the net in red
// and its four columns in green, 2 wide, then 21 curves of constant u and
// 21 of constant v in blue, 1 wide, each point the unrounded plane point.
TEST_F(VectorFileTest, TheRecordingIsThePicturesPolylinesInDrawingOrder) {
  const auto& Lines = Recording.Lines;
  ASSERT_EQ(Lines.size(), 8u + 42u);
  for (std::size_t L = 0; L < 8; ++L) {
    const bool Row = L < 4;
    EXPECT_EQ(Lines[L].Width, 2);
    EXPECT_EQ((std::array{Lines[L].R, Lines[L].G, Lines[L].B}),
              Row ? (std::array<std::uint8_t, 3>{200, 0, 0}) : (std::array<std::uint8_t, 3>{0, 180, 0}));
    ASSERT_EQ(Lines[L].Points.size(), 4u);
    for (int K = 0; K < 4; ++K) {
      const int I = Row ? static_cast<int>(L) : K, J = Row ? K : static_cast<int>(L) - 4;
      const TPair Expected = View.ToPlane(Net[0][I][J]);
      EXPECT_EQ(Lines[L].Points[K], Expected) << L << " " << K;
    }
  }
  for (std::size_t C = 0; C < 42; ++C) {
    const TRecordedLine& Line = Lines[8 + C];
    EXPECT_EQ(Line.Width, 1);
    EXPECT_EQ((std::array{Line.R, Line.G, Line.B}), (std::array<std::uint8_t, 3>{0, 0, 200}));
    ASSERT_EQ(Line.Points.size(), 21u);
    const double Outer = static_cast<double>(C % 21) * 0.05;
    for (int K = 0; K < 21; ++K) {
      const double Inner = K * 0.05;
      TPoint3D P;
      SurfacePoint(NetOf(Net[0]), P, C < 21 ? Outer : Inner, C < 21 ? Inner : Outer);
      const TPair Expected = View.ToPlane(P);
      EXPECT_NEAR(Line.Points[K].first, Expected.first, 1e-9);
      EXPECT_NEAR(Line.Points[K].second, Expected.second, 1e-9);
      // Within half a pixel of the raster's pixel for that point.
      EXPECT_LE(std::fabs(Line.Points[K].first - View.ScreenX(View.Project(P).first)), 0.5);
      EXPECT_LE(std::fabs(Line.Points[K].second - View.ScreenY(View.Project(P).second)), 0.5);
    }
  }
}

TEST_F(VectorFileTest, SvgStrokesEachLineOnAWhitePage) {
  const std::string Svg = FileText(TImageFormat::Svg);
  EXPECT_NE(Svg.find("width=\"500px\" height=\"505px\" viewBox=\"0 0 500 505\""), std::string::npos);
  EXPECT_NE(Svg.find("fill=\"#ffffff\""), std::string::npos);
  const std::regex Polyline("<polyline stroke=\"(#[0-9a-f]{6})\" stroke-width=\"([12])\" points=\"([^\"]*)\"/>");
  std::size_t L = 0;
  for (auto It = std::sregex_iterator(Svg.begin(), Svg.end(), Polyline); It != std::sregex_iterator();
       ++It, ++L) {
    ASSERT_LT(L, Recording.Lines.size());
    const TRecordedLine& Line = Recording.Lines[L];
    EXPECT_EQ((*It)[1], L < 4 ? "#c80000" : L < 8 ? "#00b400" : "#0000c8");
    EXPECT_EQ(std::stoi((*It)[2]), Line.Width);
    // The first point, shifted to the pixel's centre, to a thousandth.
    const std::string Points = (*It)[3];
    const double X = std::stod(Points.substr(0, Points.find(',')));
    const double Y = std::stod(Points.substr(Points.find(',') + 1));
    EXPECT_NEAR(X, Line.Points[0].first + 0.5, 5e-4);
    EXPECT_NEAR(Y, Line.Points[0].second + 0.5, 5e-4);
  }
  EXPECT_EQ(L, Recording.Lines.size());
}

TEST_F(VectorFileTest, PdfIsOnePageOfThePicturesSize) {
  const std::string Pdf = FileText(TImageFormat::Pdf);
  EXPECT_EQ(Pdf.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(Pdf.find("/MediaBox [0 0 500 505]"), std::string::npos);
  EXPECT_NE(Pdf.find("/Count 1"), std::string::npos);
  // The cross-reference offsets point at their objects.
  const std::size_t Xref = std::stoul(Pdf.substr(Pdf.rfind("startxref") + 10));
  ASSERT_EQ(Pdf.compare(Xref, 4, "xref"), 0);
  const std::size_t Entries = Pdf.find('\n', Xref + 5) + 1; // after "xref\n0 6\n"
  std::size_t Offsets[6] = {};
  for (int Object = 1; Object <= 5; ++Object) {
    Offsets[Object] = std::stoul(Pdf.substr(Entries + 20 * static_cast<std::size_t>(Object), 10));
    const std::string Head = std::to_string(Object) + " 0 obj";
    EXPECT_EQ(Pdf.compare(Offsets[Object], Head.size(), Head), 0) << Object;
  }
  // The content stream's length is the number in object 5, and the stream
  // holds every line: 8 net lines and 42 curves, each stroked once.
  const std::size_t Start = Pdf.find("stream\n", Offsets[4]) + 7;
  const std::size_t Length = std::stoul(Pdf.substr(Offsets[5] + 8));
  ASSERT_EQ(Pdf.compare(Start + Length, 10, "\nendstream"), 0);
  std::string Content(1 << 20, '\0');
  uLongf Size = Content.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(Content.data()), &Size,
                       reinterpret_cast<const Bytef*>(Pdf.data() + Start), Length),
            Z_OK);
  Content.resize(Size);
  std::size_t Strokes = 0;
  for (std::size_t At = 0; (At = Content.find("S\n", At)) != std::string::npos; At += 2)
    ++Strokes;
  EXPECT_EQ(Strokes, 50u);
}

// A big picture goes out in pieces while it is drawn, not as a whole at
// the end.
TEST_F(VectorFileTest, AVectorFileIsHandedOnAsItIsDrawn) {
  struct TPieces : TByteOutput {
    std::size_t Count = 0, Largest = 0, Total = 0;
    void Write(std::string_view Bytes) override {
      ++Count;
      Largest = std::max(Largest, Bytes.size());
      Total += Bytes.size();
    }
  };
  const TPatchSet Many(200, Net[0]);
  for (const TImageFormat Format : {TImageFormat::Svg, TImageFormat::Pdf}) {
    TPieces Out;
    WriteVectorPicture(View, {}, Many, Out, Format);
    EXPECT_GT(Out.Total, 4 * Out.Largest);
    EXPECT_LE(Out.Largest, std::size_t{1} << 17);
  }
}

// The fast way of rounding to thousandths agrees with the exact decimal
// expansion everywhere, ties and huge values included.
TEST(VectorNumbers, ThousandthsAreTheCorrectlyRoundedDecimals) {
  auto Exact = [](double Value) {
    char Text[400];
    const auto End = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, 3).ptr;
    std::string Digits(Text, End);
    while (Digits.back() == '0')
      Digits.pop_back();
    if (Digits.back() == '.')
      Digits.pop_back();
    return Digits == "-0" ? std::string("0") : Digits;
  };
  std::vector<double> Values = {0, -0.0, 0.0625, -0.0625, 0.1875, 2.5e-4, 0.0005, -0.0004999,
                                1.0005, 999.9995, 123456.7895, 1e15, 1.5e16, -3e300, 5e-324};
  std::mt19937_64 Random(7);
  std::uniform_real_distribution<double> Plane(-2000, 2000);
  for (int K = 0; K < 200000; ++K) {
    Values.push_back(Plane(Random));
    // Multiples of a sixteenth: exact ties at the fourth decimal.
    Values.push_back(std::round(Plane(Random) * 16) / 16);
  }
  for (const double Value : Values) {
    std::string Ours;
    AppendThousandths(Ours, Value);
    ASSERT_EQ(Ours, Exact(Value)) << Value;
  }
}

TEST_F(ViewFixture, AVectorFileFaultsAsTheRasterDoesAndWritesNothing) {
  const std::string Path = ::testing::TempDir() + "quillmesh-fault.svg";
  std::remove(Path.c_str());
  EXPECT_EQ(FaultOf([&] { WritePictureFile(View, {-300, 300, -200, 0, 30}, BuiltInPatchSet(), Path,
                                           TImageFormat::Svg); }),
            TFloatFault::DivisionByZero);
  EXPECT_EQ(View.Sink, nullptr);
  EXPECT_EQ(std::fopen(Path.c_str(), "r"), nullptr);
}

} // namespace
