#include "SpinText.h"

#include "NumberText.h"

#include <algorithm>

int SpinValue(std::string_view Text, const TSpinRange& Range) {
  return ParseInteger(Text).value_or(Range.Min);
}

std::string SteppedText(std::string_view Text, int Steps, const TSpinRange& Range) {
  const long long Target = static_cast<long long>(SpinValue(Text, Range)) +
                           static_cast<long long>(Steps) * Range.Increment;
  return std::to_string(std::clamp<long long>(Target, Range.Min, Range.Max));
}

std::optional<std::string> TextOnExit(std::string_view Text, const TSpinRange& Range) {
  const auto Typed = ParseInteger(Text);
  if (!Typed || (*Typed >= Range.Min && *Typed <= Range.Max))
    return std::nullopt;
  return std::to_string(*Typed < Range.Min ? Range.Min : Range.Max);
}

bool IsNumberKey(std::string_view Typed, std::string_view DecimalSeparator) {
  while (!Typed.empty()) {
    if (!DecimalSeparator.empty() && Typed.substr(0, DecimalSeparator.size()) == DecimalSeparator) {
      Typed.remove_prefix(DecimalSeparator.size());
      continue;
    }
    const char C = Typed.front();
    if (!((C >= '0' && C <= '9') || C == '+' || C == '-'))
      return false;
    Typed.remove_prefix(1);
  }
  return true;
}
