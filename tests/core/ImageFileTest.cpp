#include "AtomicFile.h"
#include "ImageFile.h"
#include "StartPicture.h"
#include "ViewFixture.h"
#include "Workers.h"

#include <png.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Decodes PNG bytes with libpng's own reader into R, G, B rows.
std::vector<std::uint8_t> DecodePng(const std::string& Bytes, int& Width, int& Height) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&Image, Bytes.data(), Bytes.size()))
    throw std::runtime_error(Image.message);
  Image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> Pixels(PNG_IMAGE_SIZE(Image));
  if (!png_image_finish_read(&Image, nullptr, Pixels.data(), 0, nullptr))
    throw std::runtime_error(Image.message);
  Width = static_cast<int>(Image.width);
  Height = static_cast<int>(Image.height);
  return Pixels;
}

// The raster's pixels as R, G, B rows.
std::vector<std::uint8_t> Rgb(const TBitmap& Raster) {
  std::vector<std::uint8_t> Pixels;
  for (int Y = 0; Y < Raster.Height(); ++Y)
    for (int X = 0; X < Raster.Width(); ++X) {
      const TRgb C = PixelAt(Raster, X, Y);
      Pixels.insert(Pixels.end(), C.begin(), C.end());
    }
  return Pixels;
}

std::string ReadFile(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), {}};
}

// PNG bytes 24-25 are the IHDR's bit depth and colour type.
std::pair<int, int> DepthAndType(const std::string& Png) { return {Png[24], Png[25]}; }

class ImageFileTest : public ViewFixture {
protected:
  ImageFileTest() { StartPicture(View, {}, BuiltInPatchSet()); }
};

TEST_F(ImageFileTest, ThePictureIsATwoBitPalettePngThatDecodesToTheRaster) {
  const std::string Png = EncodePng(View.Bitmap);
  EXPECT_EQ(DepthAndType(Png), (std::pair{2, 3})); // four colours: 2 bits, palette
  int W = 0, H = 0;
  EXPECT_EQ(DecodePng(Png, W, H), Rgb(View.Bitmap));
  EXPECT_EQ(W, 500);
  EXPECT_EQ(H, 505);

  const std::string Plain = EncodePng(View.Bitmap, TPngSettings::Plain());
  EXPECT_EQ(DepthAndType(Plain), (std::pair{8, 2})); // 24-bit RGB
  EXPECT_EQ(DecodePng(Plain, W, H), Rgb(View.Bitmap));
}

TEST(ImageFile, PaletteDepthFollowsTheColourCountAndManyColoursStayRgb) {
  // Rasters of 2, 5, 17 and 300 colours: 1, 4, 8 bits, then 24-bit RGB.
  const std::pair<int, std::pair<int, int>> Cases[] = {
      {2, {1, 3}}, {5, {4, 3}}, {17, {8, 3}}, {300, {8, 2}}};
  for (const auto& [Colours, Expected] : Cases) {
    TBitmap Raster;
    Raster.Reset(37, 11); // rows that do not fill their last byte
    for (int I = 0; I < 37 * 11; ++I)
      Raster.SetPixel(I % 37, I / 37, static_cast<std::uint8_t>(I % Colours),
                      static_cast<std::uint8_t>(I % Colours / 256), 7);
    const std::string Png = EncodePng(Raster);
    EXPECT_EQ(DepthAndType(Png), Expected) << Colours << " colours";
    int W = 0, H = 0;
    EXPECT_EQ(DecodePng(Png, W, H), Rgb(Raster)) << Colours << " colours";
  }
}

// The PNG's palette, R, G, B each, from its PLTE chunk (none without one).
std::vector<std::array<std::uint8_t, 3>> PaletteOf(const std::string& Png) {
  std::vector<std::array<std::uint8_t, 3>> Palette;
  for (std::size_t At = 8; At + 8 <= Png.size();) {
    const auto Byte = [&](std::size_t K) { return static_cast<std::uint8_t>(Png[K]); };
    const std::size_t Length = std::size_t{Byte(At)} << 24 | std::size_t{Byte(At + 1)} << 16 |
                               std::size_t{Byte(At + 2)} << 8 | Byte(At + 3);
    if (Png.compare(At + 4, 4, "PLTE") == 0)
      for (std::size_t K = At + 8; K + 3 <= At + 8 + Length; K += 3)
        Palette.push_back({Byte(K), Byte(K + 1), Byte(K + 2)});
    At += 12 + Length;
  }
  return Palette;
}

TEST(ImageFile, TallRastersKeepThePaletteInOrderOfFirstAppearance) {
  // 600 rows, scanned in bands side by side once a solid picture has
  // started the helper threads; colour I is (I mod 256, I / 256, 7).
  // Colours that first appear bottom up, mixed, and 256 and 257 of them a
  // few to a band: the palette, and whether there is one, are the whole
  // raster's.
  PictureWorkers();
  struct TCase {
    const char* Name;
    int (*Colour)(int X, int Y);
    std::pair<int, int> Expected; // bit depth, colour type
  };
  const TCase Cases[] = {
      {"bottom up", [](int, int Y) { return (599 - Y) / 60; }, {4, 3}},
      {"mixed", [](int X, int Y) { return (Y * 7 + X * 3) % 23; }, {8, 3}},
      {"256", [](int, int Y) { return Y * 256 / 600; }, {8, 3}},
      {"257", [](int, int Y) { return Y * 257 / 600; }, {8, 2}},
  };
  for (const TCase& Case : Cases) {
    TBitmap Raster;
    Raster.Reset(9, 600);
    std::vector<std::array<std::uint8_t, 3>> FirstSeen;
    for (int Y = 0; Y < 600; ++Y)
      for (int X = 0; X < 9; ++X) {
        const int I = Case.Colour(X, Y);
        const std::array<std::uint8_t, 3> C{static_cast<std::uint8_t>(I % 256),
                                            static_cast<std::uint8_t>(I / 256), 7};
        Raster.SetPixel(X, Y, C[0], C[1], C[2]);
        if (std::find(FirstSeen.begin(), FirstSeen.end(), C) == FirstSeen.end())
          FirstSeen.push_back(C);
      }
    const std::string Png = EncodePng(Raster);
    EXPECT_EQ(DepthAndType(Png), Case.Expected) << Case.Name;
    if (Case.Expected.second == 3) {
      EXPECT_EQ(PaletteOf(Png), FirstSeen) << Case.Name;
    }
    int W = 0, H = 0;
    EXPECT_EQ(DecodePng(Png, W, H), Rgb(Raster)) << Case.Name;
  }
}

TEST_F(ImageFileTest, PpmAndBmpHoldTheRasterInTheirByteOrders) {
  const std::string Ppm = EncodePpm(View.Bitmap);
  const std::string Header = "P6\n500 505\n255\n";
  ASSERT_EQ(Ppm.size(), Header.size() + 757500);
  EXPECT_EQ(Ppm.substr(0, Header.size()), Header);
  const std::vector<std::uint8_t> Pixels(Ppm.begin() + static_cast<long>(Header.size()), Ppm.end());
  EXPECT_EQ(Pixels, Rgb(View.Bitmap));

  const std::string Bmp = EncodeBmp(View.Bitmap);
  ASSERT_EQ(Bmp.size(), 54u + 757500u);
  EXPECT_EQ(Bmp.substr(0, 2), "BM");
  EXPECT_EQ(Bmp[28], 24); // bits a pixel
  // Bottom row first, B, G, R as in the raster.
  for (int Y = 0; Y < 505; ++Y)
    ASSERT_EQ(Bmp.compare(54 + static_cast<std::size_t>(504 - Y) * 1500, 1500,
                          reinterpret_cast<const char*>(View.Bitmap.ScanLine(Y)), 1500),
              0)
        << "row " << Y;
}

TEST(ImageFile, FormatsComeFromTheExtension) {
  EXPECT_EQ(ImageFormatOf("a.PNG"), TImageFormat::Png);
  EXPECT_EQ(ImageFormatOf("dir.v2/a.ppm"), TImageFormat::Ppm);
  EXPECT_EQ(ImageFormatOf("a.Bmp"), TImageFormat::Bmp);
  EXPECT_EQ(ImageFormatOf("a.svg"), TImageFormat::Svg);
  EXPECT_EQ(ImageFormatOf("a.pdf"), TImageFormat::Pdf);
  EXPECT_EQ(ImageFormatOf("dir.png/picture"), std::nullopt);
  EXPECT_EQ(ImageFormatOf("picture.jpg"), std::nullopt);
}

class AtomicFileTest : public ::testing::Test {
protected:
  AtomicFileTest() : Folder(fs::temp_directory_path() / ("quillmesh-atomic-" + std::to_string(getpid()))) {
    fs::create_directories(Folder);
  }
  ~AtomicFileTest() override { fs::remove_all(Folder); }
  fs::path Folder;
};

TEST_F(AtomicFileTest, WritesWholeFilesAndLeavesNothingElse) {
  const fs::path Target = Folder / "out.bin";
  WriteFileAtomically(Target.string(), "first");
  WriteFileAtomically(Target.string(), "second, longer");
  EXPECT_EQ(ReadFile(Target), "second, longer");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::status(Target).permissions() & fs::perms::owner_read, fs::perms::owner_read);
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
  const fs::path Target = Folder / "shared.svg";
  WriteFileAtomically(Target.string(), "first");
  // A new file gets what the umask leaves of 0666, as any new file does.
  const mode_t Mask = umask(022);
  umask(Mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(Target).permissions()), 0666 & ~Mask);
  fs::permissions(Target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  WriteFileAtomically(Target.string(), "second");
  EXPECT_EQ(fs::status(Target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Through a relative link, and a link to that link.
  fs::create_symlink("shared.svg", Folder / "link.svg");
  fs::create_symlink(Folder / "link.svg", Folder / "link2.svg");
  WriteFileAtomically((Folder / "link2.svg").string(), "third");
  EXPECT_TRUE(fs::is_symlink(Folder / "link.svg"));
  EXPECT_TRUE(fs::is_symlink(Folder / "link2.svg"));
  EXPECT_EQ(ReadFile(Target), "third");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 3);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const fs::path Target = Folder / "keep.bin";
  WriteFileAtomically(Target.string(), "old");
  // A directory cannot be replaced by a file: the rename fails.
  fs::create_directory(Folder / "dir.png");
  try {
    WriteFileAtomically((Folder / "dir.png").string(), "new");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& Error) {
    EXPECT_NE(std::string(Error.what()).find("cannot write '"), std::string::npos) << Error.what();
  }
  EXPECT_THROW(WriteFileAtomically((Folder / "missing" / "x.png").string(), "new"),
               std::runtime_error);
  // A FIFO, named or reached through a link, stays what it is.
  const fs::path Fifo = Folder / "pipe.png";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  fs::create_symlink("pipe.png", Folder / "to-pipe.png");
  for (const fs::path& Path : {Fifo, Folder / "to-pipe.png"}) {
    try {
      WriteFileAtomically(Path.string(), "new");
      ADD_FAILURE() << "no error for " << Path;
    } catch (const std::runtime_error& Error) {
      EXPECT_EQ(std::string(Error.what()),
                "cannot write '" + Path.string() + "': not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(Fifo));
  }
  EXPECT_EQ(ReadFile(Target), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder), fs::directory_iterator()), 4);
}

} // namespace
