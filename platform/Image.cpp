#include "Image.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

TImage::TImage(QWidget* Parent, TBitmap& Shown, TCanvas& Pen)
    : QWidget(Parent), Bitmap(Shown), Canvas(Pen) {
  // The raster covers the control; nothing behind it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// Four pixels are twelve bytes, read as three words; each output word takes
// its three bytes from them. Little-endian, as the formats are defined.
void BgrToScreenPortable(const std::uint8_t* Bgr, std::uint32_t* Out, std::size_t Pixels) {
  constexpr std::uint32_t Opaque = 0xFF000000u;
  std::size_t I = 0;
  for (; I + 4 <= Pixels; I += 4, Bgr += 12) {
    std::uint32_t W0, W1, W2;
    std::memcpy(&W0, Bgr, 4);
    std::memcpy(&W1, Bgr + 4, 4);
    std::memcpy(&W2, Bgr + 8, 4);
    Out[I] = (W0 & 0xFFFFFFu) | Opaque;
    Out[I + 1] = (W0 >> 24) | ((W1 & 0xFFFFu) << 8) | Opaque;
    Out[I + 2] = (W1 >> 16) | ((W2 & 0xFFu) << 16) | Opaque;
    Out[I + 3] = (W2 >> 8) | Opaque;
  }
  for (; I < Pixels; ++I, Bgr += 3)
    Out[I] = Bgr[0] | std::uint32_t{Bgr[1]} << 8 | std::uint32_t{Bgr[2]} << 16 | Opaque;
}

#if defined(__x86_64__)
// The same with one byte shuffle for four pixels. A load takes sixteen
// bytes of which twelve are used, so the last pixels, whose load would
// reach past the raster, go the portable way.
__attribute__((target("ssse3"))) void BgrToScreenSsse3(const std::uint8_t* Bgr,
                                                       std::uint32_t* Out, std::size_t Pixels) {
  const __m128i Spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i Opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  std::size_t I = 0;
  for (; I + 6 <= Pixels; I += 4, Bgr += 12) {
    const __m128i In = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Bgr));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + I),
                     _mm_or_si128(_mm_shuffle_epi8(In, Spread), Opaque));
  }
  BgrToScreenPortable(Bgr, Out + I, Pixels - I);
}
#endif

} // namespace

void BgrToScreen(const std::uint8_t* Bgr, std::uint32_t* Out, std::size_t Pixels) {
#if defined(__x86_64__)
  static const bool Ssse3 = __builtin_cpu_supports("ssse3");
  if (Ssse3) {
    BgrToScreenSsse3(Bgr, Out, Pixels);
    return;
  }
#endif
  BgrToScreenPortable(Bgr, Out, Pixels);
}

const QImage& TImage::ScreenImage() {
  if (Bitmap.Width() == 0 || Bitmap.Height() == 0) {
    Screen = QImage();
    return Screen;
  }
  if (Stale || Screen.size() != QSize(Bitmap.Width(), Bitmap.Height())) {
    if (Screen.size() != QSize(Bitmap.Width(), Bitmap.Height()))
      Screen = QImage(Bitmap.Width(), Bitmap.Height(), QImage::Format_RGB32);
    // Both are rows back to back (a 32-bit row is always 4-byte aligned
    // and unpadded): one pass over the whole raster.
    BgrToScreen(Bitmap.ScanLine(0), reinterpret_cast<std::uint32_t*>(Screen.bits()),
                static_cast<std::size_t>(Bitmap.Width()) * Bitmap.Height());
    Stale = false;
  }
  return Screen;
}

void TImage::paintEvent(QPaintEvent* Event) {
  QPainter Painter(this);
  const QImage& Shown = ScreenImage();
  if (Shown.isNull()) {
    Painter.fillRect(Event->rect(), palette().window());
    return;
  }
  // One to one: no scaling, no smoothing.
  Painter.drawImage(Event->rect().topLeft(), Shown, Event->rect());
  const QRegion Beyond = QRegion(Event->rect()).subtracted(QRect(QPoint(0, 0), Shown.size()));
  for (const QRect& Part : Beyond)
    Painter.fillRect(Part, Qt::white);
}
