#pragma once
// Bezier patch files: plain-text sets of patches, in four layouts.
//
// Counts first (the default):
//   P                  number of patches, at least 1
//   i1,i2,...,i16      P lines: a bicubic patch's 16 control points as
//                      1-based vertex numbers, row by row
//   V                  number of vertices, at least 1
//   x,y,z[,w]          V lines; the weight w on every vertex or on none
// Vertices first: the vertex block (V, then its lines), then the patch
// block (P, then its lines). Told apart from the first by the line after
// the first count: three or four numbers are a vertex.
// Per-patch degrees: P, then for each patch a line "m n" (degrees 1 to 15,
// in u and v) and its (m + 1)(n + 1) points "x y z [w]", row by row. Told
// apart by the line after the count holding exactly two whole numbers.
// Wavefront OBJ, chosen by the ".obj" extension: see ObjFile.cpp.
//
// Fields are separated by a comma, by blanks or tabs, or both. Blank lines
// and lines whose first non-blank character is "#" are skipped; LF and
// CRLF line ends are both accepted. Coordinates follow the window fields'
// decimal grammar and must be finite; a weight must be positive. Anything
// else is an error, reported as "FILE:LINE: reason" with line numbers from
// 1, counting skipped lines.

#include "Patch.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

class EPatchFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TPatchFileLimits {
  static constexpr std::size_t MaxPatches = 100'000;
  static constexpr std::size_t MaxVertices = 2'000'000;
  static constexpr std::size_t MaxBytes = 256u << 20;
};

enum class TPatchLayout { CountsFirst, VerticesFirst, PerPatchDegrees, Obj };

// The layout of Text: OBJ by Name's extension, the others by content.
TPatchLayout PatchLayoutOf(std::string_view Text, const std::string& Name);

// Reads and checks the whole of Text; Name is the file name for messages.
// Throws EPatchFileError.
TPatchSet ParsePatchText(std::string_view Text, const std::string& Name);
// The same in a given layout.
TPatchSet ParsePatchText(std::string_view Text, const std::string& Name, TPatchLayout Layout);
// The OBJ reader (no NUL check: ParsePatchText does it).
TPatchSet ParseObjText(std::string_view Text, const std::string& Name);

// Reads the file at Path completely, then parses it. Throws
// EPatchFileError (a file that cannot be read is reported at line 1).
TPatchSet ReadPatchFile(const std::string& Path);
