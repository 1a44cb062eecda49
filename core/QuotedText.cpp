#include "QuotedText.h"

namespace {

// The length of the well-formed UTF-8 sequence at Text[At] (1 to 4), or 0
// if the bytes there are not one: an overlong form, a surrogate, a value
// beyond U+10FFFF, a stray or missing continuation byte.
std::size_t SequenceAt(std::string_view Text, std::size_t At) {
  const auto Byte = [&](std::size_t K) { return static_cast<unsigned char>(Text[At + K]); };
  const unsigned char First = Byte(0);
  if (First < 0x80)
    return 1;
  std::size_t Length = 0;
  unsigned char Low = 0x80, High = 0xBF; // the range of the second byte
  if (First >= 0xC2 && First <= 0xDF)
    Length = 2;
  else if (First >= 0xE0 && First <= 0xEF) {
    Length = 3;
    Low = First == 0xE0 ? 0xA0 : 0x80;
    High = First == 0xED ? 0x9F : 0xBF;
  } else if (First >= 0xF0 && First <= 0xF4) {
    Length = 4;
    Low = First == 0xF0 ? 0x90 : 0x80;
    High = First == 0xF4 ? 0x8F : 0xBF;
  } else
    return 0;
  if (At + Length > Text.size() || Byte(1) < Low || Byte(1) > High)
    return 0;
  for (std::size_t K = 2; K < Length; ++K)
    if (Byte(K) < 0x80 || Byte(K) > 0xBF)
      return 0;
  return Length;
}

void AppendEscaped(std::string& Out, unsigned char Byte) {
  static constexpr char Digits[] = "0123456789abcdef";
  Out += "\\x";
  Out += Digits[Byte >> 4];
  Out += Digits[Byte & 15];
}

// Appends up to MaxCharacters characters of Text, escaped; returns where
// it stopped.
std::size_t Escape(std::string_view Text, std::size_t MaxCharacters, std::string& Out) {
  std::size_t At = 0;
  for (std::size_t Shown = 0; At < Text.size() && Shown < MaxCharacters; ++Shown) {
    const std::size_t Length = SequenceAt(Text, At);
    const auto First = static_cast<unsigned char>(Text[At]);
    // C1 controls (U+0080 ... U+009F) are two bytes, C2 80 ... C2 9F.
    const bool Control = Length == 1 ? First < 0x20 || First == 0x7F
                                     : Length == 2 && First == 0xC2 &&
                                           static_cast<unsigned char>(Text[At + 1]) < 0xA0;
    if (Length == 0) {
      AppendEscaped(Out, First);
      ++At;
    } else if (Control) {
      for (std::size_t K = 0; K < Length; ++K)
        AppendEscaped(Out, static_cast<unsigned char>(Text[At + K]));
      At += Length;
    } else if (First == '\\') {
      Out += "\\\\";
      ++At;
    } else {
      Out.append(Text.substr(At, Length));
      At += Length;
    }
  }
  return At;
}

} // namespace

std::string EscapedText(std::string_view Text) {
  std::string Out;
  Escape(Text, std::string_view::npos, Out);
  return Out;
}

std::string QuotedText(std::string_view Text, std::size_t MaxCharacters) {
  std::string Out = "'";
  if (Escape(Text, MaxCharacters, Out) < Text.size())
    Out += "...";
  return Out + "'";
}
