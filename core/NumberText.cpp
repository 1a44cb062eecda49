#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>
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
