#include "VectorFile.h"

#include "ImageFile.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>

void TPictureRecording::Polyline(const TPair* Points, std::size_t Count, std::uint8_t R,
                                 std::uint8_t G, std::uint8_t B, int Width) {
  Lines.push_back({std::vector<TPair>(Points, Points + Count), R, G, B, Width});
}

void TPictureRecording::Fill(TBitmap&& Image, int Scale) {
  Shading.Image = std::move(Image);
  Shading.Scale = Scale;
}

namespace {

// A coordinate with three decimals at most, no needless zeros: a
// thousandth of a pixel is below anything a zoom shows.
void AppendNumber(std::string& Out, double Value) {
  char Text[64];
  auto [End, Error] = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, 3);
  if (Error != std::errc())
    throw std::runtime_error("coordinate out of range");
  std::string_view View(Text, static_cast<std::size_t>(End - Text));
  while (View.back() == '0')
    View.remove_suffix(1);
  if (View.back() == '.')
    View.remove_suffix(1);
  if (View == "-0")
    View = "0";
  Out += View;
}

std::string Base64(const std::string& Bytes) {
  static constexpr char Digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string Out;
  Out.reserve((Bytes.size() + 2) / 3 * 4);
  for (std::size_t K = 0; K < Bytes.size(); K += 3) {
    const std::size_t Left = Bytes.size() - K;
    std::uint32_t Group = static_cast<std::uint8_t>(Bytes[K]) << 16;
    if (Left > 1)
      Group |= static_cast<std::uint8_t>(Bytes[K + 1]) << 8;
    if (Left > 2)
      Group |= static_cast<std::uint8_t>(Bytes[K + 2]);
    Out += Digits[(Group >> 18) & 63];
    Out += Digits[(Group >> 12) & 63];
    Out += Left > 1 ? Digits[(Group >> 6) & 63] : '=';
    Out += Left > 2 ? Digits[Group & 63] : '=';
  }
  return Out;
}

std::string Compressed(const std::string& Content) {
  uLongf Packed = compressBound(static_cast<uLong>(Content.size()));
  std::string Stream(Packed, '\0');
  if (compress2(reinterpret_cast<Bytef*>(Stream.data()), &Packed,
                reinterpret_cast<const Bytef*>(Content.data()), static_cast<uLong>(Content.size()),
                Z_BEST_SPEED) != Z_OK)
    throw std::runtime_error("cannot compress the page");
  Stream.resize(Packed);
  return Stream;
}

// The image's rows as RGB, each after a PNG "up" filter byte (the
// difference to the row above): a lit surface changes slowly, and so
// compresses well.
std::string FilteredRows(const TBitmap& Image) {
  const int W = Image.Width(), H = Image.Height();
  std::string Out;
  Out.reserve(static_cast<std::size_t>(H) * (3 * static_cast<std::size_t>(W) + 1));
  for (int Y = 0; Y < H; ++Y) {
    const std::uint8_t* Row = Image.ScanLine(Y);
    const std::uint8_t* Above = Y > 0 ? Image.ScanLine(Y - 1) : nullptr;
    Out += '\2';
    for (int X = 0; X < W; ++X)
      for (const int C : {2, 1, 0}) {
        const int Byte = Row[3 * X + C] - (Above != nullptr ? Above[3 * X + C] : 0);
        Out += static_cast<char>(static_cast<std::uint8_t>(Byte));
      }
  }
  return Out;
}

std::string Hex(const TRecordedLine& Line) {
  char Text[8];
  std::snprintf(Text, sizeof Text, "#%02x%02x%02x", Line.R, Line.G, Line.B);
  return Text;
}

} // namespace

std::string EncodeSvg(const std::vector<TRecordedLine>& Lines, int Width, int Height,
                      const TRecordedFill& Fill) {
  const std::string W = std::to_string(Width), H = std::to_string(Height);
  std::string Out = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<svg xmlns=\"http://www.w3.org/2000/svg\" ") +
                    // The lit surface's image is referred to by xlink:href.
                    (Fill.Scale > 0 ? "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " : "") +
                    "version=\"1.1\" width=\"" +
                    W + "px\" height=\"" + H + "px\" viewBox=\"0 0 " + W + " " + H + "\">\n" +
                    "<rect x=\"0\" y=\"0\" width=\"" + W + "\" height=\"" + H +
                    "\" fill=\"#ffffff\"/>\n";
  if (Fill.Scale > 0)
    Out += "<image x=\"0\" y=\"0\" width=\"" + W + "\" height=\"" + H +
           "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64," +
           Base64(EncodePng(Fill.Image, TPngSettings::Plain())) + "\"/>\n";
  Out += "<g fill=\"none\" stroke-linecap=\"square\" stroke-linejoin=\"round\">\n";
  for (const TRecordedLine& Line : Lines) {
    Out += "<polyline stroke=\"" + Hex(Line) + "\" stroke-width=\"" + std::to_string(Line.Width) +
           "\" points=\"";
    for (std::size_t K = 0; K < Line.Points.size(); ++K) {
      if (K > 0)
        Out += ' ';
      AppendNumber(Out, Line.Points[K].first + PixelCentre);
      Out += ',';
      AppendNumber(Out, Line.Points[K].second + PixelCentre);
    }
    Out += "\"/>\n";
  }
  Out += "</g>\n</svg>\n";
  return Out;
}

// One page of Width x Height points. The content is drawn in raster
// coordinates under a matrix that turns y downwards, so the page looks like
// the raster. The content stream is compressed with zlib.
std::string EncodePdf(const std::vector<TRecordedLine>& Lines, int Width, int Height,
                      const TRecordedFill& Fill) {
  const std::string W = std::to_string(Width), H = std::to_string(Height);
  std::string Content = "1 0 0 -1 0 " + H + " cm\n1 1 1 rg 0 0 " + W + " " + H + " re f\n";
  // The image's first row at the top of the page.
  if (Fill.Scale > 0)
    Content += "q " + W + " 0 0 -" + H + " 0 " + H + " cm /Surface Do Q\n";
  Content += "2 J 1 j\n";
  for (const TRecordedLine& Line : Lines) {
    for (const std::uint8_t C : {Line.R, Line.G, Line.B}) {
      AppendNumber(Content, C / 255.0);
      Content += ' ';
    }
    Content += "RG " + std::to_string(Line.Width) + " w\n";
    for (std::size_t K = 0; K < Line.Points.size(); ++K) {
      AppendNumber(Content, Line.Points[K].first + PixelCentre);
      Content += ' ';
      AppendNumber(Content, Line.Points[K].second + PixelCentre);
      Content += K == 0 ? " m\n" : " l\n";
    }
    Content += "S\n";
  }

  const std::string Stream = Compressed(Content);

  std::string Out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> Offsets;
  auto Object = [&](const std::string& Body) {
    Offsets.push_back(Out.size());
    Out += std::to_string(Offsets.size()) + " 0 obj\n" + Body + "\nendobj\n";
  };
  Object("<< /Type /Catalog /Pages 2 0 R >>");
  Object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + W + " " + H + "] /Resources << " +
         (Fill.Scale > 0 ? "/XObject << /Surface 5 0 R >> " : "") + ">> /Contents 4 0 R >>");
  Object("<< /Length " + std::to_string(Stream.size()) + " /Filter /FlateDecode >>\nstream\n" +
         Stream + "\nendstream");
  if (Fill.Scale > 0) {
    const std::string Pixels = Compressed(FilteredRows(Fill.Image));
    const std::string Columns = std::to_string(Fill.Image.Width());
    Object("<< /Type /XObject /Subtype /Image /Width " + Columns + " /Height " +
           std::to_string(Fill.Image.Height()) +
           " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /DecodeParms << "
           "/Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns " +
           Columns + " >> /Length " + std::to_string(Pixels.size()) + " >>\nstream\n" + Pixels +
           "\nendstream");
  }
  const std::size_t Xref = Out.size();
  Out += "xref\n0 " + std::to_string(Offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t Offset : Offsets) {
    char Entry[24];
    std::snprintf(Entry, sizeof Entry, "%010zu 00000 n \n", Offset);
    Out += Entry;
  }
  Out += "trailer\n<< /Size " + std::to_string(Offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(Xref) + "\n%%EOF\n";
  return Out;
}
