#pragma once
// Bezier patch files: a plain-text set of bicubic patches.
//
//   P                  number of patches, at least 1
//   i1,i2,...,i16      P lines: a patch's 16 control points as 1-based
//                      vertex numbers, row by row
//   V                  number of vertices, at least 1
//   x,y,z              V lines
//
// Fields are separated by a comma, by blanks or tabs, or both. Blank lines
// and lines whose first non-blank character is "#" are skipped; LF and
// CRLF line ends are both accepted. Coordinates follow the window fields'
// decimal grammar and must be finite. Anything else is an error, reported
// as "FILE:LINE: reason" with line numbers from 1, counting skipped lines.

#include "ControlNet.h"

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

// Reads and checks the whole of Text; Name is the file name for messages.
// Throws EPatchFileError.
TPatchSet ParsePatchText(std::string_view Text, const std::string& Name);

// Reads the file at Path completely, then parses it. Throws
// EPatchFileError (a file that cannot be read is reported at line 1).
TPatchSet ReadPatchFile(const std::string& Path);

// The text of a patch file holding Patches, each with its own 16 vertices.
std::string WritePatchText(const TPatchSet& Patches);
