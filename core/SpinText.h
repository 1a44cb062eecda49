#pragma once
// The spin edit's value rules, on plain text: what a text is worth, what a
// step makes of it, what leaving the field makes of it, and which typed
// characters a number may contain.

#include <optional>
#include <string>
#include <string_view>

struct TSpinRange {
  int Min, Max, Increment;
};

// The integer the text holds, unclamped; the minimum when it holds none.
int SpinValue(std::string_view Text, const TSpinRange& Range);

// The text after Steps steps (negative: down) of the increment, clamped.
std::string SteppedText(std::string_view Text, int Steps, const TSpinRange& Range);

// On leaving the field: the text that replaces a number outside the range;
// nothing for a number inside it or for text that is not a number.
std::optional<std::string> TextOnExit(std::string_view Text, const TSpinRange& Range);

// Whether typed text (one key's worth, UTF-8) may go into the field: digits,
// "+", "-" and the locale's decimal separator.
bool IsNumberKey(std::string_view Typed, std::string_view DecimalSeparator);
