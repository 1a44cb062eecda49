#include "PatchFile.h"

#include "PatchText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "NumberText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

using namespace PatchText;

namespace {

// The points of a section, each "x y z" or, with a weight, "x y z w": the
// first point decides which, and every other point must follow it.
class TPointReader {
public:
  TPointReader(TLines& Source, const char* Name) : Lines(Source), Section(Name) {}

  void Read(std::size_t Index, std::size_t Count, TPoint3D& Point, double& Weight) {
    std::string_view Line;
    if (!Lines.Next(Line))
      Lines.Fail("the file ends after " + std::to_string(Index) + " of " + std::to_string(Count) +
                 " " + Section);
    const std::size_t Found = Split<4>(Line, Fields, Lines);
    if (Found != 3 && Found != 4)
      Lines.Fail(std::string("a vertex needs 3 coordinates x, y, z (and a weight, if the ") +
                 Section + " have weights), this line has " +
                 (Found > 4 ? std::string("more") : std::to_string(Found)));
    // (A field that is no number is named as such before the count of
    // fields is compared with the first vertex's.)
    double Value[4] = {0, 0, 0, 1};
    for (std::size_t K = 0; K < Found; ++K) {
      const auto Parsed = ParseReal(Fields[K]);
      if (!Parsed)
        Lines.Fail(QuotedText(Fields[K]) + (IsRealText(Fields[K]) ? " is beyond the range of a double"
                                                                  : " is not a number"));
      Value[K] = *Parsed;
    }
    if (Weighted < 0)
      Weighted = Found == 4;
    else if (Weighted != (Found == 4))
      Lines.Fail(Weighted ? "this vertex has no weight, the first one has: all vertices have a "
                            "weight or none"
                          : "this vertex has a weight, the first one has none: all vertices have "
                            "a weight or none");
    if (!(Value[3] > 0))
      Lines.Fail("the weight " + QuotedText(Fields[3]) + " is not positive");
    Point = {Value[0], Value[1], Value[2]};
    Weight = Value[3];
  }

  bool HasWeights() const { return Weighted == 1; }

private:
  TLines& Lines;
  const char* Section;
  int Weighted = -1; // not yet known
  std::array<std::string_view, 5> Fields;
};

// The vertex block of an indexed file.
struct TVertexBlock {
  std::vector<TPoint3D> Points;
  std::vector<double> Weights;
};

TVertexBlock ReadVertexBlock(TLines& Lines, std::size_t TextSize) {
  const std::size_t Vertices = ReadCount(Lines, "vertices", TPatchFileLimits::MaxVertices);
  // A vertex line takes at least 5 bytes: no count makes us reserve more
  // than the text could hold.
  TVertexBlock Block;
  Block.Points.reserve(std::min(Vertices, TextSize / 5 + 1));
  TPointReader Reader(Lines, "vertices");
  for (std::size_t V = 0; V < Vertices; ++V) {
    TPoint3D Point;
    double Weight = 1;
    Reader.Read(V, Vertices, Point, Weight);
    Block.Points.push_back(Point);
    if (Reader.HasWeights())
      Block.Weights.push_back(Weight);
  }
  return Block;
}

// The patch block of an indexed file: each patch's 16 vertex numbers and
// the line it stands on.
struct TPatchBlock {
  std::vector<std::array<std::uint32_t, 16>> Indices;
  std::vector<std::size_t> Lines;
};

TPatchBlock ReadPatchBlock(TLines& Lines, std::size_t TextSize) {
  const std::size_t Patches = ReadCount(Lines, "patches", TPatchFileLimits::MaxPatches);
  // A patch line takes at least 31 bytes.
  TPatchBlock Block;
  Block.Indices.reserve(std::min(Patches, TextSize / 31 + 1));
  Block.Lines.reserve(Block.Indices.capacity());
  std::array<std::string_view, 17> Fields;
  for (std::size_t P = 0; P < Patches; ++P) {
    ReadRecord<16>(Lines, Fields, P, Patches, "patches", "a patch needs 16 vertex numbers");
    std::array<std::uint32_t, 16>& Patch = Block.Indices.emplace_back();
    for (std::size_t K = 0; K < 16; ++K) {
      std::size_t Value = 0;
      if (!ParseCount(Fields[K], TPatchFileLimits::MaxVertices, Value))
        Lines.Fail(QuotedText(Fields[K]) + " is not a vertex number");
      Patch[K] = static_cast<std::uint32_t>(Value);
    }
    Block.Lines.push_back(Lines.LineNumber());
  }
  return Block;
}

void ExpectEnd(TLines& Lines, const char* After) {
  std::string_view Line;
  if (Lines.Next(Line))
    Lines.Fail(std::string("unexpected data after the last ") + After);
}

// The bicubic patches of an indexed file, every vertex number checked.
TPatchSet Assemble(const TPatchBlock& Patches, const TVertexBlock& Vertices, const TLines& Lines) {
  const std::size_t Count = Vertices.Points.size();
  TPatchSet Set(Patches.Indices.size());
  for (std::size_t P = 0; P < Set.size(); ++P) {
    TPatch& Patch = Set[P];
    Patch.Points.resize(16);
    if (!Vertices.Weights.empty())
      Patch.Weights.resize(16);
    for (std::size_t K = 0; K < 16; ++K) {
      const std::uint32_t Index = Patches.Indices[P][K];
      if (Index == 0 || Index > Count)
        Lines.FailAt(Patches.Lines[P], "vertex number " +
                                           (Index > TPatchFileLimits::MaxVertices
                                                ? std::string("above ") +
                                                      std::to_string(TPatchFileLimits::MaxVertices)
                                                : std::to_string(Index)) +
                                           " is outside 1 to " + std::to_string(Count));
      Patch.Points[K] = Vertices.Points[Index - 1];
      if (!Vertices.Weights.empty())
        Patch.Weights[K] = Vertices.Weights[Index - 1];
    }
    Patch.DropUniformWeights();
  }
  return Set;
}

TPatchSet ReadCountsFirst(TLines& Lines, std::size_t TextSize) {
  const TPatchBlock Patches = ReadPatchBlock(Lines, TextSize);
  const TVertexBlock Vertices = ReadVertexBlock(Lines, TextSize);
  ExpectEnd(Lines, "vertex");
  return Assemble(Patches, Vertices, Lines);
}

TPatchSet ReadVerticesFirst(TLines& Lines, std::size_t TextSize) {
  const TVertexBlock Vertices = ReadVertexBlock(Lines, TextSize);
  const TPatchBlock Patches = ReadPatchBlock(Lines, TextSize);
  ExpectEnd(Lines, "patch");
  return Assemble(Patches, Vertices, Lines);
}

TPatchSet ReadPerPatchDegrees(TLines& Lines, std::size_t TextSize) {
  const std::size_t Patches = ReadCount(Lines, "patches", TPatchFileLimits::MaxPatches);
  // A patch takes at least 24 bytes: its degrees and four points.
  TPatchSet Set;
  Set.reserve(std::min(Patches, TextSize / 24 + 1));
  std::size_t Total = 0;
  std::array<std::string_view, 3> Fields;
  for (std::size_t P = 0; P < Patches; ++P) {
    ReadRecord<2>(Lines, Fields, P, Patches, "patches", "a patch starts with its degrees m n");
    std::size_t Degree[2];
    for (int K = 0; K < 2; ++K) {
      if (!ParseCount(Fields[K], TPatch::MaxDegree, Degree[K]))
        Lines.Fail(QuotedText(Fields[K]) + " is not a degree");
      if (Degree[K] < 1 || Degree[K] > TPatch::MaxDegree)
        Lines.Fail("degree " + QuotedText(Fields[K]) + " is outside 1 to " +
                   std::to_string(TPatch::MaxDegree));
    }
    const std::size_t Count = (Degree[0] + 1) * (Degree[1] + 1);
    Total += Count;
    if (Total > TPatchFileLimits::MaxVertices)
      Lines.Fail("more control points than the limit of " +
                 std::to_string(TPatchFileLimits::MaxVertices));
    TPatch& Patch = Set.emplace_back();
    Patch.DegreeU = static_cast<int>(Degree[0]);
    Patch.DegreeV = static_cast<int>(Degree[1]);
    Patch.Points.resize(Count);
    Patch.Weights.resize(Count);
    TPointReader Reader(Lines, "control points");
    for (std::size_t K = 0; K < Count; ++K)
      Reader.Read(K, Count, Patch.Points[K], Patch.Weights[K]);
    if (!Reader.HasWeights())
      Patch.Weights.clear();
    Patch.DropUniformWeights();
  }
  ExpectEnd(Lines, "patch");
  return Set;
}

// The layout of a text that is not OBJ, from the line after its first
// count: three or four numbers are a vertex, two whole numbers a patch's
// degrees; anything else is read as the counts-first layout's patch line
// (and reported as one).
TPatchLayout DetectLayout(std::string_view Text, const std::string& Name) {
  TLines Lines(Text, Name);
  std::string_view Line;
  if (!Lines.Next(Line) || !Lines.Next(Line))
    return TPatchLayout::CountsFirst;
  std::array<std::string_view, 18> Fields;
  std::size_t Found = 0;
  try {
    Found = Split<17>(Line, Fields, Lines);
  } catch (const EPatchFileError&) {
    return TPatchLayout::CountsFirst;
  }
  std::size_t Unused = 0;
  if (Found == 3 || Found == 4)
    return TPatchLayout::VerticesFirst;
  if (Found == 2 && ParseCount(Fields[0], 99, Unused) && ParseCount(Fields[1], 99, Unused))
    return TPatchLayout::PerPatchDegrees;
  return TPatchLayout::CountsFirst;
}

bool NamesObj(const std::string& Name) {
  if (Name.size() < 4)
    return false;
  std::string Tail = Name.substr(Name.size() - 4);
  std::transform(Tail.begin(), Tail.end(), Tail.begin(),
                 [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; });
  return Tail == ".obj";
}

} // namespace

TPatchSet ParsePatchText(std::string_view Text, const std::string& Name, TPatchLayout Layout) {
  // A NUL byte anywhere: not text. Reported at its line.
  if (const std::size_t Nul = Text.find('\0'); Nul != std::string_view::npos)
    throw EPatchFileError(
        EscapedText(Name) + ":" +
        std::to_string(1 + std::count(Text.begin(), Text.begin() + static_cast<long>(Nul), '\n')) +
        ": not a text file (it holds a NUL byte)");
  if (Layout == TPatchLayout::Obj)
    return ParseObjText(Text, Name);
  TLines Lines(Text, Name);
  switch (Layout) {
  case TPatchLayout::VerticesFirst: return ReadVerticesFirst(Lines, Text.size());
  case TPatchLayout::PerPatchDegrees: return ReadPerPatchDegrees(Lines, Text.size());
  default: return ReadCountsFirst(Lines, Text.size());
  }
}

TPatchLayout PatchLayoutOf(std::string_view Text, const std::string& Name) {
  return NamesObj(Name) ? TPatchLayout::Obj : DetectLayout(Text, Name);
}

TPatchSet ParsePatchText(std::string_view Text, const std::string& Name) {
  return ParsePatchText(Text, Name, PatchLayoutOf(Text, Name));
}

TPatchSet ReadPatchFile(const std::string& Path) {
  auto Fail = [&](const std::string& Reason) -> TPatchSet {
    throw EPatchFileError(EscapedText(Path) + ":1: " + Reason);
  };
  // Opened without waiting (a FIFO would block until someone writes to
  // it) and checked to be a regular file before anything is read: a
  // folder, a FIFO or a device is refused at once.
  const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Descriptor < 0)
    return Fail(std::string("cannot open: ") + std::strerror(errno));
  struct TClose {
    int Descriptor;
    ~TClose() { ::close(Descriptor); }
  } Closer{Descriptor};
  struct stat Status {};
  if (::fstat(Descriptor, &Status) != 0)
    return Fail(std::string("cannot open: ") + std::strerror(errno));
  if (!S_ISREG(Status.st_mode))
    return Fail(S_ISDIR(Status.st_mode) ? "a folder, not a patch file" : "not a regular file");
  if (static_cast<std::uintmax_t>(Status.st_size) > TPatchFileLimits::MaxBytes)
    return Fail("larger than the limit of " + std::to_string(TPatchFileLimits::MaxBytes >> 20) +
                " MiB");
  std::string Text;
  char Buffer[1 << 16];
  for (;;) {
    const ssize_t Got = ::read(Descriptor, Buffer, sizeof Buffer);
    if (Got < 0) {
      if (errno == EINTR)
        continue;
      return Fail(std::string("cannot read: ") + std::strerror(errno));
    }
    if (Got == 0)
      break;
    if (Text.size() + static_cast<std::size_t>(Got) > TPatchFileLimits::MaxBytes)
      return Fail("larger than the limit of " +
                  std::to_string(TPatchFileLimits::MaxBytes >> 20) + " MiB");
    Text.append(Buffer, static_cast<std::size_t>(Got));
  }
  return ParsePatchText(Text, Path);
}
