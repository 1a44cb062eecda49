#include "NumberText.h"

#include "FloatError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

std::string_view TrimSpaces(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ')
    Text.remove_prefix(1);
  while (!Text.empty() && Text.back() == ' ')
    Text.remove_suffix(1);
  return Text;
}

} // namespace

namespace {

// Where the parts of a decimal real number lie in Number (trimmed), if it
// is one by the grammar: from_chars would also take "inf", "nan" and
// hexadecimal forms, which are not numbers here.
struct TRealSyntax {
  bool Negative = false;
  std::size_t MantissaStart = 0, MantissaEnd = 0;
};

std::optional<TRealSyntax> RealSyntax(std::string_view Number) {
  TRealSyntax Parts;
  std::size_t I = 0;
  const std::size_t N = Number.size();
  if (I < N && (Number[I] == '+' || Number[I] == '-'))
    Parts.Negative = Number[I++] == '-';
  Parts.MantissaStart = I;
  std::size_t Digits = 0;
  while (I < N && IsDigit(Number[I]))
    ++I, ++Digits;
  if (I < N && Number[I] == '.') {
    ++I;
    while (I < N && IsDigit(Number[I]))
      ++I, ++Digits;
  }
  if (Digits == 0)
    return std::nullopt;
  Parts.MantissaEnd = I;
  if (I < N && (Number[I] == 'e' || Number[I] == 'E')) {
    ++I;
    if (I < N && (Number[I] == '+' || Number[I] == '-'))
      ++I;
    std::size_t ExponentDigits = 0;
    while (I < N && IsDigit(Number[I]))
      ++I, ++ExponentDigits;
    if (ExponentDigits == 0)
      return std::nullopt;
  }
  if (I != N)
    return std::nullopt;
  return Parts;
}

} // namespace

bool IsRealText(std::string_view Text) { return RealSyntax(TrimSpaces(Text)).has_value(); }

std::optional<double> ParseReal(std::string_view Text) {
  const std::string_view Number = TrimSpaces(Text);
  // Most texts are plain numbers (a patch file holds millions), which
  // from_chars alone reads exactly as the full way below would once the
  // text starts as the grammar wants: a sign, then a digit or a point
  // (that rules out "inf", "nan" and hexadecimal forms). Anything it does
  // not take whole, or finds out of range, takes the full way.
  {
    const std::size_t Start = !Number.empty() && (Number[0] == '-' || Number[0] == '+') ? 1 : 0;
    if (Start < Number.size() && (IsDigit(Number[Start]) || Number[Start] == '.')) {
      double Value = 0;
      const char* Last = Number.data() + Number.size();
      const auto [End, Error] = std::from_chars(Number.data() + Start, Last, Value);
      if (Error == std::errc() && End == Last)
        return Number[0] == '-' ? -Value : Value;
    }
  }
  const auto Syntax = RealSyntax(Number);
  if (!Syntax)
    return std::nullopt;
  const std::size_t N = Number.size();
  const std::size_t MantissaStart = Syntax->MantissaStart;
  const std::size_t MantissaEnd = Syntax->MantissaEnd;
  const bool Negative = Syntax->Negative;

  // from_chars takes no leading "+"; the sign is applied afterwards.
  const char* First = Number.data() + MantissaStart;
  const char* Last = Number.data() + N;
  double Value = 0.0;
  const auto [End, Error] = std::from_chars(First, Last, Value, std::chars_format::general);
  if (Error == std::errc::result_out_of_range) {
    // Out of range is either overflow (not a usable number) or underflow
    // (as good as zero). Tell them apart by the magnitude's decimal order:
    // the position of the first non-zero digit relative to the point, plus
    // the exponent.
    long long Order = 0;
    bool SeenPoint = false, SeenNonZero = false;
    long long IntegerDigits = 0, LeadingFractionZeros = 0;
    for (std::size_t K = MantissaStart; K < MantissaEnd; ++K) {
      const char C = Number[K];
      if (C == '.') {
        SeenPoint = true;
        continue;
      }
      if (!SeenNonZero && C == '0') {
        if (SeenPoint)
          ++LeadingFractionZeros;
        continue;
      }
      if (!SeenNonZero)
        SeenNonZero = true;
      if (!SeenPoint)
        ++IntegerDigits;
    }
    Order = SeenNonZero ? (IntegerDigits > 0 ? IntegerDigits : -LeadingFractionZeros) : 0;
    long long Exponent = 0;
    std::size_t K = MantissaEnd;
    if (K < N) {
      ++K;
      bool ExponentNegative = false;
      if (Number[K] == '+' || Number[K] == '-')
        ExponentNegative = Number[K++] == '-';
      for (; K < N; ++K) {
        if (Exponent < 1'000'000'000LL)
          Exponent = Exponent * 10 + (Number[K] - '0');
      }
      if (ExponentNegative)
        Exponent = -Exponent;
    }
    if (Order + Exponent > 0)
      return std::nullopt;
    return Negative ? -0.0 : 0.0;
  }
  if (Error != std::errc() || End != Last)
    return std::nullopt;
  return Negative ? -Value : Value;
}

double TextToReal(std::string_view Text) { return ParseReal(Text).value_or(0.0); }

std::optional<std::int32_t> ParseInteger(std::string_view Text) {
  const std::string_view Number = TrimSpaces(Text);
  std::size_t Start = 0;
  if (!Number.empty() && Number[0] == '+')
    Start = 1; // from_chars takes "-" only
  if (Start == 1 && Number.size() > 1 && Number[1] == '-')
    return std::nullopt;
  const char* First = Number.data() + Start;
  const char* Last = Number.data() + Number.size();
  if (First == Last)
    return std::nullopt;
  std::int32_t Value = 0;
  const auto [End, Error] = std::from_chars(First, Last, Value, 10);
  if (Error != std::errc() || End != Last)
    return std::nullopt;
  return Value;
}

bool ParseCount(std::string_view Field, std::size_t Limit, std::size_t& Value) {
  if (Field.empty() || Field.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  const std::size_t Digits = Field.size() - std::min(Field.find_first_not_of('0'), Field.size());
  if (Digits > 12) {
    Value = Limit + 1;
    return true;
  }
  std::uint64_t Parsed = 0;
  std::from_chars(Field.data(), Field.data() + Field.size(), Parsed);
  Value = Parsed > Limit ? Limit + 1 : static_cast<std::size_t>(Parsed);
  return true;
}

std::string RealToFixed(double Value, int Decimals, int MinWidth) {
  // Write the magnitude's exact decimal expansion (a double has at most 1074
  // fraction digits), then round by hand: the first dropped digit decides,
  // and since the expansion is exact, "5" means at least half.
  static constexpr int ExactDigits = 1080;
  std::array<char, 310 + 1 + ExactDigits + 8> Buffer{};
  const auto [End, Error] = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(),
                                          std::fabs(Value), std::chars_format::fixed, ExactDigits);
  std::string Digits(Buffer.data(), Error == std::errc() ? End : Buffer.data());
  const std::size_t Point = Digits.find('.');
  const std::size_t Keep = Point + 1 + static_cast<std::size_t>(Decimals);
  const bool RoundUp = Digits[Keep] >= '5';
  Digits.resize(Decimals > 0 ? Keep : Point);
  if (RoundUp) {
    std::size_t K = Digits.size();
    for (;;) {
      if (K == 0) {
        Digits.insert(Digits.begin(), '1');
        break;
      }
      --K;
      if (Digits[K] == '.')
        continue;
      if (Digits[K] == '9') {
        Digits[K] = '0';
        continue;
      }
      ++Digits[K];
      break;
    }
  }
  if (Value < 0)
    Digits.insert(Digits.begin(), '-');
  if (static_cast<int>(Digits.size()) < MinWidth)
    Digits.insert(Digits.begin(), static_cast<std::size_t>(MinWidth) - Digits.size(), ' ');
  return Digits;
}

void AppendShortest(std::string& Out, double Value) {
  char Text[32];
  const auto End = std::to_chars(Text, Text + sizeof Text, Value).ptr;
  Out.append(Text, End);
}

std::string ShortestText(double Value) {
  std::string Text;
  AppendShortest(Text, Value);
  return Text;
}

void AppendThousandths(std::string& Out, double Value) {
  // Fast and exact for the usual magnitudes: Value x 1000 carries a
  // rounding error below half a unit in its last place, so where it lies
  // farther than that from a half-integer, rounding it gives the integer
  // nearest to the exact product, as to_chars would.
  const double Scaled = std::fabs(Value) * 1000;
  if (Scaled < 0x1p50) {
    const double Whole = std::floor(Scaled);
    const double Fraction = Scaled - Whole;
    if (std::fabs(Fraction - 0.5) > Scaled * 0x1p-51 + 0x1p-60) {
      const auto Units = static_cast<std::uint64_t>(Whole) + (Fraction > 0.5 ? 1 : 0);
      if (Units == 0) {
        Out += '0';
        return;
      }
      char Text[24];
      char* End = Text + sizeof Text;
      char* P = End;
      std::uint64_t Thousandths = Units % 1000;
      if (Thousandths != 0) {
        int Digits = 3;
        while (Thousandths % 10 == 0) {
          Thousandths /= 10;
          --Digits;
        }
        for (int K = 0; K < Digits; ++K) {
          *--P = static_cast<char>('0' + Thousandths % 10);
          Thousandths /= 10;
        }
        *--P = '.';
      }
      std::uint64_t Integer = Units / 1000;
      do {
        *--P = static_cast<char>('0' + Integer % 10);
        Integer /= 10;
      } while (Integer != 0);
      if (Value < 0)
        *--P = '-';
      Out.append(P, End);
      return;
    }
  }
  // Ties and huge magnitudes: the exact decimal expansion does it.
  char Text[400];
  const auto End = std::to_chars(Text, Text + sizeof Text, Value, std::chars_format::fixed, 3).ptr;
  std::string_view View(Text, static_cast<std::size_t>(End - Text));
  while (View.back() == '0')
    View.remove_suffix(1);
  if (View.back() == '.')
    View.remove_suffix(1);
  if (View == "-0")
    View = "0";
  Out += View;
}

namespace {

// The decimal text of Mantissa x 10^Exponent, without needless zeros.
std::string DecimalText(std::int64_t Mantissa, int Exponent) {
  const bool Negative = Mantissa < 0;
  std::string Digits = std::to_string(Negative ? -Mantissa : Mantissa);
  // Trailing zeros of the mantissa move into the exponent.
  while (Digits.size() > 1 && Digits.back() == '0') {
    Digits.pop_back();
    ++Exponent;
  }
  const int Length = static_cast<int>(Digits.size());
  std::string Text;
  if (Exponent >= 0 && Length + Exponent <= 15) {
    Text = Digits + std::string(static_cast<std::size_t>(Exponent), '0');
  } else if (Exponent < 0 && Length + Exponent > -6) {
    const int Point = Length + Exponent; // digits before the point
    Text = Point > 0 ? Digits.substr(0, static_cast<std::size_t>(Point)) + "." +
                           Digits.substr(static_cast<std::size_t>(Point))
                     : "0." + std::string(static_cast<std::size_t>(-Point), '0') + Digits;
  } else {
    // d.ddddde+X for very large and very small magnitudes.
    Text = Digits.substr(0, 1) + (Length > 1 ? "." + Digits.substr(1) : "") + "e" +
           std::to_string(Exponent + Length - 1);
  }
  return Negative ? "-" + Text : Text;
}

} // namespace

std::string OutwardDecimal(double Value, bool Up) {
  if (Value == 0)
    return "0";
  // Far below any window's scale (and where the scaling below would leave
  // the double range): the nearest outward bound of that tiny size.
  if (std::fabs(Value) < 1e-280)
    return (Value > 0) == Up ? (Up ? "1e-280" : "-1e-280") : "0";
  const int Exponent = static_cast<int>(std::floor(std::log10(std::fabs(Value)))) - 5;
  const double Scaled = Value / std::pow(10.0, Exponent);
  auto Mantissa = static_cast<std::int64_t>(Up ? std::ceil(Scaled) : std::floor(Scaled));
  // The scaling above rounds; the text is checked against the value and
  // moved by one unit in the last digit where it fell on the wrong side.
  // Outward of a value within a unit of the last digit of the double
  // range's end there is no decimal the fields can read: an overflow.
  for (;;) {
    const std::string Text = DecimalText(Mantissa, Exponent);
    const std::optional<double> Back = ParseReal(Text);
    if (!Back)
      RaiseFloatError(TFloatFault::Overflow);
    if (Up ? *Back >= Value : *Back <= Value)
      return Text;
    Mantissa += Up ? 1 : -1;
  }
}

