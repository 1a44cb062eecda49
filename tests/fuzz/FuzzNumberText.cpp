// Properties of the text <-> number conversions for any input text.

#include "FuzzCheck.h"
#include "NumberText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);

  // No text ever yields an infinity or a NaN.
  FUZZ_REQUIRE(std::isfinite(TextToReal(Text)));
  if (const auto Value = ParseReal(Text)) {
    FUZZ_REQUIRE(std::isfinite(*Value));
    FUZZ_REQUIRE(TextToReal(Text) == *Value);

    // Two decimals, read back, are within half a hundredth.
    const std::string Fixed = RealToFixed(*Value, 2, 4);
    FUZZ_REQUIRE(Fixed.size() >= 4);
    FUZZ_REQUIRE((*Value < 0) == (Fixed.find('-') != std::string::npos));
    const auto Back = ParseReal(Fixed);
    FUZZ_REQUIRE(Back.has_value());
    FUZZ_REQUIRE(std::fabs(*Back - *Value) <= 0.005 * (1 + 1e-9) + std::fabs(*Value) * 1e-15);
  } else {
    FUZZ_REQUIRE(TextToReal(Text) == 0.0);
  }

  if (const auto Whole = ParseInteger(Text)) {
    FUZZ_REQUIRE(ParseInteger(std::to_string(*Whole)) == Whole);
    FUZZ_REQUIRE(ParseReal(Text) == static_cast<double>(*Whole));
  }
  return 0;
}
