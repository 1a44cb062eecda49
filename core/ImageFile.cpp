#include "ImageFile.h"

#include "AtomicFile.h"
#include "RowBands.h"
#include "Workers.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <vector>

std::optional<TImageFormat> ImageFormatOf(std::string_view Path) {
  const auto Dot = Path.find_last_of('.');
  const auto Slash = Path.find_last_of('/');
  if (Dot == std::string_view::npos || (Slash != std::string_view::npos && Dot < Slash))
    return std::nullopt;
  std::string Extension(Path.substr(Dot + 1));
  std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  if (Extension == "png")
    return TImageFormat::Png;
  if (Extension == "ppm")
    return TImageFormat::Ppm;
  if (Extension == "bmp")
    return TImageFormat::Bmp;
  if (Extension == "svg")
    return TImageFormat::Svg;
  if (Extension == "pdf")
    return TImageFormat::Pdf;
  return std::nullopt;
}

bool IsRasterFormat(TImageFormat Format) {
  return Format == TImageFormat::Png || Format == TImageFormat::Ppm || Format == TImageFormat::Bmp;
}

namespace {

// A pixel's three bytes as one number.
inline std::uint32_t KeyAt(const std::uint8_t* Pixel) {
  return Pixel[0] | std::uint32_t{Pixel[1]} << 8 | std::uint32_t{Pixel[2]} << 16;
}

// A raster's rows in bands of 16 rows or more, two for each thread at
// most, scanned side by side on the picture's helper threads where a solid
// picture has started them, else as one band on this thread. (Started for
// the scans alone, in a wireframe process, they took three times the
// processor time for no clear gain.)
class TRasterBands {
public:
  explicit TRasterBands(const TBitmap& Raster)
      : Workers(StartedPictureWorkers()),
        Bands(Raster.Height(), Workers == nullptr ? 1
                                                  : std::min(Raster.Height() / 16,
                                                             2 * static_cast<int>(Workers->Threads()))) {}
  std::size_t Size() const { return static_cast<std::size_t>(Bands.Count); }
  // Calls Job(K, Top, Bottom) for each band K, rows Top ... Bottom (none
  // where Top > Bottom), on any thread.
  template <class TJob> void Run(const TJob& Job) const {
    const auto Each = [&](std::size_t K, unsigned) { Job(K, Bands.Top(K), Bands.Bottom(K)); };
    if (Workers == nullptr)
      Each(0, 0);
    else
      Workers->Run(Size(), Each);
  }

private:
  TWorkers* Workers;
  TRowBands Bands;
};

// The colours of rows Top ... Bottom, up to 257, in order of first
// appearance. Pictures come in long runs of one colour, so each pixel is
// first compared with the one before.
void AddColours(const TBitmap& Raster, int Top, int Bottom, std::vector<std::uint32_t>& Keys) {
  std::uint32_t Last = 0xFFFFFFFF;
  for (int Y = Top; Y <= Bottom; ++Y) {
    const std::uint8_t* Pixel = Raster.ScanLine(Y);
    for (int X = 0; X < Raster.Width(); ++X, Pixel += 3) {
      const std::uint32_t Key = KeyAt(Pixel);
      if (Key == Last) [[likely]]
        continue;
      Last = Key;
      if (std::find(Keys.begin(), Keys.end(), Key) == Keys.end()) {
        Keys.push_back(Key);
        if (Keys.size() > 256)
          return;
      }
    }
  }
}

// The colours of a raster, if it has at most 256, in order of first
// appearance: each band's in order, then those of the bands in order.
std::optional<std::vector<std::uint32_t>> ColoursOf(const TBitmap& Raster) {
  const TRasterBands Bands(Raster);
  std::vector<std::vector<std::uint32_t>> Found(Bands.Size());
  Bands.Run([&](std::size_t K, int Top, int Bottom) { AddColours(Raster, Top, Bottom, Found[K]); });
  std::vector<std::uint32_t> Keys;
  for (const std::vector<std::uint32_t>& Band : Found)
    for (const std::uint32_t Key : Band)
      if (std::find(Keys.begin(), Keys.end(), Key) == Keys.end()) {
        if (Keys.size() == 256)
          return std::nullopt;
        Keys.push_back(Key);
      }
  return Keys;
}

// The raster as rows of palette indices, Depth bits each, the leftmost
// pixel in the highest bits of its byte.
std::vector<std::uint8_t> Pack(const TBitmap& Raster, const std::vector<std::uint32_t>& Keys,
                               int Depth, std::size_t RowBytes) {
  std::vector<std::uint8_t> Packed(RowBytes * Raster.Height());
  TRasterBands(Raster).Run([&](std::size_t, int Top, int Bottom) {
    std::uint32_t Last = Keys.front();
    unsigned LastIndex = 0;
    for (int Y = Top; Y <= Bottom; ++Y) {
      const std::uint8_t* Pixel = Raster.ScanLine(Y);
      std::uint8_t* Out = Packed.data() + RowBytes * static_cast<std::size_t>(Y);
      unsigned Byte = 0;
      int Filled = 0;
      for (int X = 0; X < Raster.Width(); ++X, Pixel += 3) {
        const std::uint32_t Key = KeyAt(Pixel);
        if (Key != Last) [[unlikely]] {
          Last = Key;
          LastIndex = static_cast<unsigned>(std::find(Keys.begin(), Keys.end(), Key) - Keys.begin());
        }
        Byte = Byte << Depth | LastIndex;
        Filled += Depth;
        if (Filled == 8) {
          *Out++ = static_cast<std::uint8_t>(Byte);
          Byte = 0;
          Filled = 0;
        }
      }
      if (Filled > 0)
        *Out = static_cast<std::uint8_t>(Byte << (8 - Filled));
    }
  });
  return Packed;
}

int BitsFor(std::size_t Colours) { return Colours <= 2 ? 1 : Colours <= 4 ? 2 : Colours <= 16 ? 4 : 8; }

// The encoded bytes go into a buffer reserved up front for the worst case,
// so the write callback (called from C) never allocates and never throws.
struct TSink {
  std::string Bytes;
  bool Overflow = false;
};

void Append(png_structp Png, png_bytep Data, png_size_t Length) {
  auto* Sink = static_cast<TSink*>(png_get_io_ptr(Png));
  if (Sink->Bytes.size() + Length > Sink->Bytes.capacity()) {
    Sink->Overflow = true;
    png_error(Png, "encoded image larger than reserved");
  }
  Sink->Bytes.append(reinterpret_cast<const char*>(Data), Length);
}

void Flush(png_structp) {}

// libpng reports errors by longjmp: everything this function holds across
// the setjmp is plain data, and the rows are prepared before it.
bool Encode(TSink& Sink, int Width, int Height, int ColourType, int Depth,
            const std::vector<png_color>& Palette, const std::vector<png_bytep>& Rows,
            const TPngSettings& Settings) {
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (Png == nullptr)
    return false;
  png_infop Info = png_create_info_struct(Png);
  if (Info == nullptr || setjmp(png_jmpbuf(Png))) {
    png_destroy_write_struct(&Png, &Info);
    return false;
  }
  png_set_write_fn(Png, &Sink, Append, Flush);
  png_set_IHDR(Png, Info, static_cast<png_uint_32>(Width), static_cast<png_uint_32>(Height), Depth,
               ColourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (ColourType == PNG_COLOR_TYPE_PALETTE)
    png_set_PLTE(Png, Info, Palette.data(), static_cast<int>(Palette.size()));
  png_set_compression_level(Png, Settings.Level);
  png_set_compression_strategy(Png, Settings.Strategy);
  if (!Settings.Filtered)
    png_set_filter(Png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_rows(Png, Info, const_cast<png_bytepp>(Rows.data()));
  // Our raster is B, G, R: libpng swaps it to R, G, B on the way out.
  png_write_png(Png, Info, ColourType == PNG_COLOR_TYPE_RGB ? PNG_TRANSFORM_BGR : 0, nullptr);
  png_destroy_write_struct(&Png, &Info);
  return true;
}

} // namespace

static_assert(TPngSettings::Rle == Z_RLE && TPngSettings::Default == Z_DEFAULT_STRATEGY);

std::string EncodePng(const TBitmap& Raster, const TPngSettings& Settings) {
  const int W = Raster.Width();
  const int H = Raster.Height();
  if (W == 0 || H == 0)
    throw std::runtime_error("cannot encode an empty raster");
  std::vector<png_bytep> Rows(static_cast<std::size_t>(H));
  std::vector<png_color> Palette;
  std::vector<std::uint8_t> Packed;
  int ColourType = PNG_COLOR_TYPE_RGB;
  int Depth = 8;
  std::size_t RowBytes = 3 * static_cast<std::size_t>(W);

  std::optional<std::vector<std::uint32_t>> Keys;
  if (Settings.Palette)
    Keys = ColoursOf(Raster);
  if (Keys) {
    ColourType = PNG_COLOR_TYPE_PALETTE;
    Depth = BitsFor(Keys->size());
    for (const std::uint32_t Key : *Keys)
      Palette.push_back({static_cast<png_byte>(Key >> 16), static_cast<png_byte>(Key >> 8),
                         static_cast<png_byte>(Key)});
    RowBytes = (static_cast<std::size_t>(W) * Depth + 7) / 8;
    Packed = Pack(Raster, *Keys, Depth, RowBytes);
    for (int Y = 0; Y < H; ++Y)
      Rows[Y] = Packed.data() + RowBytes * static_cast<std::size_t>(Y);
  } else {
    for (int Y = 0; Y < H; ++Y)
      Rows[Y] = const_cast<png_bytep>(Raster.ScanLine(Y));
  }

  TSink Sink;
  // Stored deflate blocks cost 5 bytes in 65535; a filter byte a row; the
  // chunks and headers are small.
  const std::size_t Raw = (RowBytes + 1) * H;
  Sink.Bytes.reserve(Raw + Raw / 1000 + 64 * 1024);
  if (!Encode(Sink, W, H, ColourType, Depth, Palette, Rows, Settings))
    throw std::runtime_error(Sink.Overflow ? "PNG larger than expected" : "cannot encode PNG");
  return std::move(Sink.Bytes);
}

std::string EncodePpm(const TBitmap& Raster) {
  const int W = Raster.Width();
  const int H = Raster.Height();
  std::string Bytes = "P6\n" + std::to_string(W) + ' ' + std::to_string(H) + "\n255\n";
  const std::size_t Header = Bytes.size();
  Bytes.resize(Header + Raster.SizeInBytes());
  char* Out = Bytes.data() + Header;
  for (int Y = 0; Y < H; ++Y) {
    const std::uint8_t* Bgr = Raster.ScanLine(Y);
    for (int X = 0; X < W; ++X, Bgr += 3, Out += 3) {
      Out[0] = static_cast<char>(Bgr[2]);
      Out[1] = static_cast<char>(Bgr[1]);
      Out[2] = static_cast<char>(Bgr[0]);
    }
  }
  return Bytes;
}

namespace {

void Put16(std::string& Bytes, std::uint32_t Value) {
  Bytes.push_back(static_cast<char>(Value & 0xFF));
  Bytes.push_back(static_cast<char>((Value >> 8) & 0xFF));
}

void Put32(std::string& Bytes, std::uint32_t Value) {
  Put16(Bytes, Value & 0xFFFF);
  Put16(Bytes, Value >> 16);
}

} // namespace

// A Windows bitmap: file header, BITMAPINFOHEADER, 24-bit rows bottom
// first, each padded to a multiple of four bytes. The raster's B, G, R is
// the format's own byte order.
std::string EncodeBmp(const TBitmap& Raster) {
  const auto W = static_cast<std::uint32_t>(Raster.Width());
  const auto H = static_cast<std::uint32_t>(Raster.Height());
  const std::uint32_t RowBytes = (3 * W + 3) & ~3u;
  const std::uint32_t Offset = 14 + 40;
  std::string Bytes;
  Bytes.reserve(Offset + static_cast<std::size_t>(RowBytes) * H);
  Bytes += "BM";
  Put32(Bytes, Offset + RowBytes * H);
  Put32(Bytes, 0);
  Put32(Bytes, Offset);
  Put32(Bytes, 40);
  Put32(Bytes, W);
  Put32(Bytes, H);
  Put16(Bytes, 1);  // planes
  Put16(Bytes, 24); // bits a pixel
  Put32(Bytes, 0);  // no compression
  Put32(Bytes, RowBytes * H);
  Put32(Bytes, 3780); // 96 dots an inch, in dots a metre
  Put32(Bytes, 3780);
  Put32(Bytes, 0);
  Put32(Bytes, 0);
  for (int Y = static_cast<int>(H) - 1; Y >= 0; --Y) {
    Bytes.append(reinterpret_cast<const char*>(Raster.ScanLine(Y)), 3 * W);
    Bytes.append(RowBytes - 3 * W, '\0');
  }
  return Bytes;
}

void WriteImageFile(const TBitmap& Raster, const std::string& Path, TImageFormat Format) {
  switch (Format) {
  case TImageFormat::Png: WriteFileAtomically(Path, EncodePng(Raster)); return;
  case TImageFormat::Ppm: WriteFileAtomically(Path, EncodePpm(Raster)); return;
  case TImageFormat::Bmp: WriteFileAtomically(Path, EncodeBmp(Raster)); return;
  case TImageFormat::Svg:
  case TImageFormat::Pdf: break;
  }
  throw std::invalid_argument("not a raster format");
}
