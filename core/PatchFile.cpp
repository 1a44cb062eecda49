#include "PatchFile.h"

#include "QuotedText.h"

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

namespace {

// The data lines of a text, one at a time, with their numbers.
class TLines {
public:
  TLines(std::string_view Text, const std::string& Name) : Rest(Text), FileName(Name) {}

  // The next line that is neither blank nor a comment, without its line
  // end; false at the end of the text.
  bool Next(std::string_view& Line) {
    while (!Rest.empty()) {
      const std::size_t End = Rest.find('\n');
      std::string_view Raw = Rest.substr(0, End);
      Rest.remove_prefix(End == std::string_view::npos ? Rest.size() : End + 1);
      ++Number;
      if (!Raw.empty() && Raw.back() == '\r')
        Raw.remove_suffix(1);
      std::size_t First = 0;
      while (First < Raw.size() && (Raw[First] == ' ' || Raw[First] == '\t'))
        ++First;
      if (First == Raw.size() || Raw[First] == '#')
        continue;
      Line = Raw;
      return true;
    }
    return false;
  }

  std::size_t LineNumber() const { return Number; }

  [[noreturn]] void Fail(const std::string& Reason) const { FailAt(Number, Reason); }
  [[noreturn]] void FailAt(std::size_t Line, const std::string& Reason) const {
    throw EPatchFileError(EscapedText(FileName) + ":" + std::to_string(Line == 0 ? 1 : Line) + ": " +
                          Reason);
  }

private:
  std::string_view Rest;
  const std::string& FileName;
  std::size_t Number = 0;
};

// Splits a data line into at most Max fields (one more is reported as
// extra). Returns how many there are; throws on an empty field.
template <std::size_t Max>
std::size_t Split(std::string_view Line, std::array<std::string_view, Max + 1>& Fields,
                  const TLines& Lines) {
  auto IsBlank = [](char C) { return C == ' ' || C == '\t'; };
  std::size_t Count = 0, I = 0;
  const std::size_t N = Line.size();
  while (I < N && IsBlank(Line[I]))
    ++I;
  while (I < N) {
    const std::size_t Start = I;
    while (I < N && !IsBlank(Line[I]) && Line[I] != ',')
      ++I;
    if (I == Start)
      Lines.Fail("empty field");
    if (Count == Max + 1)
      return Count + 1; // more than enough to report
    Fields[Count++] = Line.substr(Start, I - Start);
    while (I < N && IsBlank(Line[I]))
      ++I;
    if (I < N && Line[I] == ',') {
      ++I;
      while (I < N && IsBlank(Line[I]))
        ++I;
      if (I == N)
        Lines.Fail("empty field at the end of the line");
    }
  }
  return Count;
}

// A coordinate: what ParseReal makes of the field. Most fields are plain
// numbers, which from_chars alone reads exactly as ParseReal would once the
// field starts as the grammar wants (sign, then a digit or a point: that
// rules out "inf", "nan" and the like); everything else takes the full
// way.
std::optional<double> ParseCoordinate(std::string_view Field) {
  std::size_t Start = 0;
  const bool Negative = !Field.empty() && Field[0] == '-';
  if (!Field.empty() && (Field[0] == '-' || Field[0] == '+'))
    Start = 1;
  if (Start < Field.size() && ((Field[Start] >= '0' && Field[Start] <= '9') || Field[Start] == '.')) {
    double Value = 0;
    const char* Last = Field.data() + Field.size();
    const auto [End, Error] = std::from_chars(Field.data() + Start, Last, Value);
    if (Error == std::errc() && End == Last)
      return Negative ? -Value : Value;
  }
  return ParseReal(Field);
}


// A decimal integer of digits only. Values above Limit read as Limit + 1:
// they are refused either way, and nothing is allocated for them.
bool ParseCount(std::string_view Field, std::size_t Limit, std::size_t& Value) {
  if (Field.empty() || Field.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const std::size_t Digits = Field.size() - std::min(Field.find_first_not_of('0'), Field.size());
  if (Digits > 12) {
    Value = Limit + 1;
    return true;
  }
  std::uint64_t Parsed = 0;
  std::from_chars(Field.data(), Field.data() + Field.size(), Parsed);
  Value = Parsed > Limit ? Limit + 1 : static_cast<std::size_t>(Parsed);
  return true;
}

// The next line of a section (record Index of Count), split into exactly N
// fields; Needs says what a record needs.
template <std::size_t N>
void ReadRecord(TLines& Lines, std::array<std::string_view, N + 1>& Fields, std::size_t Index,
                std::size_t Count, const char* Section, const char* Needs) {
  std::string_view Line;
  if (!Lines.Next(Line))
    Lines.Fail("the file ends after " + std::to_string(Index) + " of " + std::to_string(Count) +
               " " + Section);
  const std::size_t Found = Split<N>(Line, Fields, Lines);
  if (Found != N)
    Lines.Fail(std::string(Needs) + ", this line has " +
               (Found > N ? std::string("more") : std::to_string(Found)));
}

std::size_t ReadCount(TLines& Lines, const char* What, std::size_t Limit) {
  std::string_view Line;
  if (!Lines.Next(Line))
    Lines.Fail(std::string("the file ends before the number of ") + What);
  std::array<std::string_view, 2> Fields;
  const std::size_t Found = Split<1>(Line, Fields, Lines);
  std::size_t Count = 0;
  if (Found != 1 || !ParseCount(Fields[0], Limit, Count))
    Lines.Fail(std::string("expected the number of ") + What + ", a whole number");
  if (Count == 0)
    Lines.Fail(std::string("the number of ") + What + " must be at least 1");
  if (Count > Limit)
    Lines.Fail(std::string("more ") + What + " than the limit of " + std::to_string(Limit));
  return Count;
}

} // namespace

TPatchSet ParsePatchText(std::string_view Text, const std::string& Name) {
  // A NUL byte anywhere: not text. Reported at its line.
  if (const std::size_t Nul = Text.find('\0'); Nul != std::string_view::npos)
    throw EPatchFileError(
        EscapedText(Name) + ":" +
        std::to_string(1 + std::count(Text.begin(), Text.begin() + static_cast<long>(Nul), '\n')) +
        ": not a text file (it holds a NUL byte)");
  TLines Lines(Text, Name);
  std::string_view Line;

  // A patch line takes at least 31 bytes, a vertex line 5: no count makes
  // us reserve more than the text could hold.
  const std::size_t Patches = ReadCount(Lines, "patches", TPatchFileLimits::MaxPatches);
  std::vector<std::array<std::uint32_t, 16>> Indices;
  std::vector<std::size_t> PatchLines;
  Indices.reserve(std::min(Patches, Text.size() / 31 + 1));
  PatchLines.reserve(Indices.capacity());
  std::array<std::string_view, 17> Fields;
  for (std::size_t P = 0; P < Patches; ++P) {
    ReadRecord<16>(Lines, Fields, P, Patches, "patches", "a patch needs 16 vertex numbers");
    std::array<std::uint32_t, 16>& Patch = Indices.emplace_back();
    for (std::size_t K = 0; K < 16; ++K) {
      std::size_t Value = 0;
      if (!ParseCount(Fields[K], TPatchFileLimits::MaxVertices, Value))
        Lines.Fail(QuotedText(Fields[K]) + " is not a vertex number");
      Patch[K] = static_cast<std::uint32_t>(Value);
    }
    PatchLines.push_back(Lines.LineNumber());
  }

  const std::size_t Vertices = ReadCount(Lines, "vertices", TPatchFileLimits::MaxVertices);
  std::vector<TPoint3D> Points;
  Points.reserve(std::min(Vertices, Text.size() / 5 + 1));
  std::array<std::string_view, 4> Coordinates;
  for (std::size_t V = 0; V < Vertices; ++V) {
    ReadRecord<3>(Lines, Coordinates, V, Vertices, "vertices",
                  "a vertex needs 3 coordinates x, y, z");
    double Value[3];
    for (std::size_t K = 0; K < 3; ++K) {
      const auto Parsed = ParseCoordinate(Coordinates[K]);
      if (!Parsed)
        Lines.Fail(QuotedText(Coordinates[K]) + (IsRealText(Coordinates[K])
                                                 ? " is beyond the range of a double"
                                                 : " is not a number"));
      Value[K] = *Parsed;
    }
    Points.push_back({Value[0], Value[1], Value[2]});
  }
  if (Lines.Next(Line))
    Lines.Fail("unexpected data after the last vertex");

  TPatchSet Set(Patches);
  for (std::size_t P = 0; P < Patches; ++P)
    for (std::size_t K = 0; K < 16; ++K) {
      const std::uint32_t Index = Indices[P][K];
      if (Index == 0 || Index > Vertices)
        Lines.FailAt(PatchLines[P], "vertex number " +
                                        (Index > TPatchFileLimits::MaxVertices
                                             ? std::string("above ") +
                                                   std::to_string(TPatchFileLimits::MaxVertices)
                                             : std::to_string(Index)) +
                                        " is outside 1 to " + std::to_string(Vertices));
      Set[P][K / 4][K % 4] = Points[Index - 1];
    }
  return Set;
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

std::string WritePatchText(const TPatchSet& Patches) {
  std::string Text = std::to_string(Patches.size()) + "\n";
  for (std::size_t P = 0; P < Patches.size(); ++P)
    for (std::size_t K = 0; K < 16; ++K)
      Text += std::to_string(16 * P + K + 1) + (K == 15 ? "\n" : ",");
  Text += std::to_string(16 * Patches.size()) + "\n";
  char Number[32];
  for (const TControlNet& Net : Patches)
    for (int K = 0; K < 16; ++K) {
      const TPoint3D& C = Net[K / 4][K % 4];
      const double Values[3] = {C.x, C.y, C.z};
      for (int D = 0; D < 3; ++D) {
        // The shortest text that reads back as the same double.
        const auto End = std::to_chars(Number, Number + sizeof Number, Values[D]).ptr;
        Text.append(Number, End);
        Text += D == 2 ? "\n" : ",";
      }
    }
  return Text;
}
