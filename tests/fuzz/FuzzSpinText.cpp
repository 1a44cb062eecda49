// Properties of the spin edit's value rules for any text and range.

#include "FuzzCheck.h"
#include "NumberText.h"
#include "SpinText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 4)
    return 0;
  // The first bytes choose the range, the rest is the field's text.
  const int Min = static_cast<std::int8_t>(Data[0]);
  const int Max = Min + Data[1];
  const int Increment = 1 + Data[2] % 10;
  const int Steps = static_cast<std::int8_t>(Data[3]);
  const TSpinRange Range{Min, Max, Increment};
  const std::string_view Text(reinterpret_cast<const char*>(Data + 4), Size - 4);

  const auto Typed = ParseInteger(Text);
  FUZZ_REQUIRE(SpinValue(Text, Range) == Typed.value_or(Min));

  // Stepping always lands in the range.
  const auto Stepped = ParseInteger(SteppedText(Text, Steps, Range));
  FUZZ_REQUIRE(Stepped && *Stepped >= Min && *Stepped <= Max);

  // Leaving the field replaces exactly the numbers outside the range, by
  // the nearer end; anything else stays as typed.
  const auto OnExit = TextOnExit(Text, Range);
  const bool Outside = Typed && (*Typed < Min || *Typed > Max);
  FUZZ_REQUIRE(OnExit.has_value() == Outside);
  if (OnExit)
    FUZZ_REQUIRE(ParseInteger(*OnExit) == (*Typed < Min ? Min : Max));

  // A key the field accepts holds only the characters of a number.
  if (IsNumberKey(Text, ",")) {
    for (const char C : Text)
      FUZZ_REQUIRE((C >= '0' && C <= '9') || C == '+' || C == '-' || C == ',');
  }
  return 0;
}
