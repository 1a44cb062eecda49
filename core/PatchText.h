#pragma once
// The pieces every patch-file reader shares: data lines with their numbers,
// fields, counts and coordinates, and errors as "FILE:LINE: reason".

#include "NumberText.h"
#include "PatchFile.h"
#include "QuotedText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace PatchText {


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

  // The next data line without taking it.
  bool Peek(std::string_view& Line) {
    const std::string_view SavedRest = Rest;
    const std::size_t SavedNumber = Number;
    const bool Found = Next(Line);
    Rest = SavedRest;
    Number = SavedNumber;
    return Found;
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

inline std::size_t ReadCount(TLines& Lines, const char* What, std::size_t Limit) {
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

} // namespace PatchText
