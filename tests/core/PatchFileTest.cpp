/*
 * Feeds patch files, mostly built as strings, to ParsePatchText and ReadPatchFile and checks
 * either the control points that come back or the exact text of the EPatchFileError. Messages have
 * the form name, line, reason, so the tests depend on how many lines each built text has. Round
 * trips go through WritePatchText and back, and the last test carries that on to the drawn bitmap.
 * The tests that create files or a FIFO put them in the temporary folder and remove them.
 */
#include "PatchFile.h"
#include "PatchWriter.h"

#include "ControlNet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

// One patch on vertices 1 ... 16 and the 16 vertices of a flat grid.
std::string OnePatch(const std::string& Vertices = "") {
  std::string Text = "1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n16\n";
  for (int K = 0; K < 16; ++K)
    Text += std::to_string(K % 4) + "," + std::to_string(K / 4) + ",0\n";
  return Text + Vertices;
}

TPatchSet Parse(const std::string& Text) { return ParsePatchText(Text, "f.bpt"); }

std::string ErrorOf(const std::string& Text) {
  // Other exception types pass through and fail the test; a file that is accepted yields "no
  // error", which matches no expected message.
  try {
    Parse(Text);
  } catch (const EPatchFileError& Error) {
    return Error.what();
  }
  return "no error";
}

TEST(PatchFile, MalformedFilesNameTheLineAndTheReason) {
  const std::string Header = "1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n";
  // Six characters to a vertex line: substr(6) below drops exactly one vertex and leaves fifteen.
  std::string Sixteen;
  for (int K = 0; K < 16; ++K)
    Sixteen += "0,0,0\n";
  const struct {
    const char* Name;
    // A std::string, so that a row can hold a zero byte: the NUL row gives the length 6, since
    // construction from the literal alone would stop before it.
    std::string Text;
    std::string Message;
  } Cases[] = {
      {"empty file", "", "f.bpt:1: the file ends before the number of patches"},
      {"only comments", "# nothing\n\n", "f.bpt:2: the file ends before the number of patches"},
      {"zero patches", "0\n", "f.bpt:1: the number of patches must be at least 1"},
      {"count not a number", "two\n", "f.bpt:1: expected the number of patches, a whole number"},
      {"negative count", "-1\n", "f.bpt:1: expected the number of patches, a whole number"},
      {"two counts", "1 2\n", "f.bpt:1: expected the number of patches, a whole number"},
      {"huge count", "2000000000\n", "f.bpt:1: more patches than the limit of 100000"},
      {"patch lines missing", "2\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n",
       "f.bpt:2: the file ends after 1 of 2 patches"},
      {"fifteen numbers", "1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n",
       "f.bpt:2: a patch needs 16 vertex numbers, this line has 15"},
      {"seventeen numbers", "1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,1\n",
       "f.bpt:2: a patch needs 16 vertex numbers, this line has more"},
      {"empty field", "1\n1,,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n", "f.bpt:2: empty field"},
      {"trailing comma", "1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,\n",
       "f.bpt:2: empty field at the end of the line"},
      {"vertex number not a number", "1\n1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,x\n",
       "f.bpt:2: 'x' is not a vertex number"},
      {"vertex count too small", Header + "15\n" + Sixteen.substr(6),
       "f.bpt:2: vertex number 16 is outside 1 to 15"},
      {"vertex zero", "1\n0,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n16\n" + Sixteen,
       "f.bpt:2: vertex number 0 is outside 1 to 16"},
      {"vertices missing", Header + "16\n0,0,0\n", "f.bpt:4: the file ends after 1 of 16 vertices"},
      {"two coordinates", Header + "16\n0,0\n",
       "f.bpt:4: a vertex needs 3 coordinates x, y, z (and a weight, if the vertices have "
       "weights), this line has 2"},
      {"five numbers", Header + "16\n0 0 0 1 0\n",
       "f.bpt:4: a vertex needs 3 coordinates x, y, z (and a weight, if the vertices have "
       "weights), this line has more"},
      {"zero weight", Header + "16\n0 0 0 0\n", "f.bpt:4: the weight '0' is not positive"},
      {"negative weight", Header + "16\n0 0 0 -1e-300\n", "f.bpt:4: the weight '-1e-300' is not positive"},
      {"weight on the second vertex only", Header + "16\n0 0 0\n0 0 0 2\n",
       "f.bpt:5: this vertex has a weight, the first one has none: all vertices have a weight or none"},
      {"weight missing on the second vertex", Header + "16\n0 0 0 2\n0 0 0\n",
       "f.bpt:5: this vertex has no weight, the first one has: all vertices have a weight or none"},
      {"coordinate not a number", Header + "16\n0,abc,0\n", "f.bpt:4: 'abc' is not a number"},
      {"a word after the coordinates", Header + "16\n0 0 0\n1 1 0 junk\n",
       "f.bpt:5: 'junk' is not a number"},
      {"decimal comma", Header + "16\n0;5,0,0\n", "f.bpt:4: '0;5' is not a number"},
      {"infinity", Header + "16\n0,inf,0\n", "f.bpt:4: 'inf' is not a number"},
      {"beyond the range", Header + "16\n0,1e999,0\n", "f.bpt:4: '1e999' is beyond the range of a double"},
      {"trailing data", OnePatch("1,2,3\n"), "f.bpt:20: unexpected data after the last vertex"},
      {"NUL byte", std::string("1\n1,2\0", 6), "f.bpt:2: not a text file (it holds a NUL byte)"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ErrorOf(Case.Text), Case.Message) << Case.Name;
}

TEST(PatchFile, SeparatorsCommentsAndLineEndsAreAccepted) {
  const TPatchSet Plain = Parse(OnePatch());
  // The same patch as OnePatch, with CR LF line ends, blank lines, an indented comment, and
  // commas, spaces and tabs mixed as separators. The last line has no line end.
  std::string Mixed = "# a comment\r\n  \r\n 1 \r\n";
  Mixed += "1, 2 ,3\t4,\t5 6 7 8 9 10 11 12 13 14 15 16\r\n";
  Mixed += "\t# another\r\n16\r\n";
  for (int K = 0; K < 16; ++K)
    Mixed += std::to_string(K % 4) + ".0e0 ,\t" + std::to_string(K / 4) + "   +0\r\n";
  Mixed += "\r\n# the end";
  const TPatchSet Parsed = Parse(Mixed);
  ASSERT_EQ(Parsed.size(), 1u);
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) {
      EXPECT_EQ(Parsed[0][I][J].x, Plain[0][I][J].x);
      EXPECT_EQ(Parsed[0][I][J].y, Plain[0][I][J].y);
    }
  // Vertex number k is control point [k div 4][k mod 4]: row 0 first.
  EXPECT_EQ(Plain[0][0][3].x, 3);
  EXPECT_EQ(Plain[0][3][0].y, 3);
}

TEST(PatchFile, SharedAndUnusedVerticesAndTheBuiltInNetRoundTrip) {
  const TPatchSet Builtin = BuiltInPatchSet();
  // The comparison below is exact, so the written text has to carry enough digits for each double
  // to read back unchanged.
  const TPatchSet Back = Parse(WritePatchText(Builtin));
  ASSERT_EQ(Back.size(), 1u);
  ASSERT_EQ(Back[0].Points.size(), 16u);
  for (int I = 0; I < 4; ++I)
    for (int J = 0; J < 4; ++J) {
      EXPECT_EQ(Back[0][I][J].x, Builtin[0][I][J].x);
      EXPECT_EQ(Back[0][I][J].y, Builtin[0][I][J].y);
      EXPECT_EQ(Back[0][I][J].z, Builtin[0][I][J].z);
    }
  // Two patches on one vertex, and a vertex no patch uses.
  std::string Text = "2\n";
  for (int P = 0; P < 2; ++P)
    Text += "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
  // Both patches use vertex 1 sixteen times; vertex 2 is used by none and must not be refused. 3e2
  // gives the z of 300 checked below.
  Text += "2\n1.5,-2.5,3e2\n9,9,9\n";
  const TPatchSet Shared = Parse(Text);
  ASSERT_EQ(Shared.size(), 2u);
  EXPECT_EQ(Shared[1][3][3].z, 300);
}

TEST(PatchFile, LargeSetsLoadAndFilesAreReadWhole) {
  // 10,000 patches over 1,000,000 vertices.
  std::string Text = "10000\n";
  // Patch P takes vertices 100 P + 1 to 100 P + 16, so the last one ends at 999,916 and 84 of
  // every hundred vertices stay unused.
  for (int P = 0; P < 10000; ++P) {
    for (int K = 0; K < 16; ++K)
      Text += std::to_string(P * 100 + K + 1) + (K == 15 ? "\n" : ",");
  }
  Text += "1000000\n";
  for (int V = 0; V < 1000000; ++V)
    Text += std::to_string(V % 1000) + ",1,-2.5\n";
  const TPatchSet Set = Parse(Text);
  ASSERT_EQ(Set.size(), 10000u);
  // Control point [3][3] is K = 15, vertex 999,916, written for V = 999,915: x = 915.
  EXPECT_EQ(Set[9999][3][3].x, (9999 * 100 + 15) % 1000);

  const auto Path = std::filesystem::temp_directory_path() / "quillmesh-large.bpt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read.
  std::ofstream(Path, std::ios::binary) << Text;
  EXPECT_EQ(ReadPatchFile(Path.string()).size(), 10000u);
  std::filesystem::remove(Path);
}

TEST(PatchFile, UnreadableFilesAreReportedAtLineOne) {
  EXPECT_THROW(
      {
        try {
          ReadPatchFile("/nonexistent/x.bpt");
        } catch (const EPatchFileError& Error) {
          EXPECT_STREQ(Error.what(), "/nonexistent/x.bpt:1: cannot open: No such file or directory");
          // The inner catch checks the message; rethrowing lets EXPECT_THROW see the exception as
          // well.
          throw;
        }
      },
      EPatchFileError);
  EXPECT_THROW(ReadPatchFile(std::filesystem::temp_directory_path().string()), EPatchFileError);
}

// Only regular files are read: a FIFO no one writes to, a folder or a
// device is refused at once, before any reading (which would wait, or go
// on to the size limit).
TEST(PatchFile, OnlyRegularFilesAreRead) {
  const std::filesystem::path Fifo = std::filesystem::temp_directory_path() / "quillmesh-test-fifo";
  // mkfifo fails on a path that exists, so a FIFO left by an interrupted run goes first.
  std::filesystem::remove(Fifo);
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> Cases[] = {
      {Fifo.string(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {std::filesystem::temp_directory_path().string(), "a folder, not a patch file"}};
  for (const auto& [Path, Reason] : Cases) {
    try {
      ReadPatchFile(Path);
      // ADD_FAILURE records and goes on, so the other paths are tried and the FIFO is still
      // removed.
      ADD_FAILURE() << Path << " was read";
    } catch (const EPatchFileError& Error) {
      EXPECT_EQ(std::string(Error.what()), Path + ":1: " + Reason);
    }
  }
  std::filesystem::remove(Fifo);
}

} // namespace

#include "StartPicture.h"
#include "View3D.h"

#include <algorithm>

namespace {

TEST(PatchFile, TheBuiltInNetAsAFileDrawsTheBuiltInPictureByteForByte) {
  // Both views get the same set-up and settings, so only the patch set could make the bitmaps
  // differ.
  TView3D Builtin, FromFile;
  for (TView3D* View : {&Builtin, &FromFile})
    SetUpPictureView(*View);
  StartPicture(Builtin, {}, BuiltInPatchSet());
  StartPicture(FromFile, {}, ParsePatchText(WritePatchText(BuiltInPatchSet()), "builtin.bpt"));
  EXPECT_TRUE(std::equal(Builtin.Bitmap.ScanLine(0),
                         Builtin.Bitmap.ScanLine(0) + Builtin.Bitmap.SizeInBytes(),
                         FromFile.Bitmap.ScanLine(0)));
}

} // namespace
