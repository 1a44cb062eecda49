// The Wavefront OBJ reader: the free-form Bezier surfaces of an OBJ file.
//
//   v x y z [w]               a vertex (w, default 1, weighs a rational surface)
//   cstype bezier             the surfaces that follow are polynomial
//   cstype rat bezier         ... or rational
//   deg m n                   their degrees in u and v, 1 to 15
//   surf s0 s1 t0 t1 v1 v2 …  a surface; vertex references are 1-based,
//                             negative ones count back from the last vertex
//                             so far, and of "v/vt/vn" only v is used
//   parm u p0 p1 … pk         k segments in u (likewise v; one if absent):
//                             the surface is k x l patches and has
//                             (k m + 1)(l n + 1) control points
//   end                       ends the surface
//
// Control points are listed with u varying fastest: point k is at u index
// k mod (k m + 1), v index k div (k m + 1). Each patch is drawn over its
// whole parameter range. "#" starts a comment; a line ending in "\" goes on
// on the next. Statements that do not change the surfaces' geometry
// (groups, materials, texture and normal vertices, polygons, curves) are
// skipped; other free-form types, trimming, and statements that would read
// other files or run commands are refused.

#include "PatchText.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace PatchText;

namespace {

// Logical lines: continuations joined, comments removed, split at blanks.
class TStatements {
public:
  TStatements(std::string_view Text, const std::string& Name) : Rest(Text), FileName(Name) {}

  // The next statement's words (valid until the next call); false at the
  // end of the text.
  bool Next(std::vector<std::string_view>& Words) {
    Words.clear();
    Joined.clear();
    bool Continued = false;
    while (!Rest.empty()) {
      const std::size_t End = Rest.find('\n');
      std::string_view Raw = Rest.substr(0, End);
      Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
      ++Number;
      if (!Continued)
        Start = Number;
      if (!Raw.empty() && Raw.back() == '\r')
        Raw.remove_suffix(1);
      if (const std::size_t Hash = Raw.find('#'); Hash != std::string_view::npos)
        Raw = Raw.substr(0, Hash);
      while (!Raw.empty() && (Raw.back() == ' ' || Raw.back() == '\t'))
        Raw.remove_suffix(1);
      const bool WasContinued = Continued;
      Continued = !Raw.empty() && Raw.back() == '\\';
      if (Continued)
        Raw.remove_suffix(1);
      if (!Continued && !WasContinued) {
        // The common case: one line, split where it stands in the text.
        Split(Raw, Words);
        if (!Words.empty())
          return true;
        continue;
      }
      if (!WasContinued)
        PieceStarts.clear();
      PieceStarts.push_back(Joined.size());
      Joined.append(Raw);
      Joined += ' ';
      if (Continued)
        continue;
      Joined_.swap(Joined);
      Joined.clear();
      Split(Joined_, Words);
      if (!Words.empty())
        return true;
    }
    Joined_.swap(Joined);
    Joined.clear();
    Split(Joined_, Words);
    return !Words.empty();
  }

  std::size_t Line() const { return Start; }
  std::size_t LastLine() const { return Number; }
  // The line a word of the current statement stands on: of a statement
  // continued over several lines, the one that holds it.
  std::size_t LineOf(std::string_view Word) const {
    const char* const Text = Joined_.data();
    // (Words of a statement on one line lie in the file's text instead.)
    const std::less<const char*> Before;
    if (PieceStarts.empty() || Before(Word.data(), Text) ||
        !Before(Word.data(), Text + Joined_.size()))
      return Start;
    const auto Offset = static_cast<std::size_t>(Word.data() - Text);
    const auto After = std::upper_bound(PieceStarts.begin(), PieceStarts.end(), Offset);
    return Start + static_cast<std::size_t>(After - PieceStarts.begin()) - 1;
  }

  [[noreturn]] void Fail(const std::string& Reason) const { FailAt(Start, Reason); }
  // A fault in one word, on its line.
  [[noreturn]] void FailAt(std::string_view Word, const std::string& Reason) const {
    FailAt(LineOf(Word), Reason);
  }
  [[noreturn]] void FailAt(std::size_t Line, const std::string& Reason) const {
    throw EPatchFileError(EscapedText(FileName) + ":" + std::to_string(Line == 0 ? 1 : Line) + ": " +
                          Reason);
  }

private:
  static void Split(std::string_view View, std::vector<std::string_view>& Words) {
    Words.clear();
    std::size_t I = 0;
    while (I < View.size()) {
      while (I < View.size() && (View[I] == ' ' || View[I] == '\t'))
        ++I;
      const std::size_t From = I;
      while (I < View.size() && View[I] != ' ' && View[I] != '\t')
        ++I;
      if (I > From)
        Words.push_back(View.substr(From, I - From));
    }
  }

  std::string_view Rest;
  const std::string& FileName;
  // A statement of several lines, joined; Joined_ holds the last one while
  // its words are in use.
  std::string Joined, Joined_;
  // Where each of the joined lines starts in it.
  std::vector<std::size_t> PieceStarts;
  std::size_t Number = 0, Start = 0;
};

// One surf statement until its end.
struct TSurface {
  std::size_t Line = 0;
  int DegreeU = 0, DegreeV = 0;
  bool Rational = false;
  std::size_t SegmentsU = 1, SegmentsV = 1;
  std::vector<std::uint32_t> References; // absolute, 1-based
};

bool IsOneOf(std::string_view Word, std::initializer_list<std::string_view> Words) {
  return std::find(Words.begin(), Words.end(), Word) != Words.end();
}

class TObjReader {
public:
  TObjReader(std::string_view Text, const std::string& Name) : Statements(Text, Name), Size(Text.size()) {}

  TPatchSet Read() {
    std::vector<std::string_view> Words;
    while (Statements.Next(Words))
      Statement(Words);
    if (Body == TBody::Surface)
      Statements.FailAt(Open.Line, "the surf has no end");
    if (Surfaces.empty())
      Statements.FailAt(Statements.LastLine(),
                        "no Bezier surface in the file (cstype bezier, deg and surf ... end)");
    return Assemble();
  }

private:
  enum class TBody { None, Surface, Curve };

  void Statement(const std::vector<std::string_view>& Words) {
    const std::string_view Keyword = Words[0];
    if (Keyword == "v")
      Vertex(Words);
    else if (Keyword == "cstype")
      CurveSurfaceType(Words);
    else if (Keyword == "deg")
      Degrees(Words);
    else if (Keyword == "surf")
      Surface(Words);
    else if (Keyword == "parm")
      Parameters(Words);
    else if (Keyword == "end") {
      if (Body == TBody::None)
        Statements.Fail("end without a surf");
      if (Body == TBody::Surface)
        EndSurface();
      Body = TBody::None;
    } else if (Keyword == "curv" || Keyword == "curv2") {
      OutsideBody(Keyword);
      Body = TBody::Curve;
    } else if (IsOneOf(Keyword, {"trim", "hole", "scrv", "sp"}))
      Statements.Fail("trimming ('" + std::string(Keyword) + "') is not supported");
    else if (IsOneOf(Keyword, {"bmat", "step"}))
      Statements.Fail(QuotedText(Keyword) + " belongs to a free-form type other than Bezier");
    else if (IsOneOf(Keyword, {"call", "csh"}))
      Statements.Fail(QuotedText(Keyword) + " is not supported: a patch file does not read "
                                             "other files or run commands");
    else if (!IsOneOf(Keyword, {"vt", "vn", "vp", "g", "s", "mg", "o", "bevel", "c_interp",
                                "d_interp", "lod", "usemtl", "mtllib", "maplib", "usemap",
                                "shadow_obj", "trace_obj", "ctech", "stech", "p", "l", "f", "fo",
                                "con"}))
      Statements.Fail("unknown statement " + QuotedText(Keyword));
  }

  double Number(std::string_view Word) const {
    const auto Value = ParseReal(Word);
    if (!Value)
      Statements.FailAt(Word, QuotedText(Word) + (IsRealText(Word) ? " is beyond the range of a double"
                                                                  : " is not a number"));
    return *Value;
  }

  void OutsideBody(std::string_view Keyword) const {
    if (Body == TBody::Surface)
      Statements.FailAt(Open.Line, "the surf has no end before " + QuotedText(Keyword));
    if (Body == TBody::Curve)
      Statements.Fail("the curve before this has no end");
  }

  void Vertex(const std::vector<std::string_view>& Words) {
    // x y z, x y z w, or x y z r g b (a common extension: colours).
    const std::size_t Count = Words.size() - 1;
    if (Count != 3 && Count != 4 && Count != 6)
      Statements.Fail("a vertex needs x y z or x y z w, this one has " + std::to_string(Count) +
                      " numbers");
    if (Points.size() == TPatchFileLimits::MaxVertices)
      Statements.Fail("more vertices than the limit of " +
                      std::to_string(TPatchFileLimits::MaxVertices));
    if (Points.empty())
      Points.reserve(std::min<std::size_t>(Size / 8 + 1, 1 << 16));
    Points.push_back({Number(Words[1]), Number(Words[2]), Number(Words[3])});
    Weights.push_back(Count == 4 ? Number(Words[4]) : 1.0);
    // Such a weight is wrong only in a rational surface, which names it
    // by its line.
    if (!(Weights.back() > 0))
      NotPositive.push_back({Points.size(), Statements.LineOf(Words[4])});
    if (Count == 6)
      for (std::size_t K = 4; K <= 6; ++K)
        Number(Words[K]);
  }

  void CurveSurfaceType(const std::vector<std::string_view>& Words) {
    OutsideBody(Words[0]);
    const bool Rat = Words.size() == 3 && Words[1] == "rat";
    if (Words.size() != (Rat ? 3u : 2u))
      Statements.Fail("expected cstype bezier or cstype rat bezier");
    const std::string_view Type = Words.back();
    if (IsOneOf(Type, {"bmatrix", "bspline", "cardinal", "taylor"}))
      Statements.Fail("the free-form type " + QuotedText(Type) +
                      " is not supported, only bezier and rat bezier");
    if (Type != "bezier")
      Statements.Fail("unknown free-form type " + QuotedText(Type));
    Type_ = Rat ? TType::RationalBezier : TType::Bezier;
  }

  void Degrees(const std::vector<std::string_view>& Words) {
    OutsideBody(Words[0]);
    if (Words.size() != 2 && Words.size() != 3)
      Statements.Fail("expected deg m n");
    int Degree[2] = {0, 0};
    for (std::size_t K = 1; K < Words.size(); ++K) {
      std::size_t Value = 0;
      if (!ParseCount(Words[K], TPatch::MaxDegree, Value))
        Statements.FailAt(Words[K], QuotedText(Words[K]) + " is not a degree");
      if (Value < 1 || Value > TPatch::MaxDegree)
        Statements.FailAt(Words[K], "degree " + QuotedText(Words[K]) + " is outside 1 to " +
                        std::to_string(TPatch::MaxDegree));
      Degree[K - 1] = static_cast<int>(Value);
    }
    DegreeU = Degree[0];
    DegreeV = Degree[1]; // 0: a curve's degree, no surface's
  }

  void Surface(const std::vector<std::string_view>& Words) {
    OutsideBody(Words[0]);
    if (Type_ == TType::None)
      Statements.Fail("a surf needs cstype bezier or cstype rat bezier before it");
    if (DegreeV == 0)
      Statements.Fail("a surf needs deg m n (two degrees) before it");
    if (Words.size() < 5)
      Statements.Fail("expected surf s0 s1 t0 t1 and the control points");
    for (std::size_t K = 1; K <= 4; ++K)
      Number(Words[K]);
    Open = {};
    Open.Line = Statements.Line();
    Open.DegreeU = DegreeU;
    Open.DegreeV = DegreeV;
    Open.Rational = Type_ == TType::RationalBezier;
    Open.References.reserve(Words.size() - 5);
    for (std::size_t K = 5; K < Words.size(); ++K) {
      const std::string_view Reference = Words[K].substr(0, Words[K].find('/'));
      const bool Negative = !Reference.empty() && Reference[0] == '-';
      std::size_t Value = 0;
      if (!ParseCount(Reference.substr(Negative ? 1 : 0), TPatchFileLimits::MaxVertices, Value))
        Statements.FailAt(Words[K], QuotedText(Words[K]) + " is not a vertex reference");
      if (Value == 0)
        Statements.FailAt(Words[K], "vertex reference 0: references count from 1");
      if (Negative) {
        if (Value > Points.size())
          Statements.FailAt(Words[K], "vertex reference " + QuotedText(Reference) +
                                          " goes back before the first vertex");
        Value = Points.size() + 1 - Value;
      }
      Open.References.push_back(static_cast<std::uint32_t>(Value));
    }
    References += Open.References.size();
    if (References > TPatchFileLimits::MaxVertices)
      Statements.Fail("more control points than the limit of " +
                      std::to_string(TPatchFileLimits::MaxVertices));
    Body = TBody::Surface;
  }

  void Parameters(const std::vector<std::string_view>& Words) {
    if (Body == TBody::Curve)
      return;
    if (Body != TBody::Surface)
      Statements.Fail("parm outside a surf");
    if (Words.size() < 4 || (Words[1] != "u" && Words[1] != "v"))
      Statements.Fail("expected parm u or parm v and at least two values");
    double Last = Number(Words[2]);
    for (std::size_t K = 3; K < Words.size(); ++K) {
      const double Value = Number(Words[K]);
      if (!(Value > Last))
        Statements.Fail("parameter values must increase");
      Last = Value;
    }
    (Words[1] == "u" ? Open.SegmentsU : Open.SegmentsV) = Words.size() - 3;
  }

  void EndSurface() {
    const std::size_t NeedU = Open.SegmentsU * static_cast<std::size_t>(Open.DegreeU) + 1;
    const std::size_t NeedV = Open.SegmentsV * static_cast<std::size_t>(Open.DegreeV) + 1;
    if (Open.References.size() != NeedU * NeedV)
      Statements.FailAt(Open.Line, "a surface of degree " + std::to_string(Open.DegreeU) + " x " +
                                       std::to_string(Open.DegreeV) + " in " +
                                       std::to_string(Open.SegmentsU) + " x " +
                                       std::to_string(Open.SegmentsV) + " segments needs " +
                                       std::to_string(NeedU * NeedV) +
                                       " control points, this one has " +
                                       std::to_string(Open.References.size()));
    Patches += Open.SegmentsU * Open.SegmentsV;
    if (Patches > TPatchFileLimits::MaxPatches)
      Statements.FailAt(Open.Line, "more patches than the limit of " +
                                       std::to_string(TPatchFileLimits::MaxPatches));
    Surfaces.push_back(std::move(Open));
    Open = {};
  }

  TPatchSet Assemble() const {
    TPatchSet Set;
    Set.reserve(Patches);
    for (const TSurface& S : Surfaces) {
      for (const std::uint32_t Reference : S.References) {
        if (Reference > Points.size())
          Statements.FailAt(S.Line, "vertex " + std::to_string(Reference) + " is outside 1 to " +
                                        std::to_string(Points.size()));
        if (S.Rational && !(Weights[Reference - 1] > 0))
          Statements.FailAt(
              std::lower_bound(NotPositive.begin(), NotPositive.end(),
                               std::pair<std::size_t, std::size_t>{Reference, 0})
                  ->second,
              "vertex " + std::to_string(Reference) +
                  " has a weight that is not positive, and the rational surf on line " +
                  std::to_string(S.Line) + " uses it");
      }
      const std::size_t Across = S.SegmentsU * static_cast<std::size_t>(S.DegreeU) + 1;
      for (std::size_t A = 0; A < S.SegmentsU; ++A)
        for (std::size_t B = 0; B < S.SegmentsV; ++B) {
          TPatch& Patch = Set.emplace_back();
          Patch.DegreeU = S.DegreeU;
          Patch.DegreeV = S.DegreeV;
          Patch.Points.clear();
          for (int I = 0; I <= S.DegreeU; ++I)
            for (int J = 0; J <= S.DegreeV; ++J) {
              const std::size_t U = A * static_cast<std::size_t>(S.DegreeU) + static_cast<std::size_t>(I);
              const std::size_t V = B * static_cast<std::size_t>(S.DegreeV) + static_cast<std::size_t>(J);
              const std::uint32_t Reference = S.References[V * Across + U];
              Patch.Points.push_back(Points[Reference - 1]);
              if (S.Rational)
                Patch.Weights.push_back(Weights[Reference - 1]);
            }
          Patch.DropUniformWeights();
        }
    }
    return Set;
  }

  enum class TType { None, Bezier, RationalBezier };

  TStatements Statements;
  std::size_t Size;
  std::vector<TPoint3D> Points;
  std::vector<double> Weights;
  // The vertices (numbered from 1) whose weight is not positive, and
  // their lines.
  std::vector<std::pair<std::size_t, std::size_t>> NotPositive;
  TType Type_ = TType::None;
  int DegreeU = 0, DegreeV = 0;
  TBody Body = TBody::None;
  TSurface Open;
  std::vector<TSurface> Surfaces;
  std::size_t Patches = 0, References = 0;
};

} // namespace

TPatchSet ParseObjText(std::string_view Text, const std::string& Name) {
  return TObjReader(Text, Name).Read();
}
