#include "VectorFile.h"

#include "NumberText.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Bytes are handed on in pieces of about this size.
constexpr std::size_t Chunk = std::size_t{1} << 16;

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

// zlib's deflate as a stream: bytes in, compressed bytes out to Out as
// they come.
class TDeflate {
public:
  explicit TDeflate(TByteOutput& Into) : Out(Into) {
    if (deflateInit(&Stream, Z_BEST_SPEED) != Z_OK)
      throw std::runtime_error("cannot compress the page");
  }
  ~TDeflate() { deflateEnd(&Stream); }
  TDeflate(const TDeflate&) = delete;
  TDeflate& operator=(const TDeflate&) = delete;

  void Write(std::string_view Bytes) { Run(Bytes, Z_NO_FLUSH); }
  void Finish() { Run({}, Z_FINISH); }
  std::size_t Written() const { return Total; }

private:
  TByteOutput& Out;
  z_stream Stream{};
  std::size_t Total = 0;
  unsigned char Buffer[Chunk];

  void Run(std::string_view Bytes, int Flush) {
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Bytes.data()));
    Stream.avail_in = static_cast<uInt>(Bytes.size());
    for (;;) {
      Stream.next_out = Buffer;
      Stream.avail_out = sizeof Buffer;
      const int Result = deflate(&Stream, Flush);
      if (Result == Z_STREAM_ERROR)
        throw std::runtime_error("cannot compress the page");
      const std::size_t Made = sizeof Buffer - Stream.avail_out;
      Out.Write({reinterpret_cast<const char*>(Buffer), Made});
      Total += Made;
      if (Flush == Z_FINISH ? Result == Z_STREAM_END : Stream.avail_out != 0)
        return;
    }
  }
};

std::string Compressed(const std::string& Content) {
  TStringOutput Out;
  TDeflate Deflate(Out);
  Deflate.Write(Content);
  Deflate.Finish();
  return std::move(Out.Bytes);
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

void AppendHex(std::string& Out, std::uint8_t R, std::uint8_t G, std::uint8_t B) {
  static constexpr char Digits[] = "0123456789abcdef";
  Out += '#';
  for (const std::uint8_t C : {R, G, B}) {
    Out += Digits[C >> 4];
    Out += Digits[C & 15];
  }
}

class TSvgWriter final : public TVectorWriter {
public:
  TSvgWriter(TByteOutput& Into, int Width, int Height)
      : Out(Into), W(std::to_string(Width)), H(std::to_string(Height)) {
    Text.reserve(2 * Chunk);
  }

  void Fill(TBitmap&& Image, int /*Scale*/) override {
    Begin(true);
    Text += "<image x=\"0\" y=\"0\" width=\"" + W + "\" height=\"" + H +
            "\" preserveAspectRatio=\"none\" xlink:href=\"data:image/png;base64,";
    Out.Write(Text);
    Text.clear();
    Out.Write(Base64(EncodePng(Image, TPngSettings::Plain())));
    Text += "\"/>\n";
  }

  void Polyline(const TPair* Points, std::size_t Count, std::uint8_t R, std::uint8_t G,
                std::uint8_t B, int Width) override {
    Begin(false);
    OpenGroup();
    Text += "<polyline stroke=\"";
    AppendHex(Text, R, G, B);
    Text += "\" stroke-width=\"";
    Text += std::to_string(Width);
    Text += "\" points=\"";
    for (std::size_t K = 0; K < Count; ++K) {
      if (K > 0)
        Text += ' ';
      AppendThousandths(Text, Points[K].first + PixelCentre);
      Text += ',';
      AppendThousandths(Text, Points[K].second + PixelCentre);
    }
    Text += "\"/>\n";
    if (Text.size() >= Chunk) {
      Out.Write(Text);
      Text.clear();
    }
  }

  void Finish() override {
    Begin(false);
    OpenGroup();
    Text += "</g>\n</svg>\n";
    Out.Write(Text);
    Text.clear();
  }

private:
  TByteOutput& Out;
  const std::string W, H;
  std::string Text;
  bool Begun = false, Grouped = false;

  // The page, once it is known whether a lit surface lies under the lines.
  void Begin(bool Filled) {
    if (Begun)
      return;
    Begun = true;
    Text +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" ";
    // The lit surface's image is referred to by xlink:href.
    if (Filled)
      Text += "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";
    Text += "version=\"1.1\" width=\"" + W + "px\" height=\"" + H + "px\" viewBox=\"0 0 " + W +
            " " + H + "\">\n<rect x=\"0\" y=\"0\" width=\"" + W + "\" height=\"" + H +
            "\" fill=\"#ffffff\"/>\n";
  }
  void OpenGroup() {
    if (Grouped)
      return;
    Grouped = true;
    Text += "<g fill=\"none\" stroke-linecap=\"square\" stroke-linejoin=\"round\">\n";
  }
};

// One page of Width x Height points. The content is drawn in raster
// coordinates under a matrix that turns y downwards, so the page looks like
// the raster. The content stream is compressed as it is made; its length,
// known only at its end, follows it as an object of its own. Objects: 1
// catalog, 2 page tree, 3 page, 4 content, 5 its length, 6 the lit
// surface's image if there is one.
class TPdfWriter final : public TVectorWriter {
public:
  TPdfWriter(TByteOutput& Into, int Width, int Height)
      : Out(Into), W(std::to_string(Width)), H(std::to_string(Height)) {
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    Text.reserve(2 * Chunk);
  }

  void Fill(TBitmap&& Image, int /*Scale*/) override {
    if (Content)
      throw std::logic_error("the lit surface comes before any line");
    Filled = true;
    const std::string Pixels = Compressed(FilteredRows(Image));
    const std::string Columns = std::to_string(Image.Width());
    Object(6, "<< /Type /XObject /Subtype /Image /Width " + Columns + " /Height " +
                  std::to_string(Image.Height()) +
                  " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /DecodeParms "
                  "<< /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns " +
                  Columns + " >> /Length " + std::to_string(Pixels.size()) + " >>\nstream\n" +
                  Pixels + "\nendstream");
  }

  void Polyline(const TPair* Points, std::size_t Count, std::uint8_t R, std::uint8_t G,
                std::uint8_t B, int Width) override {
    Begin();
    for (const std::uint8_t C : {R, G, B}) {
      AppendThousandths(Text, C / 255.0);
      Text += ' ';
    }
    Text += "RG ";
    Text += std::to_string(Width);
    Text += " w\n";
    for (std::size_t K = 0; K < Count; ++K) {
      AppendThousandths(Text, Points[K].first + PixelCentre);
      Text += ' ';
      AppendThousandths(Text, Points[K].second + PixelCentre);
      Text += K == 0 ? " m\n" : " l\n";
    }
    Text += "S\n";
    if (Text.size() >= Chunk) {
      Content->Write(Text);
      Text.clear();
    }
  }

  void Finish() override {
    Begin();
    Content->Write(Text);
    Text.clear();
    Content->Finish();
    Put("\nendstream\nendobj\n");
    Object(5, std::to_string(Content->Written()));
    Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + W + " " + H + "] /Resources << " +
                  (Filled ? "/XObject << /Surface 6 0 R >> " : "") + ">> /Contents 4 0 R >>");
    const std::size_t Xref = Offset;
    const std::size_t Objects = Filled ? 6 : 5;
    std::string Table = "xref\n0 " + std::to_string(Objects + 1) + "\n0000000000 65535 f \n";
    for (std::size_t Number = 1; Number <= Objects; ++Number) {
      char Entry[24];
      std::snprintf(Entry, sizeof Entry, "%010zu 00000 n \n", Offsets[Number]);
      Table += Entry;
    }
    Table += "trailer\n<< /Size " + std::to_string(Objects + 1) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(Xref) + "\n%%EOF\n";
    Put(Table);
  }

private:
  // Counts what goes out, for the cross-reference table.
  struct TCounted : TByteOutput {
    TPdfWriter& Writer;
    explicit TCounted(TPdfWriter& Owner) : Writer(Owner) {}
    void Write(std::string_view Bytes) override { Writer.Put(Bytes); }
  };
  TByteOutput& Out;
  const std::string W, H;
  std::size_t Offset = 0;
  std::size_t Offsets[7] = {};
  bool Filled = false;
  TCounted Counted{*this};
  std::unique_ptr<TDeflate> Content;
  std::string Text;

  void Put(std::string_view Bytes) {
    Out.Write(Bytes);
    Offset += Bytes.size();
  }
  void Object(std::size_t Number, const std::string& Body) {
    Offsets[Number] = Offset;
    Put(std::to_string(Number) + " 0 obj\n" + Body + "\nendobj\n");
  }
  // The content stream, at the first line or the end of the page.
  void Begin() {
    if (Content)
      return;
    Offsets[4] = Offset;
    Put("4 0 obj\n<< /Length 5 0 R /Filter /FlateDecode >>\nstream\n");
    Content = std::make_unique<TDeflate>(Counted);
    Text += "1 0 0 -1 0 " + H + " cm\n1 1 1 rg 0 0 " + W + " " + H + " re f\n";
    // The image's first row at the top of the page.
    if (Filled)
      Text += "q " + W + " 0 0 -" + H + " 0 " + H + " cm /Surface Do Q\n";
    Text += "2 J 1 j\n";
  }
};

} // namespace

std::unique_ptr<TVectorWriter> MakeVectorWriter(TImageFormat Format, TByteOutput& Out, int Width,
                                                int Height) {
  switch (Format) {
  case TImageFormat::Svg: return std::make_unique<TSvgWriter>(Out, Width, Height);
  case TImageFormat::Pdf: return std::make_unique<TPdfWriter>(Out, Width, Height);
  default: break;
  }
  throw std::invalid_argument("not a vector format");
}
